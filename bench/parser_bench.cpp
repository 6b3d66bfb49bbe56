// Micro benchmarks of the hot paths of loading: line parsing and string pooling.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/analyze_log.h"
#include "core/hash_string_list.h"

namespace tarnbeck {
namespace {

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back("10." + std::to_string(i % 250) + "." + std::to_string(i % 97) +
                    ".1 - - [10/Oct/2026:13:55:36 +0100] \"GET /blog/2026/post-" + std::to_string(i % 5000) +
                    ".html?utm_source=feed HTTP/1.1\" 200 23261 \"https://www.google.com/search?q=log+analyzer+" +
                    std::to_string(i % 700) +
                    "\" \"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                    "Chrome/131.0.0.0 Safari/537.36\"");
  return lines;
}

void BM_ParseLine(benchmark::State& state) {
  TLogAnalyzer analyzer("");
  analyzer.Requests.Resize(1);
  std::vector<std::string> lines = Lines(10000);
  size_t i = 0;
  for (auto _ : state) {
    // The index wraps round, so the benchmark may run for more iterations than there are lines.
    std::string& line = lines[i++ % lines.size()];
    benchmark::DoNotOptimize(analyzer.ParseLine(line.data(), line.size()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseLine);

void BM_InternKnown(benchmark::State& state) {
  THashStringList pool(8000);
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.push_back("host-" + std::to_string(i) + ".example.net");
  // Filling the pool before timing starts means that each timed call looks up a text already
  // there.
  for (const std::string& text : texts) pool.Intern(text);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pool.Intern(texts[i++ % texts.size()]));
}
BENCHMARK(BM_InternKnown);

void BM_InternNew(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.push_back("/path/" + std::to_string(i) + "/page.html");
  for (auto _ : state) {
    // A fresh pool in each iteration keeps all texts new to it; its construction and destruction
    // are therefore part of the measured time.
    THashStringList pool(500);
    for (const std::string& text : texts) benchmark::DoNotOptimize(pool.Intern(text));
  }
  // One iteration interns 100000 texts, so the rate is per text, not per pass.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_InternNew);

}  // namespace
}  // namespace tarnbeck
