/*
 * Hands out the lines of a file in place from one large buffer. Take looks for a break in the
 * unread bytes between pos_ and end_, and when it finds none it has Refill move those bytes to the
 * front and read more behind them. SkipLongLine handles a line that exceeds the limit.
 * bufferOffset_ is adjusted with each move, so that Position stays right. Moving or refilling
 * overwrites lines handed out earlier, unless SwapBuffer has given their buffer away.
 */
#include "core/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/error.h"

namespace tarnbeck {

TLineReader::TLineReader(const std::string& path, size_t bufferSize) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = fd_ < 0 ? errno : EISDIR;
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw TarnbeckError("Cannot open file \"" + path + "\". " + std::strerror(error));
  }
  fileSize_ = static_cast<uint64_t>(info.st_size);
  // A small file (a table) gets a buffer of its own size, never less than four of the longest lines.
  const uint64_t fits = fileSize_ + 1 < bufferSize ? fileSize_ + 1 : bufferSize;
  // The extra byte leaves room for the read that returns 0: a file of 300000 bytes gets 300001, so
  // the first ReadMore also sets eof_.
  buffer_.resize(fits < 4 * kMaxLine ? 4 * kMaxLine : static_cast<size_t>(fits));
}

TLineReader::~TLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TLineReader::Seek(uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
    throw TarnbeckError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
  bufferOffset_ = offset;
  pos_ = end_ = 0;
  eof_ = false;
  nextCrKnown_ = false;
}

size_t TLineReader::NextCr() {
  // With no CR in the buffer nextCr_ is end_, which pos_ cannot pass, so the scan is not repeated
  // until the content changes.
  if (!nextCrKnown_ || nextCr_ < pos_) {
    const void* cr = std::memchr(buffer_.data() + pos_, '\r', end_ - pos_);
    nextCr_ = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - buffer_.data()) : end_;
    nextCrKnown_ = true;
  }
  return nextCr_;
}

void TLineReader::MoveUnreadToFront() {
  nextCrKnown_ = false;
  if (pos_ == 0) return;
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  bufferOffset_ += pos_;
  end_ -= pos_;
  pos_ = 0;
}

void TLineReader::ReadMore() {
  nextCrKnown_ = false;
  // A read may deliver less than asked for, so only a result of 0 counts as the end of the file. A
  // full buffer ends the loop with eof_ unchanged.
  while (end_ < buffer_.size()) {
    const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TarnbeckError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
    }
    if (n == 0) {
      eof_ = true;
      return;
    }
    end_ += static_cast<size_t>(n);
  }
}

void TLineReader::Refill() {
  MoveUnreadToFront();
  ReadMore();
}

void TLineReader::SkipLongLine() {
  MoveUnreadToFront();
  const size_t kept = kMaxLine + 1;  // the bytes handed out
  const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
  for (;;) {
    const size_t brk =
        static_cast<size_t>(std::find_if(buffer_.begin() + kept, buffer_.begin() + end_, isBreak) - buffer_.begin());
    const bool crMayHaveLf = brk + 1 == end_ && buffer_[brk] == '\r' && !eof_;
    if (brk < end_ && !crMayHaveLf) {
      pos_ = brk + 1;
      if (buffer_[brk] == '\r' && pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
      return;
    }
    if (eof_) {  // the file ends within the line
      pos_ = end_;
      return;
    }
    // The bytes looked at are read over; a CR at their end stays, as its LF may come next.
    const size_t carried = crMayHaveLf ? 1 : 0;
    // The kept bytes stay at the front while the file moves on, so the offset is right only from
    // index kept onward. With kept 65537, end_ 262144 and nothing carried, it grows by 196607, and
    // index 65537 then stands for file byte 262144 if it started at 0.
    bufferOffset_ += end_ - carried - kept;
    if (crMayHaveLf) buffer_[kept] = '\r';
    end_ = kept + carried;
    ReadMore();
  }
}

void TLineReader::SwapBuffer(std::vector<char>& spare) {
  // The spare becomes the reading buffer, so it needs the full size, not just room for the unread
  // bytes.
  spare.resize(buffer_.size());
  std::memcpy(spare.data(), buffer_.data() + pos_, end_ - pos_);
  bufferOffset_ += pos_;
  end_ -= pos_;
  pos_ = 0;
  buffer_.swap(spare);
  nextCrKnown_ = false;
}

bool TLineReader::Next(char*& line, size_t& length) { return Take(line, length, true); }

bool TLineReader::NextInBuffer(char*& line, size_t& length) { return Take(line, length, false); }

bool TLineReader::Take(char*& line, size_t& length, bool mayRead) {
  for (;;) {
    char* start = buffer_.data() + pos_;
    const size_t available = end_ - pos_;
    // A line of kMaxLine bytes has its break right after them.
    const size_t window = available < kMaxLine + 1 ? available : kMaxLine + 1;
    char* lf = static_cast<char*>(std::memchr(start, '\n', window));
    const size_t crLimit = lf != nullptr ? static_cast<size_t>(lf - start) : window;
    // The next CR may lie far beyond this line; it counts only if it comes before the LF and
    // within the window.
    const size_t crOffset = NextCr() - pos_;
    char* cr = crOffset < crLimit ? start + crOffset : nullptr;
    char* brk = cr != nullptr ? cr : lf;
    if (brk != nullptr) {
      // A CR at the very end of the buffer may be followed by its LF in the next read.
      if (*brk == '\r' && brk + 1 == buffer_.data() + end_ && !eof_) {
        if (!mayRead) return false;
        Refill();
        continue;
      }
      line = start;
      length = static_cast<size_t>(brk - start);
      pos_ += length + 1;
      // For "a\r\nb" the break is the CR at 1, and stepping over the LF too puts pos_ at 3;
      // otherwise an empty line would follow.
      if (*brk == '\r' && pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    if (window > kMaxLine) {
      if (!mayRead) return false;
      SkipLongLine();
      // The skip has moved the line to the buffer's front, so start no longer points at it.
      line = buffer_.data();
      length = kMaxLine + 1;
      return true;
    }
    if (!eof_) {
      if (!mayRead) return false;
      Refill();
      continue;
    }
    // A file that ends with a break yields no extra empty line.
    if (available == 0) return false;
    line = start;
    length = available;
    pos_ = end_;
    return true;
  }
}

}  // namespace tarnbeck
