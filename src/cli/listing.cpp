/*
 * Writes a table of string cells as aligned text, CSV or JSON. The format comes from
 * TakeListingFormat, and WriteListing then walks the same columns for every form, with the
 * column's Kind deciding how a cell is quoted or converted. Each row must hold at least as many
 * cells as there are columns, since cells are reached by column index without a check.
 */
#include "cli/listing.h"

#include "base/visible_text.h"
#include "grid/grid_text_writer.h"
#include "grid/text_fit.h"

namespace tarnbeck::cli {
namespace {

void WriteTextLine(std::ostream& out, const std::vector<TListingColumn>& columns,
                   const std::vector<std::string>& cells) {
  std::string line;
  for (size_t c = 0; c < columns.size(); ++c) {
    // The width is measured on the visible form, because that is what gets printed.
    const std::string cell = VisibleText(cells[c]);
    const size_t width = DisplayWidth(cell);
    // The comparison guards the unsigned subtraction. With a TextWidth of 8, a cell of width 5
    // gets 3 blanks; one of width 10 gets none and pushes the rest of its line to the right,
    // uncut.
    const std::string pad(width < columns[c].TextWidth ? columns[c].TextWidth - width : 0, ' ');
    if (c > 0) line += "  ";
    line += columns[c].AlignRight ? pad + cell : cell + pad;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out << line << '\n';
}

std::string JsonValue(const std::string& cell, TListingKind kind) {
  switch (kind) {
    case TListingKind::Number:
      // Goes out unquoted, so the cell must already be a valid JSON number.
      return cell;
    case TListingKind::YesNo:
      // Anything other than exactly "yes" becomes false, an empty cell included.
      return cell == "yes" ? "true" : "false";
    case TListingKind::Text:
      break;
  }
  return JsonString(cell);
}

}  // namespace

bool TakeListingFormat(const std::string& option, TArgs& args, TListingFormat& format) {
  // Nothing has been taken from args at this point, so the caller can still try the option
  // elsewhere.
  if (option != "--format") return false;
  const std::string value = args.Value(option);
  if (value == "text") {
    format = TListingFormat::Text;
  } else if (value == "csv") {
    format = TListingFormat::Csv;
  } else if (value == "json") {
    format = TListingFormat::Json;
  } else {
    throw UsageError("--format takes text, csv or json, not \"" + value + "\"");
  }
  return true;
}

void WriteListing(std::ostream& out, const TListing& listing, TListingFormat format) {
  const std::vector<TListingColumn>& columns = listing.Columns;
  switch (format) {
    case TListingFormat::Text: {
      std::vector<std::string> captions;
      for (const TListingColumn& column : columns) captions.push_back(column.Caption);
      WriteTextLine(out, columns, captions);
      for (const std::vector<std::string>& row : listing.Rows) WriteTextLine(out, columns, row);
      break;
    }
    case TListingFormat::Csv:
      for (size_t c = 0; c < columns.size(); ++c) out << (c > 0 ? "," : "") << CsvField(columns[c].Caption, true);
      out << "\r\n";
      for (const std::vector<std::string>& row : listing.Rows) {
        for (size_t c = 0; c < columns.size(); ++c)
          out << (c > 0 ? "," : "") << CsvField(row[c], columns[c].Kind == TListingKind::Text);
        out << "\r\n";
      }
      break;
    case TListingFormat::Json:
      out << "[";
      for (size_t r = 0; r < listing.Rows.size(); ++r) {
        // The comma comes before each object but the first, which leaves none after the last.
        // Without rows the output is still a valid empty array.
        out << (r > 0 ? ",\n" : "\n") << "  {";
        for (size_t c = 0; c < columns.size(); ++c)
          out << (c > 0 ? ", " : "") << JsonString(columns[c].Key) << ": "
              << JsonValue(listing.Rows[r][c], columns[c].Kind);
        out << "}";
      }
      out << "\n]\n";
      break;
  }
}

}  // namespace tarnbeck::cli
