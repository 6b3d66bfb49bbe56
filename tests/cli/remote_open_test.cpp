// Opening a report whose logs come over telnet, FTP and HTTP, through tarnbeck-cli, with servers of
// the test on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "cli/cli_runner.h"
#include "local_server.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;

// The three passwords differ, so that a match in the output or in a file tells which of them was
// written there, and the telnet answer cannot be mistaken for another one.
constexpr const char* kFtpPassword = "ftp-Pass-Word-1";
constexpr const char* kWebPassword = "web-Pass-Word-2";
constexpr const char* kTelnetPassword = "telnet-Pass-Word-3";

using RemoteOpen = test::CliFixture;

TEST_F(RemoteOpen, RunsTheScriptAndBothDownloadsBeforeLoading) {
  test::TTempDir ftpRoot;
  ftpRoot.Write("logs/a.log",
                test::Combined("10.0.0.1", "10:00:00") + "\n" + test::Combined("10.0.0.2", "10:05:00") + "\n");
  // The port is chosen before the FTP server starts, as both its command line and the report need
  // the number. The server is a process of its own, so the test has to wait until the port
  // answers; its log explains a failed start.
  const int ftpPort = test::FreeLocalPort();
  test::TChildProcess ftp({test::kSystemPython, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(ftpPort),
                           "-d", ftpRoot.Dir(), "-u", "loguser", "-P", kFtpPassword},
                          logs.Path("ftp.log"));
  ASSERT_TRUE(test::WaitForTcpPort(ftpPort)) << ReadFile(logs.Path("ftp.log"));

  const std::string webLog = test::Combined("10.0.0.3", "11:00:00") + "\n";
  // The handler reads up to the blank line that ends the request header and then sends the whole
  // log, its size in Content-Length.
  test::TTcpServer web([&](int fd) {
    test::ReadUntil(fd, "\r\n\r\n");
    test::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(webLog.size()) + "\r\n\r\n" + webLog);
  });

  // The telnet handler writes scriptAnswer while the test body reads it further down, so both take
  // this mutex.
  std::mutex mutex;
  std::string scriptAnswer;
  test::TTcpServer telnet([&](int fd) {
    // The prompts come one at a time, and the second is sent only after the first answer.
    // ReadUntil hands back the line end too, which is why the expected answer holds "\r\n" twice.
    test::SendAll(fd, "Login: ");
    std::string answer = test::ReadUntil(fd, "\r\n");
    test::SendAll(fd, "Password: ");
    answer += test::ReadUntil(fd, "\r\n");
    std::lock_guard lock(mutex);
    scriptAnswer = answer;
  });
  // The telnet port comes from the settings file, while the FTP and web ports are part of the
  // report's options.
  home.Write("Tarnbeck.ini", "[Network]\nTelnetPort=" + std::to_string(telnet.Port()) + "\n");

  // The order of the lines matters: the options that read standard input take one line each, in
  // the order they stand on the command line, which is FTP, web, telnet.
  const std::string passwords =
      logs.Write("passwords", std::string(kFtpPassword) + "\n" + kWebPassword + "\n" + kTelnetPassword + "\n");
  // The prompt "login:" has to match the server's "Login: " in spite of the letter case. Both
  // downloads go to the logs folder, under the names a.log and b.log.
  Ok("reports add Remote --domain 127.0.0.1 --ftp-site 127.0.0.1:" + std::to_string(ftpPort) +
     " --ftp-user loguser --ftp-password-stdin --ftp-file /logs/a.log --ftp-download '" + logs.Dir() +
     "' --web-file http://127.0.0.1:" + std::to_string(web.Port()) + "/b.log --web-user webuser --web-password-stdin" +
     " --web-download '" + logs.Dir() + "' --telnet-command 'login:=rotate' --telnet-password-stdin 'Password:'" +
     " --telnet-active < '" + passwords + "'");
  const std::string shown = Ok("reports show Remote");
  EXPECT_NE(shown.find("[x] /logs/a.log"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Telnet: active"), std::string::npos) << shown;
  EXPECT_NE(shown.find("prompt \"Password:\""), std::string::npos) << shown;

  const std::string output = Ok("open Remote --report actGeneral");
  {
    std::lock_guard lock(mutex);
    // The script's two answers arrive in order: the command for the first prompt, then the
    // password from standard input for the second.
    EXPECT_EQ(scriptAnswer, "rotate\r\n" + std::string(kTelnetPassword) + "\r\n");
  }
  EXPECT_NE(output.find("Connecting to '127.0.0.1'"), std::string::npos) << output;
  EXPECT_NE(output.find("Receiving: /logs/a.log"), std::string::npos) << output;
  EXPECT_NE(output.find("Receiving: http://127.0.0.1:"), std::string::npos) << output;
  // Two lines of a.log and one of b.log make 3 hits; a download that is missing or loaded twice
  // would change the sum.
  EXPECT_NE(output.find("Hits                     3\n"), std::string::npos) << "both downloads loaded\n" << output;
  EXPECT_EQ(ReadFile(logs.Path("b.log")), webLog);

  // No password in anything printed, nor in the report definitions.
  for (const char* password : {kFtpPassword, kWebPassword, kTelnetPassword}) {
    // The two outputs are searched as one text, so this covers both what show prints and what open
    // prints while it connects.
    EXPECT_EQ((shown + output).find(password), std::string::npos) << password;
    for (const char* file : {"reports.dat", "filters.dat"})
      EXPECT_EQ(ReadFile(home.Path(file)).find(password), std::string::npos) << password << " in " << file;
  }
}

// A ticked source that cannot be read fails the command, after the reports of what was read.
TEST_F(RemoteOpen, SourcesThatCannotBeReadEndInExitCodeOne) {
  test::TTempDir ftpRoot;
  // This log exists on the server, so the case with the wrong password fails at the login and not
  // for want of the file.
  ftpRoot.Write("logs/a.log", test::Combined("10.0.0.1", "10:00:00"));
  const int ftpPort = test::FreeLocalPort();
  test::TChildProcess ftp({test::kSystemPython, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(ftpPort),
                           "-d", ftpRoot.Dir(), "-u", "loguser", "-P", kFtpPassword},
                          logs.Path("ftp.log"));
  ASSERT_TRUE(test::WaitForTcpPort(ftpPort)) << ReadFile(logs.Path("ftp.log"));
  test::TTcpServer web([&](int fd) {
    test::ReadUntil(fd, "\r\n\r\n");
    test::SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found");
  });
  // This one readable line goes into the report of every case. It gives the "Hits,1" that shows
  // loading went on after the failed source.
  const std::string local = logs.Write("local.log", test::Combined("10.0.0.9", "09:00:00"));
  // The text ends in a shell redirection, and the Ftp530 case relies on that: it cuts at " < " and
  // appends the file with the wrong password. New options belong before the redirection.
  const std::string ftpSite = " --ftp-site 127.0.0.1:" + std::to_string(ftpPort) +
                              " --ftp-user loguser --ftp-download '" + logs.Dir() + "' --ftp-password-stdin < '" +
                              logs.Write("password", kFtpPassword) + "'";
  const std::string wrongPassword = logs.Write("wrong", "not-the-password");
  const std::string webDownload = " --web-download '" + logs.Dir() + "'";
  const struct {
    std::string Name;
    std::string Options;
    std::string Message;
  } cases[] = {
      {"Missing", "--log '" + logs.Path("gone.log") + "'", "No log file matches \"" + logs.Path("gone.log") + "\""},
      {"Http404", "--web-file http://127.0.0.1:" + std::to_string(web.Port()) + "/a.log" + webDownload,
       "The HTTP file \"http://127.0.0.1:"},
      {"Refused", "--web-file http://127.0.0.1:" + std::to_string(test::FreeLocalPort()) + "/b.log" + webDownload,
       "/b.log\" was not fetched"},
      {"Scheme", "--web-file file:///etc/hostname" + webDownload,
       "The HTTP file \"file:///etc/hostname\" was not fetched"},
      {"Ftp550", "--ftp-file /logs/none.log" + ftpSite, "The FTP file \"/logs/none.log\" was not fetched"},
      {"Ftp530", "--ftp-file /logs/a.log" + ftpSite.substr(0, ftpSite.find(" < ")) + " < '" + wrongPassword + "'",
       "The FTP file \"/logs/a.log\" was not fetched"},
  };
  // The cases share one home folder, so each report needs a name of its own; a second report of
  // the same name would be refused.
  for (const auto& c : cases) {
    Ok("reports add " + c.Name + " --domain 127.0.0.1 --log '" + local + "' " + c.Options);
    const test::Result result = Cli("open " + c.Name + " --format csv --report actGeneral");
    EXPECT_EQ(result.ExitCode, 1) << c.Name << "\n" << result.Output;
    // The message and the hit count are checked in the same output: the failure is reported and
    // the readable log still counted, with exit code 1 for the run.
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Name << "\n" << result.Output;
    EXPECT_NE(result.Output.find("   Hits,1\r\n"), std::string::npos) << "what was read is reported\n" << result.Output;
  }
}

// A telnet script that cannot connect, or whose server stops answering it, fails the command too.
TEST_F(RemoteOpen, ATelnetScriptThatDoesNotRunEndsInExitCodeOne) {
  // This server accepts the connection and sends nothing. It waits for text that does not come,
  // for at most 100 rounds, and leaves early once the server is stopping, so that the test can
  // end.
  test::TTcpServer silent([&](int fd) {
    for (int i = 0; i < 100 && !silent.Stopping(); ++i) test::ReadUntil(fd, "never", 50);
  });
  // Nothing listens on this port, so the connection is refused at once, without waiting for a
  // timeout.
  const int refusingPort = test::FreeLocalPort();
  const struct {
    int Port;
    std::string Message;
  } cases[] = {
      {refusingPort, "The telnet script could not connect to \"127.0.0.1\" (port " + std::to_string(refusingPort) +
                         "): Connection refused."},
      {silent.Port(), "The telnet script on \"127.0.0.1\" (port " + std::to_string(silent.Port()) +
                          ") did not finish. No next prompt within 1 seconds."},
  };
  const std::string local = logs.Write("local.log", test::Combined("10.0.0.9", "09:00:00"));
  // One stored report serves both cases, since what differs is the port, and that is read from the
  // settings at each open.
  Ok("reports add Telnet --domain 127.0.0.1 --log '" + local + "' --telnet-command 'login:=guest' --telnet-active");
  for (const auto& c : cases) {
    // The file is written anew for each case. A step timeout of 1 keeps the wait for the silent
    // server short and is the number in "No next prompt within 1 seconds."
    home.Write("Tarnbeck.ini", "[Network]\nTelnetPort=" + std::to_string(c.Port) + "\nTelnetStepTimeout=1\n");
    const test::Result result = Cli("open Telnet --format csv --report actGeneral");
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_NE(result.Output.find(c.Message + "\n"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("   Hits,1\r\n"), std::string::npos) << "what was read is reported\n" << result.Output;
  }
}

// The telnet server's text reaches the terminal with its control bytes visible.
TEST_F(RemoteOpen, TheTelnetServerCannotCommandTheTerminal) {
  // The server's greeting holds escape sequences ahead of the prompt; the script still has to find
  // "Login: " after them and answer, as Ok expects success.
  test::TTcpServer telnet([&](int fd) {
    test::SendAll(fd, "\x1b]0;owned\x07\x1b[2JWelcome\r\nLogin: ");
    test::ReadUntil(fd, "\r\n");
  });
  home.Write("Tarnbeck.ini", "[Network]\nTelnetPort=" + std::to_string(telnet.Port()) + "\n");
  const std::string local = logs.Write("local.log", test::Combined("10.0.0.9", "09:00:00"));
  Ok("reports add Telnet --domain 127.0.0.1 --log '" + local + "' --telnet-command 'login:=guest' --telnet-active");
  const std::string output = Ok("open Telnet --format csv --report actGeneral");
  // ESC and BEL are printed as \x1b and \x07, while the line break before "Login: " stays a line
  // break.
  EXPECT_NE(output.find("\\x1b]0;owned\\x07\\x1b[2JWelcome\r\nLogin: "), std::string::npos) << output;
  // The search above would also pass if the raw text were printed a second time; this one rules
  // that out.
  EXPECT_EQ(output.find_first_of("\x1b\x07"), std::string::npos) << output;
}

TEST_F(RemoteOpen, RemoteOptionsAreChecked) {
  // These all end in exit code 2. /dev/null gives an empty standard input, so "no password line"
  // means the option itself was accepted: "pass:" counts as a password prompt. "PIN:" is refused
  // for its wording, a check that comes before the missing line is noticed. The last case would
  // download to a file named reports.dat.
  ExpectErrors({
      {"reports add A --domain a.example --ftp-file access.log", 2, "has no \"/\""},
      {"reports add A --domain a.example --web-file http://host/", 2, "does not end in a file name"},
      {"reports add A --domain a.example --telnet-command =guest", 2, "PROMPT=COMMAND"},
      {"reports add A --domain a.example --ftp-password-stdin < /dev/null", 2, "no password line"},
      {"reports add A --domain a.example --telnet-command 'Password:=secret'", 2,
       "the answer to the password prompt \"Password:\" is never taken from the command line"},
      {"reports add A --domain a.example --telnet-password-stdin 'PIN:' < /dev/null", 2, "does not ask for a password"},
      {"reports add A --domain a.example --telnet-password-stdin 'pass:' < /dev/null", 2, "no password line"},
      {"reports add A --domain a.example --web-file http://host/logs/reports.dat", 2,
       "the name of one of the program's own files"},
  });
}

TEST_F(RemoteOpen, ANewProgramFolderAndItsStoreAreForTheirOwnerOnly) {
  using std::filesystem::perms;
  // The mask drops bits such as the sticky bit, so that only the read, write and execute bits are
  // compared.
  const auto mode = [](const std::string& path) { return std::filesystem::status(path).permissions() & perms::all; };
  // Neither folder of this path exists yet. The closing slash is needed, as the file names below
  // are appended directly.
  const std::string fresh = home.Path("fresh/tarnbeck/");
  EXPECT_EQ(test::RunCli(fresh, "reports add Fresh --domain example.com").ExitCode, 0);
  EXPECT_EQ(mode(fresh), perms::owner_all);
  for (const char* file : {"reports.dat", "filters.dat", "credentials"})
    EXPECT_EQ(mode(fresh + file), perms::owner_read | perms::owner_write) << file;

  // A folder that was there before keeps its mode.
  std::filesystem::permissions(logs.Dir(), perms::owner_all | perms::group_read | perms::group_exec);
  // The folder was given mode 0750 just above. Running a command with it as the program's folder
  // must not tighten that to 0700.
  EXPECT_EQ(test::RunCli(logs.Dir(), "reports list").ExitCode, 0);
  EXPECT_EQ(mode(logs.Dir()), perms::owner_all | perms::group_read | perms::group_exec);
}

}  // namespace
}  // namespace tarnbeck
