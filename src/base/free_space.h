// How much a run may write into a file system, so that an endless or oversized source (a gzip bomb,
// a pipe, a download) stops with an error instead of filling the disk, and how a failed write is told.
#pragma once

#include <cstdint>
#include <string>

namespace tarnbeck {

// Nine tenths of the free space of the file system holding path (or the open file fd) less 64 MB;
// no limit when the free space cannot be learnt (the writes then tell).
uint64_t SpaceToFill(const std::string& path);
uint64_t SpaceToFillOf(int fd);

// The reason of a failed write in a user's words: "the disk is full" for ENOSPC, else strerror.
std::string WriteErrorText(int error);

}  // namespace tarnbeck
