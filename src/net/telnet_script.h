// A telnet client that runs a prompt/command script: whenever the server's output shows a prompt
// (case ignored), the paired command is sent followed by CR LF. What the server writes comes out as
// terminal text events.
#pragma once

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

// Connects and runs the script until the server closes the connection, the observer answers
// Cancelled, or the idle or step time passes. An empty host is the error "Telnet: Host Name is missing";
// connection failures are written as terminal text.
void RunTelnetScript(const TTelnetEndpoint& endpoint, const std::vector<TTelnetPrompt>& script, TNetObserver& observer);

}  // namespace tarnbeck
