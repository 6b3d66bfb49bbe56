// A compound file (the published Compound File Binary format, version 3 with 512-byte sectors)
// holding exactly one stream: the container of the Excel workbooks ("Book", "Workbook").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarnbeck {

// The whole file: header, the stream's sectors (a stream under 4096 bytes lives in the mini
// stream, as readers expect), allocation tables and the directory of the root and the stream.
// A stream name is 1 to 31 characters, else "Stream name must have 1 to 31 characters".
std::vector<uint8_t> BuildCompoundFile(std::string_view streamName, std::span<const uint8_t> stream);

}  // namespace tarnbeck
