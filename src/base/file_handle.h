// A C file that closes itself when it goes out of scope.
#pragma once

#include <cstdio>
#include <memory>

namespace tarnbeck {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace tarnbeck
