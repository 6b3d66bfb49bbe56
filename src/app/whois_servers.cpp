/*
 * Holds the top-level domain file as rows, so that a server can be looked up or changed and the
 * file written back with its other columns. Read fills the rows, SetServer edits one and raises
 * the modified flag, and Save writes them all and clears it.
 */
#include "app/whois_servers.h"

#include <stdexcept>

#include "base/error.h"
#include "core/classification_tables.h"
#include "core/diverse.h"
#include "core/line_reader.h"
#include "store/atomic_file.h"

namespace tarnbeck {

void TWhoIsServerTable::Read(const std::string& path) {
  rows_.clear();
  modified_ = false;
  // Gathered apart and moved in at the end, so an exception while reading leaves the table empty,
  // not half filled.
  std::vector<TWhoIsServer> rows;
  TLineReader reader(path);
  char* line;
  size_t length;
  while (reader.Next(line, length)) {
    std::string_view country;
    std::string_view columns;
    if (!SplitTopDomainLine(std::string_view(line, length), country, columns)) continue;
    TWhoIsServer& row = rows.emplace_back();
    row.Country = country;
    // Each call takes one token off the front of columns, so the order of the calls is the column
    // order.
    row.Code = SplitTokenView(',', columns);
    row.Server = SplitTokenView(',', columns);
    row.Rest = columns;
  }
  rows_ = std::move(rows);
}

void TWhoIsServerTable::Save(const std::string& path) {
  std::string content;
  for (const TWhoIsServer& row : rows_) {
    content += '"' + row.Country + "\"," + row.Code + ',' + row.Server;
    if (!row.Rest.empty()) content += ',' + row.Rest;
    content += "\r\n";
  }
  WriteFileAtomically(path, content, 0644);
  // Not reached when the write throws: the table then still counts as modified.
  modified_ = false;
}

void TWhoIsServerTable::SetServer(size_t row, std::string_view server) {
  if (row >= rows_.size()) throw std::out_of_range("who-is server row out of range");
  server = Trim(server);
  for (const char c : server)
    if (c == ',' || c == '"' || static_cast<unsigned char>(c) < 32)
      throw TarnbeckError("A who-is server name cannot hold a comma, a double quote or a control character.");
  if (server == rows_[row].Server) return;
  rows_[row].Server = server;
  modified_ = true;
}

// The pointer goes into rows_, so it holds only until the next Read.
const TWhoIsServer* TWhoIsServerTable::Find(std::string_view topDomain) const {
  for (const TWhoIsServer& row : rows_)
    if (row.Code == topDomain) return &row;
  return nullptr;
}

}  // namespace tarnbeck
