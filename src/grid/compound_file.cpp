#include "grid/compound_file.h"

#include <cassert>

#include "base/error.h"
#include "grid/le_bytes.h"

namespace tarnbeck {
namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kMiniStreamCutoff = 4096;  // smaller streams go to the mini stream
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderDifatCount = 109;              // FAT sector locations held by the header
constexpr uint32_t kDifatPerSector = kIdsPerSector - 1;  // the last one links the next DIFAT sector

constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

uint32_t CeilDiv(uint64_t value, uint32_t unit) { return static_cast<uint32_t>((value + unit - 1) / unit); }

// Links count entries from start into one chain ending in kEndOfChain. The table was sized for
// every sector, so the chain fits.
void Chain(std::vector<uint32_t>& table, uint32_t start, uint32_t count) {
  assert(size_t{start} + count <= table.size());
  for (uint32_t i = 0; i < count; ++i) table[start + i] = i + 1 < count ? start + i + 1 : kEndOfChain;
}

void WriteIds(TByteWriter& out, const std::vector<uint32_t>& ids) {
  for (const uint32_t id : ids) out.U32(id);
}

// One 128-byte directory entry; the name is widened byte by byte to UTF-16.
void WriteEntry(TByteWriter& out, std::string_view name, uint8_t type, uint32_t child, uint32_t start, uint64_t size) {
  for (const char c : name) out.U16(static_cast<uint8_t>(c));
  out.Fill(0, 64 - 2 * name.size());
  out.U16(name.empty() ? 0 : static_cast<uint32_t>(2 * (name.size() + 1)));
  out.U8(type).U8(name.empty() ? 0 : 1);  // black: a tree of one node is trivially balanced
  out.U32(kNoStream).U32(kNoStream).U32(child);
  out.Fill(0, 16 + 4 + 8 + 8);  // class id, state bits, creation and modification times
  out.U32(start).U64(size);
}

}  // namespace

std::vector<uint8_t> BuildCompoundFile(std::string_view streamName, std::span<const uint8_t> stream) {
  if (streamName.empty() || streamName.size() > 31) throw TarnbeckError("Stream name must have 1 to 31 characters");

  const bool inMiniStream = stream.size() < kMiniStreamCutoff;
  const uint32_t miniSectors = inMiniStream ? CeilDiv(stream.size(), kMiniSectorSize) : 0;
  const uint32_t dataSectors = inMiniStream ? CeilDiv(uint64_t{miniSectors} * kMiniSectorSize, kSectorSize)
                                            : CeilDiv(stream.size(), kSectorSize);
  const uint32_t miniFatSectors = CeilDiv(miniSectors, kIdsPerSector);

  // The FAT also maps its own sectors and those of the DIFAT, so grow both until they settle.
  uint32_t fatSectors = 0;
  uint32_t difatSectors = 0;
  for (;;) {
    const uint32_t total = dataSectors + miniFatSectors + 1 + fatSectors + difatSectors;
    const uint32_t fat = CeilDiv(total, kIdsPerSector);
    const uint32_t difat = fat > kHeaderDifatCount ? CeilDiv(fat - kHeaderDifatCount, kDifatPerSector) : 0;
    if (fat == fatSectors && difat == difatSectors) break;
    fatSectors = fat;
    difatSectors = difat;
  }
  const uint32_t miniFatStart = dataSectors;
  const uint32_t directoryStart = miniFatStart + miniFatSectors;
  const uint32_t fatStart = directoryStart + 1;
  const uint32_t difatStart = fatStart + fatSectors;

  std::vector<uint32_t> fat(size_t{fatSectors} * kIdsPerSector, kFreeSect);
  Chain(fat, 0, dataSectors);
  Chain(fat, miniFatStart, miniFatSectors);
  Chain(fat, directoryStart, 1);
  // The loop above made the FAT large enough to map its own and the DIFAT's sectors too.
  assert(size_t{difatStart} + difatSectors <= fat.size());
  for (uint32_t i = 0; i < fatSectors; ++i) fat[fatStart + i] = kFatSect;
  for (uint32_t i = 0; i < difatSectors; ++i) fat[difatStart + i] = kDifSect;

  std::vector<uint32_t> difat(kHeaderDifatCount + size_t{difatSectors} * kDifatPerSector, kFreeSect);
  for (uint32_t i = 0; i < fatSectors; ++i) difat[i] = fatStart + i;

  std::vector<uint32_t> miniFat(size_t{miniFatSectors} * kIdsPerSector, kFreeSect);
  Chain(miniFat, 0, miniSectors);

  std::vector<uint8_t> file;
  file.reserve(size_t{kSectorSize} * (1 + difatStart + difatSectors));
  TByteWriter out(file);

  out.U32(0xE011CFD0).U32(0xE11AB1A1);  // signature D0 CF 11 E0 A1 B1 1A E1
  out.Fill(0, 16);                      // class id
  out.U16(0x003E).U16(3).U16(0xFFFE);   // minor and major version, byte order mark
  out.U16(9).U16(6).Fill(0, 6);         // sector shift (512), mini sector shift (64), reserved
  out.U32(0).U32(fatSectors).U32(directoryStart).U32(0).U32(kMiniStreamCutoff);
  out.U32(miniFatSectors > 0 ? miniFatStart : kEndOfChain).U32(miniFatSectors);
  out.U32(difatSectors > 0 ? difatStart : kEndOfChain).U32(difatSectors);
  WriteIds(out, {difat.begin(), difat.begin() + kHeaderDifatCount});

  out.Bytes({reinterpret_cast<const char*>(stream.data()), stream.size()});
  out.Fill(0, size_t{dataSectors} * kSectorSize - stream.size());
  WriteIds(out, miniFat);

  const uint32_t streamStart = stream.empty() ? kEndOfChain : 0;
  WriteEntry(out, "Root Entry", kTypeRoot, 1, miniSectors > 0 ? 0 : kEndOfChain,
             uint64_t{miniSectors} * kMiniSectorSize);
  WriteEntry(out, streamName, kTypeStream, kNoStream, streamStart, stream.size());
  WriteEntry(out, "", 0, kNoStream, 0, 0);
  WriteEntry(out, "", 0, kNoStream, 0, 0);

  WriteIds(out, fat);
  for (uint32_t i = 0; i < difatSectors; ++i) {
    const auto first = difat.begin() + kHeaderDifatCount + size_t{i} * kDifatPerSector;
    WriteIds(out, {first, first + kDifatPerSector});
    out.U32(i + 1 < difatSectors ? difatStart + i + 1 : kEndOfChain);
  }
  return file;
}

}  // namespace tarnbeck
