/*
 * Turns the options for remote logs into changes that are applied to a report later.
 * TakeRemoteOption checks each value as it is read and throws UsageError for a bad one, so a
 * report is not yet touched when that happens. An option that sets a single field becomes an edit,
 * a closure that holds its value; files and telnet commands gather in TRemoteLists beside a flag
 * that says the list was given. ApplyRemoteLists then writes only the lists so flagged. Passwords
 * are read from standard input at the moment their option is taken.
 */
#include "cli/remote_options.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/fetch_remote_logs.h"

namespace tarnbeck::cli {
namespace {

// One line of standard input; on a terminal it is asked for and not echoed.
std::string ReadPassword(const char* prompt) {
  // Each call takes one line, so several password options on one command line need their lines in
  // the order of the options. A pipe gets no prompt and no terminal calls.
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::fprintf(stderr, "%s", prompt);
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  const bool read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal) {
    // Restored before the result of the read is looked at, since the throw below would otherwise
    // leave the terminal without echo. The line break stands in for the user's Enter, which was
    // not echoed.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
  }
  // Only the end of input before any character fails here. An empty line counts as an empty
  // password, and a last line without a line break is accepted.
  if (!read) throw UsageError(std::string("no password line on standard input for ") + prompt);
  // getline drops only the "\n", so input with Windows line ends would leave a "\r" at the end of
  // the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

std::string RemoteFile(TArgs& args, const std::string& option) {
  const std::string value = args.Value(option);
  // An empty text means that the file can be used; any other text is the reason it cannot.
  const std::string problem = RemoteFileProblem(value);
  if (!problem.empty()) throw UsageError(option + ": " + problem);
  return value;
}

// A prompt the script can hold: not empty, no line break, not the separator of the stored line.
void CheckPrompt(const std::string& option, const std::string& prompt) {
  if (prompt.empty()) throw UsageError(option + " needs a prompt");
  if (prompt.find_first_of("\r\n") != std::string::npos) throw UsageError(option + ": a line break cannot be sent");
  if (prompt.find("\",\"") != std::string::npos)
    throw UsageError(option + ": a prompt cannot hold the three characters \",\"");
}

TTelnetCommand TelnetCommand(TArgs& args, const std::string& option) {
  const std::string value = args.Value(option);
  // The first "=" splits the value: "login:=user=x" gives the prompt "login:" and the command
  // "user=x". A prompt given this way therefore cannot hold "=" itself. "=x" is refused for its
  // empty prompt, while "login:=" passes with an empty command.
  const size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError(option + " takes PROMPT=COMMAND with a prompt, not \"" + value + "\"");
  TTelnetCommand command{value.substr(0, equals), value.substr(equals + 1)};
  // Looks at the whole value, because CheckPrompt below sees the prompt only and the command may
  // not hold a line break either.
  if (value.find_first_of("\r\n") != std::string::npos) throw UsageError(option + ": a line break cannot be sent");
  CheckPrompt(option, command.Prompt);
  // The command line is seen by other users and kept in shell histories.
  if (AsksForPassword(command.Prompt))
    throw UsageError(option + ": the answer to the password prompt \"" + command.Prompt +
                     "\" is never taken from the command line; give --telnet-password-stdin \"" + command.Prompt +
                     "\" and the answer on standard input");
  return command;
}

// A prompt that asks for a password, answered by a line of standard input.
TTelnetCommand TelnetPasswordCommand(TArgs& args, const std::string& option) {
  const std::string prompt = args.Value(option);
  CheckPrompt(option, prompt);
  // Only such a prompt's answer is kept apart from the report definitions.
  if (!AsksForPassword(prompt))
    throw UsageError(option + ": the prompt \"" + prompt +
                     "\" does not ask for a password (it holds no \"pass\"); give its answer with --telnet-command");
  // Read last, so that a prompt refused above does not use up a line of standard input.
  return {prompt, ReadPassword(("Telnet answer to \"" + prompt + "\": ").c_str())};
}

// The option is a bit mask and the other bits stay as they are: with option 2, a value of 5
// becomes 7 when switched on, and 7 becomes 5 when switched off.
TReportEdit SetTelnetOption(int32_t option, bool on) {
  return [option, on](TReportDefinition& report) {
    report.TelnetOptions = on ? report.TelnetOptions | option : report.TelnetOptions & ~option;
  };
}

}  // namespace

// The closure owns its value and so can outlive the arguments it came from. It copies the value
// into the report, which lets the same edit be applied more than once.
TReportEdit SetText(std::string TReportDefinition::*field, std::string value) {
  return [field, value = std::move(value)](TReportDefinition& report) { report.*field = value; };
}

bool TakeRemoteOption(const std::string& option, TArgs& args, TReportEdits& edits, TRemoteLists& lists) {
  using R = TReportDefinition;
  if (option == "--ftp-site") {
    edits.push_back(SetText(&R::FTPSite, args.Value(option)));
  } else if (option == "--ftp-user") {
    edits.push_back(SetText(&R::FTPUserName, args.Value(option)));
  } else if (option == "--ftp-password-stdin") {
    edits.push_back(SetText(&R::FTPPassword, ReadPassword("FTP password: ")));
  } else if (option == "--ftp-file") {
    // Repeated options append, so the files keep the order of the command line. The flag is set
    // only after RemoteFile has accepted the value.
    lists.FtpFiles.push_back({true, RemoteFile(args, option)});
    lists.FtpGiven = true;
  } else if (option == "--ftp-download") {
    edits.push_back(SetText(&R::FTPDownload, args.Value(option)));
  } else if (option == "--web-file") {
    lists.WebFiles.push_back({true, RemoteFile(args, option)});
    lists.WebGiven = true;
  } else if (option == "--web-user") {
    edits.push_back(SetText(&R::WEBUsername, args.Value(option)));
  } else if (option == "--web-password-stdin") {
    edits.push_back(SetText(&R::WEBPassword, ReadPassword("HTTP password: ")));
  } else if (option == "--web-download") {
    edits.push_back(SetText(&R::WEBDownload, args.Value(option)));
  } else if (option == "--telnet-command") {
    lists.TelnetCommands.push_back(TelnetCommand(args, option));
    lists.TelnetGiven = true;
  } else if (option == "--telnet-password-stdin") {
    // Shares one list with --telnet-command, so that the script keeps the order in which the two
    // options were mixed.
    lists.TelnetCommands.push_back(TelnetPasswordCommand(args, option));
    lists.TelnetGiven = true;
  } else if (option == "--telnet-active" || option == "--no-telnet-active") {
    // The character after the two dashes tells the forms apart: "t" in --telnet-active, "n" in
    // --no-telnet-active.
    edits.push_back(SetTelnetOption(kTelnetActive, option[2] != 'n'));
  } else if (option == "--telnet-auto-close" || option == "--no-telnet-auto-close") {
    edits.push_back(SetTelnetOption(kTelnetAutoClose, option[2] != 'n'));
  } else {
    return false;
  }
  return true;
}

void ApplyRemoteLists(const TRemoteLists& lists, TReportDefinition& report) {
  // The flag decides, not the list's size: a command with --ftp-file alone leaves WEBFiles and
  // TelnetCommands as stored.
  if (lists.FtpGiven) report.FTPFiles = WriteFlaggedMemo(lists.FtpFiles);
  if (lists.WebGiven) report.WEBFiles = WriteFlaggedMemo(lists.WebFiles);
  if (lists.TelnetGiven) report.TelnetCommands = WriteTelnetMemo(lists.TelnetCommands);
}

}  // namespace tarnbeck::cli
