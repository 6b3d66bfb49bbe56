// A listing of a command (reports list, catalog) as an aligned text table, CSV or JSON, written from
// one list of columns so that the three forms always hold the same fields.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"

namespace tarnbeck::cli {

enum class TListingFormat { Text, Csv, Json };
// How JSON writes a cell: a string, a number, or true for "yes" and false for "no".
enum class TListingKind { Text, Number, YesNo };

struct TListingColumn {
  std::string Caption;      // the text table's and the CSV's heading
  std::string Key;          // the JSON field
  size_t TextWidth = 0;     // the text table's column width
  bool AlignRight = false;  // in the text table
  TListingKind Kind = TListingKind::Text;
};

struct TListing {
  std::vector<TListingColumn> Columns;
  std::vector<std::vector<std::string>> Rows;  // a cell per column
};

// --format text|csv|json, the only option of a listing command; false for another option.
bool TakeListingFormat(const std::string& option, TArgs& args, TListingFormat& format);

// Text: one line per row, columns two blanks apart. CSV: a heading line and a line per row.
// JSON: an array of one object per row.
void WriteListing(std::ostream& out, const TListing& listing, TListingFormat format);

}  // namespace tarnbeck::cli
