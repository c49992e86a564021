/*
 * Writes a version 3 compound file by planning every sector from the stream sizes alone
 * (PlanLayout), then building the FAT, mini FAT, header with DIFAT, and directory in memory, and
 * finally pushing everything through a Sink in file order: header, FAT, DIFAT, directory, mini
 * FAT, the padded mini stream, then each large stream padded to whole sectors. Build and
 * WriteToFile differ only in their sink. One appends to a vector; the other buffers writes to a
 * Windows file handle and deletes the file on failure. AddStream checks each name and size before
 * storing it, and Emit only reads Streams, so a writer can be emitted more than once.
 */
#include "cfb/compound_file_writer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kit {
namespace cfb {

namespace {

constexpr std::uint32_t kFreeSect = 0xFFFFFFFFu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFatSect = 0xFFFFFFFDu;
constexpr std::uint32_t kDifSect = 0xFFFFFFFCu;
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFAu;
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;

// A 512-byte sector holds 128 four-byte table entries.
constexpr std::uint32_t kEntriesPerSector = 512 / 4;
constexpr std::uint32_t kDirEntrySize = 128;
constexpr std::uint32_t kHeaderDifatEntries = 109;
// Each DIFAT sector gives its last slot to the link to the next DIFAT sector, leaving 127 FAT
// locations per sector.
constexpr std::uint32_t kDifatEntriesPerSector = kEntriesPerSector - 1;

// Rounds up, e.g. CeilDiv(4097, 512) = 9, and CeilDiv(0, b) = 0.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Only ASCII letters are folded; every other code unit compares as it is.
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Directory order: shorter names first, then code unit by code unit after
// upper-casing (the names the kit uses are ASCII).
bool NameLess(const std::u16string& a, const std::u16string& b) {
  // Length decides first, so "Z" sorts before "AB".
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperAscii(a[i]);
    const char16_t y = UpperAscii(b[i]);
    if (x != y) return x < y;
  }
  return false;
}

bool NameEqualIgnoringCase(const std::u16string& a, const std::u16string& b) {
  // Two names are equal when neither sorts before the other, so names differing only in ASCII case
  // count as the same.
  return !NameLess(a, b) && !NameLess(b, a);
}

// Where everything goes, in sectors counted from the one after the header.
// Order in the file: FAT, DIFAT, directory, mini FAT, mini stream, then the
// large streams one after the other.
struct Layout {
  std::uint32_t FatSectors = 0;
  std::uint32_t DifatSectors = 0;
  std::uint32_t DirStart = 0;
  std::uint32_t DirSectors = 0;
  std::uint32_t MiniFatStart = 0;
  std::uint32_t MiniFatSectors = 0;
  std::uint32_t MiniStreamStart = 0;
  std::uint32_t MiniStreamSectors = 0;
  std::uint32_t MiniSectorCount = 0;  // 64-byte sectors used in the mini stream
  std::uint32_t TotalSectors = 0;
  // Per stream: first sector (or mini sector) and count; kEndOfChain when empty.
  std::vector<std::uint32_t> Start;
  std::vector<std::uint32_t> Count;
  std::vector<bool> InMini;
};

// Returns false when the planned file would exceed what a version 3 file can address. Worked
// example: streams of 10,000 and 100 bytes give 20 big sectors and 2 mini sectors, 1 directory
// sector (3 entries), 1 mini FAT sector, 1 mini stream sector, data 23, fat 1, total 24.
bool PlanLayout(const std::vector<std::size_t>& sizes, Layout* layout) {
  const std::size_t n = sizes.size();
  layout->Start.assign(n, kEndOfChain);
  layout->Count.assign(n, 0);
  layout->InMini.assign(n, false);

  std::uint64_t mini = 0;
  std::uint64_t big = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // An empty stream takes no sectors and keeps Start at kEndOfChain and Count at 0.
    if (sizes[i] == 0) continue;
    // Strictly below the cutoff goes to the mini stream, so a stream of exactly 4,096 bytes takes
    // regular sectors.
    if (sizes[i] < CCompoundFileWriter::kMiniStreamCutoff) {
      layout->InMini[i] = true;
      layout->Count[i] = static_cast<std::uint32_t>(CeilDiv(sizes[i], CCompoundFileWriter::kMiniSectorSize));
      mini += layout->Count[i];
    } else {
      const std::uint64_t count = CeilDiv(sizes[i], CCompoundFileWriter::kSectorSize);
      if (count > kMaxRegSect) return false;
      layout->Count[i] = static_cast<std::uint32_t>(count);
      big += count;
    }
  }
  // The extra entry is the root at id 0, and four 128-byte entries fit in a sector.
  const std::uint64_t dirSectors = CeilDiv((n + 1) * std::uint64_t{kDirEntrySize}, CCompoundFileWriter::kSectorSize);
  // One mini FAT sector chains 128 mini sectors.
  const std::uint64_t miniFatSectors = CeilDiv(mini, kEntriesPerSector);
  // The mini stream itself occupies regular sectors, eight mini sectors to each.
  const std::uint64_t miniStreamSectors =
      CeilDiv(mini * CCompoundFileWriter::kMiniSectorSize, CCompoundFileWriter::kSectorSize);
  const std::uint64_t data = dirSectors + miniFatSectors + miniStreamSectors + big;

  // The FAT must also cover its own sectors and the DIFAT's.
  std::uint64_t fat = std::max<std::uint64_t>(1, CeilDiv(data, kEntriesPerSector));
  std::uint64_t difat = 0;
  // The FAT only grows, so the loop stops once it covers data, FAT and DIFAT together. Example:
  // data 128 gives fat 1, need ceil(129/128) = 2, fat 2, need ceil(130/128) = 2, stop.
  for (;;) {
    // The header lists the first 109 FAT sectors; each DIFAT sector lists 127 more.
    difat = fat > kHeaderDifatEntries ? CeilDiv(fat - kHeaderDifatEntries, kDifatEntriesPerSector) : 0;
    const std::uint64_t need = CeilDiv(data + fat + difat, kEntriesPerSector);
    if (need <= fat) break;
    fat = need;
  }
  // Total counts sectors after the header; the size check that follows adds one sector for the
  // header itself.
  const std::uint64_t total = data + fat + difat;
  // Stream sizes are 32-bit in version 3 files, and so is the file itself
  // as far as readers of that version go.
  if (total > kMaxRegSect || (total + 1) * CCompoundFileWriter::kSectorSize > 0xFFFFFFFFull) return false;

  // Sector k sits at file offset (k + 1) * 512. The FAT occupies sectors 0 to FatSectors - 1, and
  // the DIFAT follows directly.
  layout->FatSectors = static_cast<std::uint32_t>(fat);
  layout->DifatSectors = static_cast<std::uint32_t>(difat);
  layout->DirStart = layout->FatSectors + layout->DifatSectors;
  layout->DirSectors = static_cast<std::uint32_t>(dirSectors);
  layout->MiniFatStart = layout->DirStart + layout->DirSectors;
  layout->MiniFatSectors = static_cast<std::uint32_t>(miniFatSectors);
  layout->MiniStreamStart = layout->MiniFatStart + layout->MiniFatSectors;
  layout->MiniStreamSectors = static_cast<std::uint32_t>(miniStreamSectors);
  layout->MiniSectorCount = static_cast<std::uint32_t>(mini);
  layout->TotalSectors = static_cast<std::uint32_t>(total);

  // Mini streams get consecutive mini sectors from 0 in the order added; big streams get
  // consecutive sectors after the mini stream. In the example above the big stream starts at
  // sector 4 and the small one at mini sector 0.
  std::uint32_t nextMini = 0;
  std::uint32_t nextBig = layout->MiniStreamStart + layout->MiniStreamSectors;
  for (std::size_t i = 0; i < n; ++i) {
    if (layout->Count[i] == 0) continue;
    if (layout->InMini[i]) {
      layout->Start[i] = nextMini;
      nextMini += layout->Count[i];
    } else {
      layout->Start[i] = nextBig;
      nextBig += layout->Count[i];
    }
  }
  return true;
}

// Links `count` consecutive entries from `start` into one chain.
void Chain(std::vector<std::uint32_t>* table, std::uint32_t start, std::uint32_t count) {
  // A count of 0 writes nothing. For example, start 4 and count 3 give [4] = 5, [5] = 6 and [6] =
  // kEndOfChain.
  for (std::uint32_t k = 0; k < count; ++k) (*table)[start + k] = (k + 1 < count) ? start + k + 1 : kEndOfChain;
}

// The children of a storage form a red-black tree ordered by NameLess. A tree
// built by halving the sorted list is balanced; colouring red the nodes of
// its last level, when that level is not full, keeps every path from the
// root with the same number of black nodes.
struct TreeNode {
  // Left and Right hold 0-based stream indexes, not directory ids; BuildDirectory adds one when
  // writing them.
  std::uint32_t Left = kNoStream;
  std::uint32_t Right = kNoStream;
  bool Red = false;
};

// Takes the middle of the range [lo, hi) as the subtree root and records each node's depth. With
// four names the root is index 2, index 1 sits at depth 1 with index 0 below it at depth 2, and
// index 3 sits at depth 1.
std::uint32_t BuildTree(const std::vector<std::uint32_t>& sorted, std::size_t lo, std::size_t hi, int depth,
                        std::vector<TreeNode>* nodes, std::vector<int>* depths) {
  if (lo >= hi) return kNoStream;
  const std::size_t mid = lo + (hi - lo) / 2;
  const std::uint32_t id = sorted[mid];
  (*depths)[id] = depth;
  (*nodes)[id].Left = BuildTree(sorted, lo, mid, depth + 1, nodes, depths);
  (*nodes)[id].Right = BuildTree(sorted, mid + 1, hi, depth + 1, nodes, depths);
  return id;
}

// The header, with the first 109 FAT locations; the rest go in DIFAT
// sectors of 127 locations and a link to the next one.
void FillHeaderAndDifat(const Layout& layout, std::uint8_t* header, std::vector<std::uint32_t>* difat) {
  static const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // Zeroing first leaves every field not set below at zero.
  std::memset(header, 0, CCompoundFileWriter::kSectorSize);
  std::memcpy(header, kSignature, sizeof kSignature);
  Put16(header + 0x18, 0x003E);  // minor version
  Put16(header + 0x1A, 0x0003);  // major version: 512-byte sectors
  Put16(header + 0x1C, 0xFFFE);  // little-endian
  Put16(header + 0x1E, 9);       // 2^9 = 512-byte sectors
  Put16(header + 0x20, 6);       // 2^6 = 64-byte mini sectors
  Put32(header + 0x2C, layout.FatSectors);
  Put32(header + 0x30, layout.DirStart);
  Put32(header + 0x38, CCompoundFileWriter::kMiniStreamCutoff);
  Put32(header + 0x3C, layout.MiniFatSectors > 0 ? layout.MiniFatStart : kEndOfChain);
  Put32(header + 0x40, layout.MiniFatSectors);
  // When DIFAT sectors exist, the first one is the sector right after the last FAT sector.
  Put32(header + 0x44, layout.DifatSectors > 0 ? layout.FatSectors : kEndOfChain);
  Put32(header + 0x48, layout.DifatSectors);
  for (std::uint32_t k = 0; k < kHeaderDifatEntries; ++k) {
    // The FAT sectors are 0 to FatSectors - 1, so the k-th FAT location is simply k; unused slots
    // read kFreeSect.
    Put32(header + 0x4C + 4 * k, k < layout.FatSectors ? k : kFreeSect);
  }
  // Sized in whole sectors so that Sink::Table can write it without a partial sector.
  difat->assign(std::size_t{layout.DifatSectors} * kEntriesPerSector, kFreeSect);
  for (std::uint32_t k = kHeaderDifatEntries; k < layout.FatSectors; ++k) {
    const std::uint32_t rel = k - kHeaderDifatEntries;
    (*difat)[(rel / kDifatEntriesPerSector) * kEntriesPerSector + rel % kDifatEntriesPerSector] = k;
  }
  // Slot 127 of each DIFAT sector links to the next DIFAT sector at FatSectors + d + 1; the last
  // one ends the chain.
  for (std::uint32_t d = 0; d < layout.DifatSectors; ++d) {
    (*difat)[d * kEntriesPerSector + kDifatEntriesPerSector] =
        (d + 1 < layout.DifatSectors) ? layout.FatSectors + d + 1 : kEndOfChain;
  }
}

// Expects `e` already zeroed, so the code units after the name act as its terminator; a name of up
// to 31 units fits the 64-byte field.
void PutEntry(std::uint8_t* e, const std::u16string& name, std::uint8_t type, bool red, std::uint32_t left,
              std::uint32_t right, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  for (std::size_t k = 0; k < name.size(); ++k) Put16(e + 2 * k, name[k]);
  // The length is in bytes and includes the terminator, e.g. an 8-unit name gives 18.
  Put16(e + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
  e[66] = type;
  // In the colour byte, 0 means red and 1 means black.
  e[67] = red ? 0 : 1;
  Put32(e + 68, left);
  Put32(e + 72, right);
  Put32(e + 76, child);
  Put32(e + 116, start);
  Put32(e + 120, size);
}

// The directory sectors: the root at id 0, the streams at 1..n in the order
// added, unused entries with no links.
std::vector<std::uint8_t> BuildDirectory(const std::vector<const std::u16string*>& names,
                                         const std::vector<std::size_t>& sizes, const Layout& layout) {
  const std::uint32_t n = static_cast<std::uint32_t>(names.size());
  std::vector<std::uint32_t> sorted(n);
  for (std::uint32_t i = 0; i < n; ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(),
            [&names](std::uint32_t a, std::uint32_t b) { return NameLess(*names[a], *names[b]); });
  std::vector<TreeNode> nodes(n);
  std::vector<int> depths(n, 0);
  const std::uint32_t treeRoot = BuildTree(sorted, 0, n, 0, &nodes, &depths);
  // Nodes are coloured red only when the deepest level is not full. A single node (depth 0) and a
  // full tree such as three nodes stay all black.
  if (n > 0) {
    const int deepest = *std::max_element(depths.begin(), depths.end());
    const std::size_t onDeepest = static_cast<std::size_t>(std::count(depths.begin(), depths.end(), deepest));
    if (deepest > 0 && onDeepest < (std::size_t{1} << deepest)) {
      for (std::uint32_t i = 0; i < n; ++i) nodes[i].Red = depths[i] == deepest;
    }
  }

  // Each unused 128-byte slot keeps zeros and no links, because every slot gets kNoStream in its
  // three link fields first.
  std::vector<std::uint8_t> dir(std::size_t{layout.DirSectors} * CCompoundFileWriter::kSectorSize, 0);
  for (std::size_t off = 0; off < dir.size(); off += kDirEntrySize) {
    Put32(&dir[off + 68], kNoStream);
    Put32(&dir[off + 72], kNoStream);
    Put32(&dir[off + 76], kNoStream);
  }
  // The root is a storage of type 5. Its start and size describe the mini stream, and its child is
  // the tree root's directory id.
  PutEntry(&dir[0], u"Root Entry", 5, false, kNoStream, kNoStream, n > 0 ? treeRoot + 1 : kNoStream,
           layout.MiniStreamSectors > 0 ? layout.MiniStreamStart : kEndOfChain,
           layout.MiniSectorCount * CCompoundFileWriter::kMiniSectorSize);
  auto toId = [](std::uint32_t node) { return node == kNoStream ? kNoStream : node + 1; };
  // Streams are type 2 at directory id i + 1. Their start is a mini sector or a regular sector,
  // depending on InMini.
  for (std::uint32_t i = 0; i < n; ++i) {
    PutEntry(&dir[std::size_t{i + 1} * kDirEntrySize], *names[i], 2, nodes[i].Red, toId(nodes[i].Left),
             toId(nodes[i].Right), kNoStream, layout.Start[i], static_cast<std::uint32_t>(sizes[i]));
  }
  return dir;
}

}  // namespace

// Receives the file in order, piece by piece.
class CCompoundFileWriter::Sink {
 public:
  virtual ~Sink() = default;
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;

  // Writes zeros in pieces of at most one sector from a static block.
  bool Zeros(std::size_t size) {
    static const std::uint8_t kZeros[CCompoundFileWriter::kSectorSize] = {};
    while (size > 0) {
      const std::size_t chunk = std::min<std::size_t>(size, sizeof kZeros);
      if (!Write(kZeros, chunk)) return false;
      size -= chunk;
    }
    return true;
  }

  // Every table built here is a whole number of sectors long, so table[i + k] stays in range; an
  // empty table writes nothing.
  bool Table(const std::vector<std::uint32_t>& table) {
    std::uint8_t sector[CCompoundFileWriter::kSectorSize];
    for (std::size_t i = 0; i < table.size(); i += kEntriesPerSector) {
      for (std::uint32_t k = 0; k < kEntriesPerSector; ++k) Put32(sector + 4 * k, table[i + k]);
      if (!Write(sector, sizeof sector)) return false;
    }
    return true;
  }
};

bool CCompoundFileWriter::AddStream(const std::u16string& name, std::vector<std::uint8_t> data) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char16_t c : name) {
    if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0) return false;
  }
  for (const Stream& s : Streams) {
    if (NameEqualIgnoringCase(s.Name, name)) return false;
  }
  // The directory's size field is 32 bits, so the size must stay below 0xFFFFFFFF.
  if (static_cast<std::uint64_t>(data.size()) >= 0xFFFFFFFFull) return false;
  // A throw from push_back, such as std::bad_alloc, is caught here, so a failed add returns false
  // and leaves Streams unchanged.
  try {
    Streams.push_back(Stream{name, std::move(data)});
  } catch (...) {
    return false;
  }
  return true;
}

bool CCompoundFileWriter::Emit(Sink* sink) const {
  std::vector<const std::u16string*> names;
  std::vector<std::size_t> sizes;
  for (const Stream& s : Streams) {
    names.push_back(&s.Name);
    sizes.push_back(s.Data.size());
  }
  Layout layout;
  // When the layout is refused, nothing has been written to the sink.
  if (!PlanLayout(sizes, &layout)) return false;
  const std::uint32_t n = static_cast<std::uint32_t>(Streams.size());

  // FAT.
  std::vector<std::uint32_t> fat(std::size_t{layout.FatSectors} * kEntriesPerSector, kFreeSect);
  // The FAT marks its own sectors as FAT and the DIFAT sectors as DIFAT, so readers skip them as
  // data.
  for (std::uint32_t k = 0; k < layout.FatSectors; ++k) fat[k] = kFatSect;
  for (std::uint32_t k = 0; k < layout.DifatSectors; ++k) fat[layout.FatSectors + k] = kDifSect;
  Chain(&fat, layout.DirStart, layout.DirSectors);
  Chain(&fat, layout.MiniFatStart, layout.MiniFatSectors);
  Chain(&fat, layout.MiniStreamStart, layout.MiniStreamSectors);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!layout.InMini[i] && layout.Count[i] > 0) Chain(&fat, layout.Start[i], layout.Count[i]);
  }

  // Mini FAT.
  std::vector<std::uint32_t> miniFat(std::size_t{layout.MiniFatSectors} * kEntriesPerSector, kFreeSect);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (layout.InMini[i]) Chain(&miniFat, layout.Start[i], layout.Count[i]);
  }

  std::uint8_t header[kSectorSize];
  std::vector<std::uint32_t> difat;
  FillHeaderAndDifat(layout, header, &difat);
  const std::vector<std::uint8_t> dir = BuildDirectory(names, sizes, layout);

  // This write order must match the sector numbering PlanLayout assigned, or the chains would
  // point at the wrong data.
  if (!sink->Write(header, sizeof header)) return false;
  if (!sink->Table(fat) || !sink->Table(difat)) return false;
  if (!sink->Write(dir.data(), dir.size())) return false;
  if (!sink->Table(miniFat)) return false;
  std::uint64_t miniBytes = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!layout.InMini[i]) continue;
    const std::vector<std::uint8_t>& data = Streams[i].Data;
    if (!sink->Write(data.data(), data.size())) return false;
    // Pads each mini stream to its mini sectors so the next one starts on its own boundary. A
    // 100-byte stream takes 2 mini sectors and gets 28 zero bytes.
    if (!sink->Zeros(std::size_t{layout.Count[i]} * kMiniSectorSize - data.size())) return false;
    miniBytes += std::uint64_t{layout.Count[i]} * kMiniSectorSize;
  }
  // Pads the mini stream to whole sectors. With 2 mini sectors (128 bytes) in one sector, 384 zero
  // bytes follow.
  if (!sink->Zeros(static_cast<std::size_t>(std::uint64_t{layout.MiniStreamSectors} * kSectorSize - miniBytes))) {
    return false;
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    if (layout.InMini[i] || layout.Count[i] == 0) continue;
    const std::vector<std::uint8_t>& data = Streams[i].Data;
    if (!sink->Write(data.data(), data.size())) return false;
    // A 10,000-byte stream takes 20 sectors (10,240 bytes) and gets 240 zero bytes.
    if (!sink->Zeros(std::size_t{layout.Count[i]} * kSectorSize - data.size())) return false;
  }
  return true;
}

bool CCompoundFileWriter::Build(std::vector<std::uint8_t>* out) const {
  class CVectorSink : public Sink {
   public:
    explicit CVectorSink(std::vector<std::uint8_t>* out) : Out(out) {}
    bool Write(const std::uint8_t* data, std::size_t size) override {
      Out->insert(Out->end(), data, data + size);
      return true;
    }

   private:
    std::vector<std::uint8_t>* Out;
  };

  // Any exception from growing `out` is caught below. On failure `out` is emptied and its memory
  // released.
  out->clear();
  try {
    CVectorSink sink(out);
    if (Emit(&sink)) return true;
  } catch (...) {
  }
  out->clear();
  out->shrink_to_fit();
  return false;
}

bool CCompoundFileWriter::WriteToFile(const std::string& path) const {
  // Sectors are gathered into larger writes; the buffer is the only copy
  // made of the stream data on the way to the file.
  class CFileSink : public Sink {
   public:
    explicit CFileSink(HANDLE file) : File(file) {}
    bool Write(const std::uint8_t* data, std::size_t size) override {
      while (size > 0) {
        // Copies as much as fits and flushes when the buffer fills; the rest stays buffered until
        // the final Flush after Emit.
        const std::size_t chunk = std::min(size, sizeof Buffer - Used);
        std::memcpy(Buffer + Used, data, chunk);
        Used += chunk;
        data += chunk;
        size -= chunk;
        if (Used == sizeof Buffer && !Flush()) return false;
      }
      return true;
    }
    // A short write is carried on, so that a full disk fails with its own
    // error rather than none.
    bool Flush() {
      std::size_t done = 0;
      while (done < Used) {
        DWORD written = 0;
        // Used - done is at most 64 KB, so it fits in a DWORD.
        if (!::WriteFile(File, Buffer + done, static_cast<DWORD>(Used - done), &written, nullptr)) return false;
        // A write that succeeds but moves no bytes would loop forever, so it is reported as a
        // write fault instead.
        if (written == 0) {
          ::SetLastError(ERROR_WRITE_FAULT);
          return false;
        }
        done += written;
      }
      Used = 0;
      return true;
    }

   private:
    HANDLE File;
    std::uint8_t Buffer[64 * 1024];
    std::size_t Used = 0;
  };

  // Share mode 0 and CREATE_ALWAYS open the file exclusively and truncate any existing file.
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  ::SetLastError(ERROR_SUCCESS);
  try {
    // The sink carries the 64 KB buffer and is allocated with new. If that allocation fails, the
    // catch reports ERROR_NOT_ENOUGH_MEMORY.
    std::unique_ptr<CFileSink> sink(new CFileSink(file));
    ok = Emit(sink.get()) && sink->Flush();
  } catch (...) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    ok = false;
  }
  // The first refusal is the reason; closing and deleting keep it. Nothing
  // refused but the layout: more than the format can hold.
  DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  if (!ok && error == ERROR_SUCCESS) error = ERROR_FILE_TOO_LARGE;
  // A failed close overrides the result only when everything before it succeeded; otherwise the
  // earlier error is kept.
  if (!::CloseHandle(file) && ok) {
    ok = false;
    error = ::GetLastError();
  }
  if (!ok) {
    ::DeleteFileA(path.c_str());
    ::SetLastError(error);
  }
  return ok;
}

}  // namespace cfb
}  // namespace kit
