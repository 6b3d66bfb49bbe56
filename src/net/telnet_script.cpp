#include "net/telnet_script.h"

#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/remote_file.h"
#include "net/tcp_socket.h"

namespace tarnbeck {
namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr unsigned char kEcho = 1, kSuppressGoAhead = 3;
constexpr size_t kMatchWindow = 4096;  // how much recent output a prompt is searched in
constexpr int kPollMs = 100;
constexpr const char* kMissingHost = "Telnet: Host Name is missing";
constexpr const char* kDroppedNote =
    "\r\n[The server's output is cut here: more than 64 kB came since the last command. The rest of it, up to the "
    "next prompt of the script, is not shown.]\r\n";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class TTelnetSession {
 public:
  TTelnetSession(int fd, const std::vector<TTelnetPrompt>& script, TNetObserver& observer)
      : fd_(fd), observer_(observer) {
    for (const TTelnetPrompt& pair : script)
      if (!pair.Prompt.empty() && pair.Command.find_first_of("\r\n") == std::string::npos)
        script_.push_back({Lower(pair.Prompt), pair.Command + "\r\n"});
  }

  // Handles one block from the server: answers option requests, shows the text, answers prompts.
  // True when a command was sent.
  bool Receive(const unsigned char* data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) Decode(data[i], text);
    if (text.empty()) return false;
    Show(text);
    recent_ += Lower(text);
    const bool answered = AnswerPrompts();
    if (answered) shown_ = 0;
    if (recent_.size() > kMatchWindow) recent_.erase(0, recent_.size() - kMatchWindow);
    return answered;
  }

 private:
  // A server that floods the terminal (an endless line) is shown kMaxTelnetStepOutput bytes a step,
  // then the note that the rest is dropped; its prompts are still looked for.
  void Show(const std::string& text) {
    if (shown_ > kMaxTelnetStepOutput) return;
    if (shown_ + text.size() <= kMaxTelnetStepOutput) {
      observer_.Terminal(text);
      shown_ += text.size();
      return;
    }
    observer_.Terminal(text.substr(0, kMaxTelnetStepOutput - shown_) + kDroppedNote);
    shown_ = kMaxTelnetStepOutput + 1;
  }

  enum class TState { Data, Iac, Option, Sub, SubIac };

  void Decode(unsigned char byte, std::string& text) {
    switch (state_) {
      case TState::Data:
        if (byte == kIac)
          state_ = TState::Iac;
        else if (byte != 0)
          text += static_cast<char>(byte);
        return;
      case TState::Iac:
        if (byte == kIac) {
          text += static_cast<char>(byte);
          state_ = TState::Data;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = TState::Option;
        } else {
          state_ = byte == kSb ? TState::Sub : TState::Data;
        }
        return;
      case TState::Option:
        Answer(verb_, byte);
        state_ = TState::Data;
        return;
      case TState::Sub:
        if (byte == kIac) state_ = TState::SubIac;
        return;
      case TState::SubIac:
        state_ = byte == kSe ? TState::Data : TState::Sub;
        return;
    }
  }

  // Minimal negotiation: the server may echo and suppress go-ahead; we take on no option ourselves.
  void Answer(unsigned char verb, unsigned char option) {
    unsigned char reply = 0;
    if (verb == kDo) reply = kWont;
    if (verb == kWill) reply = option == kEcho || option == kSuppressGoAhead ? kDo : kDont;
    if (reply == 0) return;
    const unsigned char answer[3] = {kIac, reply, option};
    Send(reinterpret_cast<const char*>(answer), 3);
  }

  // Sends the command of the prompt that appears first in the recent output, as often as prompts
  // appear. True when any was sent.
  bool AnswerPrompts() {
    bool answered = false;
    for (;;) {
      size_t bestEnd = std::string::npos;
      const TScriptLine* best = nullptr;
      for (const TScriptLine& line : script_) {
        const size_t at = recent_.find(line.Prompt);
        if (at != std::string::npos && at + line.Prompt.size() < bestEnd) {
          bestEnd = at + line.Prompt.size();
          best = &line;
        }
      }
      if (!best) return answered;
      Send(best->Send.data(), best->Send.size());
      recent_.erase(0, bestEnd);
      answered = true;
    }
  }

  void Send(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t sent = send(fd_, data, size, MSG_NOSIGNAL);
      if (sent < 0 && errno == EAGAIN) {
        pollfd wait{fd_, POLLOUT, 0};
        poll(&wait, 1, kPollMs);
        continue;
      }
      if (sent <= 0) return;  // the connection is gone; the read loop sees it close
      data += sent;
      size -= static_cast<size_t>(sent);
    }
  }

  struct TScriptLine {
    std::string Prompt;  // lower case
    std::string Send;    // the command and CR LF
  };

  int fd_;
  TNetObserver& observer_;
  std::vector<TScriptLine> script_;
  std::string recent_;  // recent output in lower case, after the last answered prompt
  size_t shown_ = 0;    // the bytes of output shown in this step; more than the cap once output was dropped
  TState state_ = TState::Data;
  unsigned char verb_ = 0;
};

}  // namespace

std::string RunTelnetScript(const TTelnetEndpoint& endpoint, const std::vector<TTelnetPrompt>& script,
                            TNetObserver& observer) {
  const std::string host = TrimBlanks(endpoint.Host);
  if (host.empty()) {
    observer.Error(kMissingHost);
    return kMissingHost;
  }
  const std::string server = "\"" + host + "\" (port " + std::to_string(endpoint.Port) + ")";
  observer.Terminal("Connecting to '" + host + "'\r\n");
  const TConnection connection =
      ConnectTcp(host, endpoint.Port, endpoint.ConnectSeconds * 1000, [&observer] { return observer.Cancelled(); });
  const TSocket& socket = connection.Socket;
  if (socket.Fd() < 0) {
    observer.Terminal("Connection failed: " + connection.Failure + "\r\n");
    return connection.Cancelled ? ""
                                : "The telnet script could not connect to " + server + ": " + connection.Failure + ".";
  }
  observer.Status("Connected to: " + host);

  TTelnetSession session(socket.Fd(), script, observer);
  std::string failure;
  auto lastData = std::chrono::steady_clock::now();
  auto stepStart = lastData;  // a step runs from the connection or the last command sent to the next one
  for (;;) {
    if (observer.Cancelled()) break;
    const auto now = std::chrono::steady_clock::now();
    if (endpoint.IdleSeconds > 0 && now - lastData >= std::chrono::seconds(endpoint.IdleSeconds)) {
      failure = "No data for " + std::to_string(endpoint.IdleSeconds) + " seconds";
      break;
    }
    // Output that trickles in keeps the idle time from passing, never the step time.
    if (endpoint.StepSeconds > 0 && now - stepStart >= std::chrono::seconds(endpoint.StepSeconds)) {
      failure = "No next prompt within " + std::to_string(endpoint.StepSeconds) + " seconds";
      break;
    }
    pollfd wait{socket.Fd(), POLLIN, 0};
    if (poll(&wait, 1, kPollMs) <= 0) continue;
    unsigned char buffer[4096];
    const ssize_t got = recv(socket.Fd(), buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got < 0) failure = std::string("The connection broke (") + std::strerror(errno) + ")";
    if (got <= 0) break;
    lastData = std::chrono::steady_clock::now();
    if (session.Receive(buffer, static_cast<size_t>(got))) stepStart = lastData;
  }
  if (!failure.empty()) observer.Terminal("\r\n" + failure + ": disconnected\r\n");
  observer.Status("Connection closed");
  return failure.empty() ? "" : "The telnet script on " + server + " did not finish. " + failure + ".";
}

}  // namespace tarnbeck
