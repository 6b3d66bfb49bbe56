#include "core/report_logs.h"

#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/background_writer.h"
#include "base/error.h"
#include "base/file_handle.h"
#include "core/diverse.h"
#include "core/file_list.h"

namespace tarnbeck {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

constexpr unsigned kGzipInputBuffer = 128 * 1024;
constexpr size_t kGzipRead = 1024 * 1024;

struct GzCloser {
  void operator()(gzFile file) const { gzclose(file); }
};

}  // namespace

std::string DecompressedName(const std::string& dataDir, const std::string& gzipPath) {
  const std::string name = std::filesystem::path(gzipPath).filename().string();
  return dataDir + name.substr(0, name.find('.')) + ".~xx";
}

void DecompressGzip(const std::string& gzipPath, const std::string& targetPath) {
  std::unique_ptr<gzFile_s, GzCloser> in(gzopen(gzipPath.c_str(), "rb"));
  if (!in) throw TarnbeckError("Cannot open file " + Quoted(gzipPath) + ". " + std::strerror(errno));
  gzbuffer(in.get(), kGzipInputBuffer);
  TFileHandle out(std::fopen(targetPath.c_str(), "wb"));
  if (!out) throw TarnbeckError("Cannot create file " + Quoted(targetPath) + ". " + std::strerror(errno));
  const auto writeError = [&targetPath] {
    return TarnbeckError("Cannot write file " + Quoted(targetPath) + ". " + std::strerror(errno));
  };
  // Inflating and writing go on side by side; reads this large let zlib inflate straight into the
  // piece, without a copy.
  TBackgroundWriter writer(out.get());
  std::string piece;
  for (;;) {
    piece.resize(kGzipRead);
    const int n = gzread(in.get(), piece.data(), static_cast<unsigned>(piece.size()));
    if (n < 0) {
      int code = 0;
      const char* message = gzerror(in.get(), &code);
      throw TarnbeckError("Cannot read file " + Quoted(gzipPath) + ". " + (message != nullptr ? message : ""));
    }
    if (n == 0) break;
    piece.resize(static_cast<size_t>(n));
    if (!writer.Write(piece)) throw writeError();
  }
  if (!writer.Finish() || std::fclose(out.release()) != 0) throw writeError();
  // A stream that ends early is only reported when the file is closed.
  if (gzclose(in.release()) != Z_OK)
    throw TarnbeckError("Cannot read file " + Quoted(gzipPath) + ". The compressed data is cut short.");
}

long long LoadReportLogs(TLogAnalyzer& analyzer, const TLogFileDataParam& files, TLoadObserver& observer) {
  const auto started = std::chrono::steady_clock::now();
  analyzer.Reset();
  for (const TLogFileData& file : files) {
    // The dialog closes and the progress bar is unbound on every way out of a file.
    struct FileScope {
      TLogAnalyzer& analyzer;
      TLoadObserver& observer;
      ~FileScope() {
        analyzer.BindProgress(nullptr);
        observer.FileDone();
      }
    } scope{analyzer, observer};

    std::string path = file.FileName;
    uint8_t format = file.FormatCode;
    const std::string extension = LowerExtension(path);
    if (extension == ".gz") {
      if (access(path.c_str(), W_OK) != 0 && errno == EACCES)
        observer.Warning("File " + Quoted(path) + " is read only");
      observer.FileText("Decompressing " + Quoted(path));
      const std::string target = DecompressedName(analyzer.DataDir, path);
      DecompressGzip(path, target);
      path = target;
      // A compressed log's format is only known once it is decompressed (it may be W3C).
      TLogFileData decompressed{target};
      ExamineLogFile(decompressed);
      format = decompressed.FormatCode;
    } else if (extension == ".zip") {
      observer.FileText("Decompressing " + Quoted(path));
      throw TarnbeckError("ZIP not implementet yet");
    }
    observer.Status("Loading " + Quoted(file.FileName));
    observer.FileText(std::filesystem::path(file.FileName).filename().string());
    analyzer.BindProgress(observer.Progress());
    analyzer.LoadFile(path, format);
    if (analyzer.Cancelled()) break;
  }
  analyzer.FinishLoad();
  const long long elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  observer.Status("Load time: " + std::to_string(elapsed) + "ms");
  return elapsed;
}

}  // namespace tarnbeck
