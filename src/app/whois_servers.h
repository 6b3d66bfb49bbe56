// The who-is servers of the top-level domains: the third column of "TopDomain.txt", read, edited
// and saved by the who-is dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnbeck {

struct TWhoIsServer {
  std::string Country;
  std::string Code;    // as written: a code in capitals is never found, the search is lower case
  std::string Server;  // empty when the line names none
  std::string Rest;    // further columns of the line, written back as they were
};

class TWhoIsServerTable {
 public:
  // Replaces the rows by the file's lines that hold a double quote, in file order. When the file
  // cannot be read the table is left empty and TarnbeckError is thrown.
  void Read(const std::string& path);
  // Rewrites the file with every row in order as "Country",code,server; the table is then
  // unmodified. Throws TarnbeckError; the old file stays whole when the write fails.
  void Save(const std::string& path);
  // A server different from the row's one replaces it and marks the table modified. A server
  // holding a comma, a double quote or a control character would break the line: TarnbeckError.
  void SetServer(size_t row, std::string_view server);

  bool Modified() const { return modified_; }
  const std::vector<TWhoIsServer>& Rows() const { return rows_; }
  // The first row whose code equals the top-level domain exactly, or nullptr.
  const TWhoIsServer* Find(std::string_view topDomain) const;

 private:
  std::vector<TWhoIsServer> rows_;
  bool modified_ = false;
};

}  // namespace tarnbeck
