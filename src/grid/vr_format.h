// Colours, fonts and the cell formats of the report grid. Cells name a format by its index.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnbeck {

struct TVrColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend bool operator==(const TVrColor&, const TVrColor&) = default;
};

constexpr TVrColor kVrSilver{192, 192, 192};

struct TVrFont {
  std::string Name = "Tahoma";  // the view falls back to "Arial" when it is not installed
  int Size = 8;                 // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TVrFont&, const TVrFont&) = default;
};

struct TVrFormat {
  std::optional<TVrColor> Color;  // background; none: the grid's Color
  std::optional<TVrFont> Font;    // none: the grid's font
  int32_t Precision = -1;         // 0 or more: kinds 3, 4, 5 and 8 show that many decimals
  // Background and text run from the cell's column to the right edge of the last column in view;
  // cells to its right are painted over it unless they are covered (kind 20).
  bool SpanRow = false;

  void SetFont(const TVrFont& font) { Font = font; }
};

class TVrFormats {
 public:
  TVrFormat& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  // "Format index out of range" outside the list.
  TVrFormat& Items(int index);
  const TVrFormat& Items(int index) const;
  // For painting and display texts: a cell's format, or null for -1 and stale indexes.
  const TVrFormat* Find(int index) const;
  void Clear() { items_.clear(); }
  // Replaces the list with copies of other's formats.
  void CopyFrom(const TVrFormats& other);

 private:
  // Formats are handed out by reference, so they must not move when the list grows.
  std::vector<std::unique_ptr<TVrFormat>> items_;
};

}  // namespace tarnbeck
