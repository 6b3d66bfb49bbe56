// What a command copies from a stream or downloads stops short of filling the disk, and a device is
// no log. Each case runs with the program's folder on a small file system of its own (a tmpfs in a
// user and mount namespace of the test), so that a fault fills that, not the machine's disk.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>

#include "cli/cli_runner.h"
#include "local_server.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

constexpr int kDiskMegabytes = 80;  // leaves 8 MB to fill: nine tenths of it, less 64 MB

// Runs the shell script with $TARNBECK_HOME on a file system of kDiskMegabytes and $CLI the
// program; the script's last line prints how many temporary files are left there.
test::Result RunOnSmallDisk(const test::TTempDir& home, const test::TTempDir& scripts, const std::string& script) {
  const std::string path =
      scripts.Write("script.sh", "mount -t tmpfs -o size=" + std::to_string(kDiskMegabytes) +
                                     "m tmpfs \"$TARNBECK_HOME\" || exit 99\n" + script +
                                     "\nstatus=$?\n"
                                     "echo \"temporary files left: $(ls -A \"$TARNBECK_HOME\" "
                                     "\"$TARNBECK_HOME/downloads\" 2>/dev/null | grep -c '\\.~\\|\\.download')\"\n"
                                     "exit $status\n");
  return test::RunShell("TARNBECK_HOME='" + home.Dir() + "' TZ=UTC CLI='" TARNBECK_CLI "' unshare -rm sh '" + path +
                        "' 2>&1");
}

bool CanMountSmallDisk() { return test::RunShell("unshare -rm sh -c 'mount -t tmpfs tmpfs /mnt' 2>&1").ExitCode == 0; }

TEST(DiskSpace, StreamsAndDownloadsStopShortOfAFullDisk) {
  if (!CanMountSmallDisk()) GTEST_SKIP() << "no user and mount namespace here";
  test::TTcpServer endless([&](int fd) {
    test::ReadUntil(fd, "\r\n\r\n");
    test::SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    const std::string chunk(64 * 1024, 'e');
    while (!endless.Stopping() && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
    }
  });
  const std::string line = test::Combined("10.0.0.1", "10:00:00");
  const std::string address = "http://127.0.0.1:" + std::to_string(endless.Port()) + "/endless.log";
  const struct {
    std::string Script;
    std::string Message;
  } cases[] = {
      {"yes '" + line.substr(0, line.size() - 1) + "' | \"$CLI\" analyze -",
       "tarnbeck-cli analyze: standard input is larger than the space left for its copy ("},
      {"yes | gzip -1 | \"$CLI\" analyze /dev/stdin",
       "tarnbeck-cli analyze: \"/dev/stdin\" is larger than the space left for its copy ("},
      {"\"$CLI\" analyze /dev/zero", "tarnbeck-cli analyze: \"/dev/zero\" is a device, not a log file\n"},
      {"\"$CLI\" analyze - < /dev/zero", "tarnbeck-cli analyze: standard input is a device, not a log file\n"},
      // Also when the settings lift the download limit, the disk's free space sets one.
      {"printf '[Network]\\nMaxDownloadMB=0\\n' > \"$TARNBECK_HOME/Tarnbeck.ini\"\n"
       "\"$CLI\" reports add Endless --domain 127.0.0.1 --web-file " +
           address + " && \"$CLI\" open Endless",
       "MB that the free space of its folder allows: " + address + "\n"},
  };
  for (const auto& c : cases) {
    test::TTempDir home;
    test::TTempDir scripts;
    const test::Result result = RunOnSmallDisk(home, scripts, c.Script);
    EXPECT_EQ(result.ExitCode, 1) << c.Script << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Script << "\n" << result.Output;
    EXPECT_NE(result.Output.find("temporary files left: 0\n"), std::string::npos) << c.Script << "\n" << result.Output;
  }
}

}  // namespace
}  // namespace tarnbeck
