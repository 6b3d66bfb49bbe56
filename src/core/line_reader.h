// Reads a file as lines. A line ends at CR, LF or CR LF; the break is not part of the line, and the
// bytes after the last break form the last line. A line is read whole up to kMaxLine bytes; a longer
// one is handed out as its first kMaxLine + 1 bytes, which tells the caller it is too long, and the
// rest of it, up to its break, is passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnbeck {

class TLineReader {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;
  // Whether a line handed out is the start of a line too long to read whole.
  static constexpr bool TooLong(size_t length) { return length > kMaxLine; }

  // Opens path for reading; throws TarnbeckError when it cannot be opened.
  explicit TLineReader(const std::string& path, size_t bufferSize = 1 << 20);
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;
  ~TLineReader();

  // The next line, writable in place until the next call; false at the end of the file.
  bool Next(char*& line, size_t& length);
  // As Next, but false, with nothing taken, where Next would read more of the file. Until then
  // the lines handed out stay where they are, each until the buffer is read into again.
  bool NextInBuffer(char*& line, size_t& length);
  // Gives the caller the buffer, with every line handed out from it, in exchange for spare, into
  // which the bytes not yet handed out move: those lines then stay valid as long as the caller
  // keeps the buffer.
  void SwapBuffer(std::vector<char>& spare);
  // Starts reading again at a byte offset of the file.
  void Seek(uint64_t offset);
  // Offset in the file just past the last line handed out (and its break).
  uint64_t Position() const { return bufferOffset_ + pos_; }
  uint64_t FileSize() const { return fileSize_; }

 private:
  bool Take(char*& line, size_t& length, bool mayRead);
  // Moves the bytes not yet handed out to the buffer's start and reads more after them; at the end
  // of the file sets eof_ instead.
  void Refill();
  void MoveUnreadToFront();
  // Reads into the buffer after end_ until it is full or the file ends.
  void ReadMore();
  // Passes over the line at pos_, which has no break within kMaxLine + 1 bytes; leaves those bytes
  // at the buffer's start and pos_ after the line's break.
  void SkipLongLine();
  // The next CR at or after pos_ (end_ when there is none), looked up again only once the lines
  // have passed it: most logs have no CR at all, so a line is scanned for its LF alone.
  size_t NextCr();

  int fd_ = -1;
  std::string path_;
  uint64_t fileSize_ = 0;
  std::vector<char> buffer_;
  size_t pos_ = 0;             // first unread byte
  size_t end_ = 0;             // one past the last valid byte
  uint64_t bufferOffset_ = 0;  // buffer_[i] is the file's byte bufferOffset_ + i, for every i from pos_ on
  bool eof_ = false;
  size_t nextCr_ = 0;
  bool nextCrKnown_ = false;  // false after the buffer's content moved or grew
};

}  // namespace tarnbeck
