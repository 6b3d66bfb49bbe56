// The telnet script against a scripted telnet server of the test on 127.0.0.1.
#include "net/telnet_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "local_server.h"
#include "net/recording_observer.h"

namespace tarnbeck {
namespace {

using test::TRecordingObserver;

const std::string kIac = "\xff";

TEST(TelnetScript, AnswersPromptsWithoutRegardToCase) {
  std::mutex mutex;
  std::vector<std::string> received;
  test::TTcpServer server([&](int fd) {
    // Offers to echo and asks for the terminal type, then logs in and runs one command.
    test::SendAll(fd, kIac + "\xfb\x01" + kIac + "\xfd\x18" + "Welcome\r\nLOGIN: ");
    const std::string afterLogin = test::ReadUntil(fd, "\r\n");
    test::SendAll(fd, "Password: ");
    const std::string afterPassword = test::ReadUntil(fd, "\r\n");
    test::SendAll(fd, "host$ ");
    const std::string afterPrompt = test::ReadUntil(fd, "\r\n");
    test::SendAll(fd, "bye\r\n");
    std::lock_guard lock(mutex);
    received = {afterLogin, afterPassword, afterPrompt};
  });
  const std::vector<TTelnetPrompt> script = {{"login:", "guest"},
                                             {"password:", "pw-Telnet-1"},
                                             {"$ ", "rotate-logs"},
                                             {"", "never sent"},
                                             {"x", "two\r\nlines"}};
  TRecordingObserver observer;
  EXPECT_EQ(RunTelnetScript({"127.0.0.1", server.Port(), 5, 0, 0}, script, observer), "") << "the server ended it";

  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 3u);
  // The option answers come before the first command: we let the server echo and refuse the rest.
  EXPECT_EQ(received[0], kIac + "\xfd\x01" + kIac + "\xfc\x18" + "guest\r\n");
  EXPECT_EQ(received[1], "pw-Telnet-1\r\n");
  EXPECT_EQ(received[2], "rotate-logs\r\n");
  EXPECT_EQ(observer.TerminalText, "Connecting to '127.0.0.1'\r\nWelcome\r\nLOGIN: Password: host$ bye\r\n");
  EXPECT_EQ(observer.Statuses, (std::vector<std::string>{"Connected to: 127.0.0.1", "Connection closed"}));
}

TEST(TelnetScript, FailuresEndTheScript) {
  TRecordingObserver noHost;
  EXPECT_EQ(RunTelnetScript({" ", 23, 5, 0, 0}, {{"login:", "guest"}}, noHost), "Telnet: Host Name is missing");
  EXPECT_EQ(noHost.Errors, std::vector<std::string>{"Telnet: Host Name is missing"});
  EXPECT_TRUE(noHost.TerminalText.empty());

  TRecordingObserver refused;
  const int freePort = test::FreeLocalPort();
  EXPECT_EQ(RunTelnetScript({"127.0.0.1", freePort, 5, 0, 0}, {}, refused),
            "The telnet script could not connect to \"127.0.0.1\" (port " + std::to_string(freePort) +
                "): Connection refused.");
  EXPECT_NE(refused.TerminalText.find("Connection failed: Connection refused"), std::string::npos)
      << refused.TerminalText;

  test::TTcpServer silent([](int fd) { test::ReadUntil(fd, "never", 3000); });
  TRecordingObserver idle;
  EXPECT_EQ(RunTelnetScript({"127.0.0.1", silent.Port(), 5, 1, 0}, {}, idle),
            "The telnet script on \"127.0.0.1\" (port " + std::to_string(silent.Port()) +
                ") did not finish. No data for 1 seconds.");
  EXPECT_NE(idle.TerminalText.find("No data for 1 seconds"), std::string::npos) << idle.TerminalText;
  EXPECT_EQ(idle.Statuses.back(), "Connection closed");
}

TEST(TelnetScript, OutputThatTricklesInEndsAtTheStepTime) {
  // A byte every 100 ms, and a prompt only after 600 ms: the idle time never passes.
  std::mutex mutex;
  std::string received;
  test::TTcpServer server([&](int fd) {
    const auto trickle = [&](int bytes) {
      for (int i = 0; i < bytes && !server.Stopping(); ++i) {
        test::SendAll(fd, ".");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    };
    trickle(6);
    test::SendAll(fd, "Login: ");
    const std::string answer = test::ReadUntil(fd, "\r\n");
    {
      std::lock_guard lock(mutex);
      received = answer;
    }
    trickle(100);  // ten seconds, unless the client leaves
  });
  TRecordingObserver observer;
  const auto started = std::chrono::steady_clock::now();
  const std::string failure = RunTelnetScript({"127.0.0.1", server.Port(), 5, 1, 1}, {{"login:", "guest"}}, observer);

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  std::lock_guard lock(mutex);
  EXPECT_EQ(received, "guest\r\n") << "the step after the connection ended with the prompt";
  EXPECT_NE(observer.TerminalText.find("Login: ....."), std::string::npos) << observer.TerminalText;
  EXPECT_NE(observer.TerminalText.find("No next prompt within 1 seconds: disconnected"), std::string::npos)
      << observer.TerminalText;
  EXPECT_NE(failure.find("did not finish. No next prompt within 1 seconds."), std::string::npos) << failure;
}

// An endless line fills the terminal only up to the cap of a step; the prompt behind it is still
// answered, and the next step is shown again.
TEST(TelnetScript, OutputIsCutAtTheCapOfEachStep) {
  const std::string flood(3 * kMaxTelnetStepOutput, 'x');
  std::mutex mutex;
  std::string received;
  test::TTcpServer server([&](int fd) {
    test::SendAll(fd, flood + "Login: ");
    const std::string answer = test::ReadUntil(fd, "\r\n");
    test::SendAll(fd, "Welcome, guest\r\n");
    std::lock_guard lock(mutex);
    received = answer;
  });
  TRecordingObserver observer;
  EXPECT_EQ(RunTelnetScript({"127.0.0.1", server.Port(), 5, 0, 5}, {{"login:", "guest"}}, observer), "");

  std::lock_guard lock(mutex);
  EXPECT_EQ(received, "guest\r\n");
  const std::string& shown = observer.TerminalText;
  const std::string note = "[The server's output is cut here: more than 64 kB came since the last command.";
  const size_t noteAt = shown.find(note);
  ASSERT_NE(noteAt, std::string::npos) << shown.substr(0, 200);
  EXPECT_EQ(shown.find(note, noteAt + 1), std::string::npos) << "the note comes once";
  EXPECT_EQ(std::count(shown.begin(), shown.begin() + static_cast<long>(noteAt), 'x'),
            static_cast<long>(kMaxTelnetStepOutput));
  EXPECT_EQ(shown.find("Login: "), std::string::npos) << "dropped with the rest of the flood";
  EXPECT_NE(shown.find("Welcome, guest\r\n"), std::string::npos) << "the next step is shown";
  EXPECT_LT(shown.size(), kMaxTelnetStepOutput + 1000);
}

}  // namespace
}  // namespace tarnbeck
