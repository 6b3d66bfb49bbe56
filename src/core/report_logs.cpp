#include "core/report_logs.h"

#include <isa-l/igzip_lib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/background_writer.h"
#include "base/error.h"
#include "base/file_handle.h"
#include "base/free_space.h"
#include "base/temp_file.h"
#include "core/diverse.h"
#include "core/file_list.h"

namespace tarnbeck {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

constexpr size_t kGzipInput = 128 * 1024;
constexpr size_t kGzipOutput = 1024 * 1024;
constexpr uint8_t kGzipMagic = 0x1f;  // the first byte of every gzip member

// Inflates in into out, which is closed on success; false when stopped. Throws TarnbeckError on any
// failure and when the output would pass maxBytes.
bool Inflate(const std::string& gzipPath, std::FILE* in, const std::string& targetPath, TFileHandle& out,
             uint64_t maxBytes, const std::stop_token& stop) {
  const auto readError = [&gzipPath](const std::string& reason) {
    return TarnbeckError("Cannot read file " + Quoted(gzipPath) + ". " + reason);
  };
  const auto writeError = [&targetPath] {
    return TarnbeckError("Cannot write file " + Quoted(targetPath) + ". " + std::strerror(errno));
  };

  std::vector<uint8_t> input(kGzipInput);
  bool inputEnded = false;
  inflate_state state;
  isal_inflate_init(&state);
  state.crc_flag = ISAL_GZIP;
  // Refills the input once it is used up; false at the end of the file.
  const auto haveInput = [&] {
    if (state.avail_in > 0) return true;
    if (inputEnded) return false;
    const size_t n = std::fread(input.data(), 1, input.size(), in);
    if (n == 0 && std::ferror(in)) throw readError(std::strerror(errno));
    inputEnded = n == 0;
    state.next_in = input.data();
    state.avail_in = static_cast<uint32_t>(n);
    return n > 0;
  };
  // A file that does not start as gzip data (an empty one too) is taken as it is.
  const bool packed = haveInput() && state.next_in[0] == kGzipMagic;

  // Inflating and writing go on side by side.
  TBackgroundWriter writer(out.get());
  std::string piece;
  uint64_t written = 0;
  for (;;) {
    if (stop.stop_requested()) return false;
    const bool more = haveInput();
    if (!packed) {
      if (!more) break;
      piece.assign(reinterpret_cast<const char*>(state.next_in), state.avail_in);
      state.avail_in = 0;
    } else {
      if (state.block_state == ISAL_BLOCK_FINISH) {
        // A member ends here: another one may follow; bytes that are no gzip data end the file.
        if (!more || state.next_in[0] != kGzipMagic) break;
        isal_inflate_reset(&state);
        state.crc_flag = ISAL_GZIP;
      }
      piece.resize(kGzipOutput);
      state.next_out = reinterpret_cast<uint8_t*>(piece.data());
      state.avail_out = static_cast<uint32_t>(piece.size());
      const int result = isal_inflate(&state);
      if (result < 0) throw readError("The compressed data is damaged (" + std::to_string(result) + ").");
      piece.resize(piece.size() - state.avail_out);
      if (piece.empty() && !more && state.block_state != ISAL_BLOCK_FINISH)
        throw readError("The compressed data is cut short.");
    }
    written += piece.size();
    if (written > maxBytes)
      throw TInflateLimitError(
          maxBytes, "Cannot decompress file " + Quoted(gzipPath) + ": its content is larger than the " +
                        FormatByteSize(static_cast<double>(maxBytes)) + " that the free space of " +
                        Quoted(FolderOf(targetPath)) + " allows. Make room there or unpack the file elsewhere.");
    if (!piece.empty() && !writer.Write(piece)) throw writeError();
  }
  if (!writer.Finish() || std::fclose(out.release()) != 0) throw writeError();
  return true;
}

}  // namespace

std::string DecompressedStem(const std::string& gzipPath) {
  const std::string name = std::filesystem::path(gzipPath).filename().string();
  return name.substr(0, name.find('.'));
}

bool DecompressGzip(const std::string& gzipPath, const std::string& targetPath, std::stop_token stop,
                    std::optional<uint64_t> maxBytes) {
  TFileHandle in(std::fopen(gzipPath.c_str(), "rb"));
  if (!in) throw TarnbeckError("Cannot open file " + Quoted(gzipPath) + ". " + std::strerror(errno));
  TFileHandle out(std::fopen(targetPath.c_str(), "wb"));
  if (!out) throw TarnbeckError("Cannot create file " + Quoted(targetPath) + ". " + std::strerror(errno));
  const uint64_t limit = maxBytes ? *maxBytes : SpaceToFill(FolderOf(targetPath));
  const auto removeTarget = [&] {
    out.reset();
    std::remove(targetPath.c_str());
  };
  try {
    if (Inflate(gzipPath, in.get(), targetPath, out, limit, stop)) return true;
  } catch (...) {
    removeTarget();
    throw;
  }
  removeTarget();
  return false;
}

long long LoadReportLogs(TLogAnalyzer& analyzer, const TLogFileDataParam& files, TLoadObserver& observer,
                         std::stop_token stop) {
  const auto started = std::chrono::steady_clock::now();
  analyzer.Reset();
  for (const TLogFileData& file : files) {
    if (stop.stop_requested()) break;
    // The dialog closes and the progress bar is unbound on every way out of a file.
    struct FileScope {
      TLogAnalyzer& analyzer;
      TLoadObserver& observer;
      ~FileScope() {
        analyzer.BindProgress(nullptr);
        observer.FileDone();
      }
    } scope{analyzer, observer};

    std::optional<TTempFile> decompressed;  // removed once the file is read
    std::string path = file.FileName;
    uint8_t format = file.FormatCode;
    const std::string extension = LowerExtension(path);
    if (extension == ".gz") {
      if (access(path.c_str(), W_OK) != 0 && errno == EACCES)
        observer.Warning("File " + Quoted(path) + " is read only");
      observer.FileText("Decompressing " + Quoted(path));
      decompressed.emplace(analyzer.DataDir, DecompressedStem(path));
      if (!DecompressGzip(path, decompressed->Path(), stop)) break;
      path = decompressed->Path();
      // A compressed log's format is only known once it is decompressed (it may be W3C).
      TLogFileData examined{path};
      ExamineLogFile(examined);
      format = examined.FormatCode;
    } else if (extension == ".zip") {
      observer.FileText("Decompressing " + Quoted(path));
      throw TarnbeckError("ZIP not implementet yet");
    }
    observer.Status("Loading " + Quoted(file.FileName));
    observer.FileText(std::filesystem::path(file.FileName).filename().string());
    analyzer.BindProgress(observer.Progress());
    analyzer.LoadFile(path, format, stop);
    if (analyzer.Cancelled()) break;
  }
  // A stop before a file or while one was inflated ends the load as cancelled; so does one that
  // came before the load began (while its files were fetched), whether there are files or not.
  if (stop.stop_requested()) analyzer.MarkCancelled();
  observer.FileText("Sorting the requests");
  analyzer.BindProgress(observer.Progress());
  analyzer.FinishLoad(stop);
  analyzer.BindProgress(nullptr);
  observer.FileDone();
  const long long elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  observer.Status("Load time: " + std::to_string(elapsed) + "ms");
  return elapsed;
}

}  // namespace tarnbeck
