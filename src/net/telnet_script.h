// A telnet client that runs a prompt/command script: whenever the server's output shows a prompt
// (case ignored), the paired command is sent followed by CR LF. What the server writes comes out as
// terminal text events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "net/net_observer.h"

namespace tarnbeck {

struct TTelnetPrompt {
  std::string Prompt;   // pairs with an empty prompt are not used
  std::string Command;  // pairs whose command holds CR or LF are not used
};

struct TTelnetEndpoint {
  std::string Host;
  int Port = 23;
  int ConnectSeconds = 15;
  int IdleSeconds = 0;  // > 0: disconnect after that long without data from the server
  int StepSeconds = 0;  // > 0: disconnect when the next prompt (or the end) takes longer after a command
};

// The most of the server's output shown from one command of the script to the next.
constexpr size_t kMaxTelnetStepOutput = 64 * 1024;

// Connects and runs the script until the server closes the connection, the observer answers
// Cancelled, or the idle or step time passes; what the server writes is shown up to
// kMaxTelnetStepOutput bytes a step. Returns why the script did not run to the server's close: an
// empty host ("Telnet: Host Name is missing", also told as an error), a connection that failed, a
// time that passed; empty when it did or was cancelled. Connection failures and time-outs are
// written as terminal text too.
std::string RunTelnetScript(const TTelnetEndpoint& endpoint, const std::vector<TTelnetPrompt>& script,
                            TNetObserver& observer);

}  // namespace tarnbeck
