// The telnet script against a scripted telnet server of the test on 127.0.0.1.
#include "net/telnet_script.h"

#include <gtest/gtest.h>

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
  RunTelnetScript({"127.0.0.1", server.Port(), 5, 0, 0}, script, observer);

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
  RunTelnetScript({" ", 23, 5, 0, 0}, {{"login:", "guest"}}, noHost);
  EXPECT_EQ(noHost.Errors, std::vector<std::string>{"Telnet: Host Name is missing"});
  EXPECT_TRUE(noHost.TerminalText.empty());

  TRecordingObserver refused;
  RunTelnetScript({"127.0.0.1", test::FreeLocalPort(), 5, 0, 0}, {}, refused);
  EXPECT_NE(refused.TerminalText.find("Connection failed: Connection refused"), std::string::npos)
      << refused.TerminalText;

  test::TTcpServer silent([](int fd) { test::ReadUntil(fd, "never", 3000); });
  TRecordingObserver idle;
  RunTelnetScript({"127.0.0.1", silent.Port(), 5, 1, 0}, {}, idle);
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
  RunTelnetScript({"127.0.0.1", server.Port(), 5, 1, 1}, {{"login:", "guest"}}, observer);

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  std::lock_guard lock(mutex);
  EXPECT_EQ(received, "guest\r\n") << "the step after the connection ended with the prompt";
  EXPECT_NE(observer.TerminalText.find("Login: ....."), std::string::npos) << observer.TerminalText;
  EXPECT_NE(observer.TerminalText.find("No next prompt within 1 seconds: disconnected"), std::string::npos)
      << observer.TerminalText;
}

}  // namespace
}  // namespace tarnbeck
