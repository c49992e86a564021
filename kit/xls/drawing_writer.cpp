#include "kit/xls/drawing_writer.h"

#include <cstring>
#include <utility>

#include "kit/default_row_height.h"
#include "kit/xls/gif_to_png.h"
#include "kit/xls/md4.h"
#include "kit/xls/office_art_records.h"
#include "kit/xls/record_types.h"
#include "kit/xls/sheet_anchor.h"

namespace kit {
namespace xls {

namespace {

constexpr int kNoBlip = -1;
constexpr int kUnseen = -2;

// The format's ranges: drawing ids up to 0xFFE, OBJ ids are 16 bits, the
// blip store counts its entries in 12 bits, shape ids stay below
// 0x03FFD7FF and every length is 32 bits.
constexpr std::uint32_t kMaxDrawingId = 0xFFE;
constexpr std::size_t kMaxObjects = 0xFFFF;
constexpr std::size_t kMaxBlips = 0xFFF;
constexpr std::uint64_t kShapeIdLimit = 0x03FFD7FF;
constexpr std::uint64_t kMaxBlipBytes = 0xFFFFFFFFu - 0x100000u;  // room for the cluster table and the rest

constexpr std::uint32_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;

// Sizes with headers: the group shape (FSPGR and FSP) and a picture shape
// (FSP, three properties, anchor, client data).
constexpr std::uint32_t kPictureProperties = 3;
constexpr std::uint32_t kGroupShapeSize = kHeaderSize + (kHeaderSize + 16) + (kHeaderSize + 8);
constexpr std::uint32_t kPictureShapeSize =
    kHeaderSize + (kHeaderSize + 8) + (kHeaderSize + 6 * kPictureProperties) + (kHeaderSize + 18) + kHeaderSize;

// Shape defaults of the drawing group, as Excel writes them: text fits the
// shape, fill and line colours from the system palette, and the colours
// offered first in the drawing menus.
constexpr std::uint16_t kGroupOptionIds[3] = {0x00BF, 0x0181, 0x01C0};
constexpr std::uint32_t kGroupOptionValues[3] = {0x00080008, 0x08000041, 0x08000040};
constexpr std::uint32_t kSplitMenuColorValues[4] = {0x0800000D, 0x0800000C, 0x08000017, 0x100000F7};

// Whether a JPEG's frame has four components (CMYK), which the blip
// records under an instance of its own.
bool JpegIsCmyk(const std::vector<unsigned char>& bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    unsigned marker = (unsigned(bytes[at]) << 8) | bytes[at + 1];
    unsigned length = (unsigned(bytes[at + 2]) << 8) | bytes[at + 3];
    if ((marker & 0xFF00) != 0xFF00 || length < 2) return false;
    bool frame = (marker & 0xFFF0) == 0xFFC0 && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
    if (frame) return at + 9 < bytes.size() && bytes[at + 9] == 4;
    if (marker == 0xFFDA) return false;
    at += 2 + length;
  }
  return false;
}

}  // namespace

CDrawingWriter::CDrawingWriter(const BookRecord& book) : Book(book) {
  try {
    Plan();
  } catch (...) {
    Failure = true;
    Blips.clear();
    Drawings.clear();
    PictureBlips.clear();
  }
}

bool CDrawingWriter::HasPictures() const {
  if (Failure) return false;
  for (const Drawing& drawing : Drawings)
    if (drawing.Id != 0) return true;
  return false;
}

void CDrawingWriter::Plan() {
  PictureBlips.assign(Book.Pictures.size(), kUnseen);
  Drawings.resize(Book.Sheets.size());
  std::uint32_t nextId = 1;
  std::uint64_t clustersUsed = 0;
  for (std::size_t s = 0; s < Book.Sheets.size() && nextId <= kMaxDrawingId; ++s) {
    const SheetRecord* sheet = Book.Sheets[s];
    if (sheet == nullptr) continue;
    Drawing& drawing = Drawings[s];
    const std::uint64_t firstShape = (clustersUsed + 1) * kShapesPerCluster;
    for (std::size_t p = 0; p < sheet->Pictures.size(); ++p) {
      if (drawing.Placements.size() >= kMaxObjects) break;
      // The shape after this one's id is the largest id plus one.
      if (firstShape + drawing.Placements.size() + 2 >= kShapeIdLimit) break;
      const int picture = sheet->Pictures[p].Picture;
      if (picture < 0 || static_cast<std::size_t>(picture) >= Book.Pictures.size()) continue;
      const int blip = BlipOf(static_cast<std::size_t>(picture));
      if (blip == kNoBlip) continue;
      ++Blips[static_cast<std::size_t>(blip)].References;
      drawing.Placements.push_back(p);
    }
    if (drawing.Placements.empty()) continue;
    drawing.Id = nextId++;
    drawing.FirstShape = static_cast<std::uint32_t>(firstShape);
    const std::uint64_t shapes = drawing.Placements.size() + 1;
    clustersUsed += (shapes + kShapesPerCluster - 1) / kShapesPerCluster;
  }
}

int CDrawingWriter::BlipOf(std::size_t picture) {
  int& slot = PictureBlips[picture];
  if (slot != kUnseen) return slot;
  slot = kNoBlip;
  const PictureRecord& record = Book.Pictures[picture];
  Blip blip;
  blip.Picture = picture;
  switch (record.Kind) {
    case PictureKind::kPng:
      blip.Type = kBlipTypePng, blip.Instance = kBlipInstancePng, blip.RecordType = kBlipPng;
      break;
    case PictureKind::kJpeg:
      blip.Type = kBlipTypeJpeg, blip.RecordType = kBlipJpeg;
      blip.Instance = JpegIsCmyk(record.Bytes) ? kBlipInstanceJpegCmyk : kBlipInstanceJpegRgb;
      break;
    case PictureKind::kBmp:
      if (record.Bytes.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize) return slot;
      blip.Type = kBlipTypeDib, blip.Instance = kBlipInstanceDib, blip.RecordType = kBlipDib;
      break;
    case PictureKind::kGif: {
      std::vector<std::uint8_t> png;
      if (!ConvertGifToPng(record.Bytes.data(), record.Bytes.size(), &png)) return slot;
      ConvertedPictures.push_back(std::move(png));
      blip.Converted = static_cast<int>(ConvertedPictures.size() - 1);
      blip.Type = kBlipTypePng, blip.Instance = kBlipInstancePng, blip.RecordType = kBlipPng;
      break;
    }
    default:
      return slot;  // no blip type for it
  }
  std::size_t size = 0;
  const std::uint8_t* data = BlipData(blip, &size);
  if (size == 0) return slot;

  const Md4Digest digest = Md4(data, size);
  std::memcpy(blip.Digest, digest.data(), sizeof blip.Digest);
  for (std::size_t i = 0; i < Blips.size(); ++i) {
    const Blip& other = Blips[i];
    if (other.Type != blip.Type || std::memcmp(other.Digest, blip.Digest, sizeof blip.Digest) != 0) continue;
    std::size_t otherSize = 0;
    const std::uint8_t* otherData = BlipData(other, &otherSize);
    if (otherSize == size && std::memcmp(otherData, data, size) == 0) {
      if (blip.Converted >= 0) ConvertedPictures.pop_back();
      return slot = static_cast<int>(i);
    }
  }

  const std::uint64_t bytes = kHeaderSize + kFbseFixedSize + BlipRecordSize(blip);
  if (Blips.size() >= kMaxBlips || BlipBytes + bytes > kMaxBlipBytes) {
    if (blip.Converted >= 0) ConvertedPictures.pop_back();
    return slot;
  }
  Blips.push_back(blip);
  BlipBytes += bytes;
  return slot = static_cast<int>(Blips.size() - 1);
}

const std::uint8_t* CDrawingWriter::BlipData(const Blip& blip, std::size_t* size) const {
  if (blip.Converted >= 0) {
    const std::vector<std::uint8_t>& png = ConvertedPictures[static_cast<std::size_t>(blip.Converted)];
    *size = png.size();
    return png.data();
  }
  const std::vector<unsigned char>& bytes = Book.Pictures[blip.Picture].Bytes;
  // A DIB is the bitmap file without its file header.
  const std::size_t skip = blip.Type == kBlipTypeDib ? kBmpFileHeaderSize : 0;
  *size = bytes.size() > skip ? bytes.size() - skip : 0;
  return bytes.data() + skip;
}

std::uint32_t CDrawingWriter::BlipRecordSize(const Blip& blip) const {
  std::size_t size = 0;
  BlipData(blip, &size);
  return static_cast<std::uint32_t>(kHeaderSize + kBlipFixedSize + size);
}

void CDrawingWriter::WriteDrawingGroup(biff::CRecordStream* globals) const {
  if (globals == nullptr || !HasPictures()) return;
  // The shape-id clusters: each drawing's shapes fill consecutive clusters
  // of 1,024 ids.
  std::uint32_t drawings = 0, clusters = 0, shapesSaved = 0, shapeIdMax = 0;
  for (const Drawing& drawing : Drawings) {
    if (drawing.Id == 0) continue;
    const std::uint32_t shapes = static_cast<std::uint32_t>(drawing.Placements.size() + 1);
    ++drawings;
    clusters += (shapes + kShapesPerCluster - 1) / kShapesPerCluster;
    shapesSaved += shapes;
    shapeIdMax = drawing.FirstShape + shapes;
  }

  const std::uint32_t fdggSize = 16 + 8 * clusters;
  const std::uint32_t blipStoreSize = static_cast<std::uint32_t>(BlipBytes);
  const std::uint32_t optionsSize = 6 * 3;
  const std::uint32_t splitColorsSize = 4 * 4;
  const std::uint32_t groupSize = (kHeaderSize + fdggSize) + (kHeaderSize + blipStoreSize) +
                                  (kHeaderSize + optionsSize) + (kHeaderSize + splitColorsSize);

  biff::CRecordData data;
  WriteOfficeArtHeader(&data, kContainerVersion, 0, kDggContainer, groupSize);
  WriteOfficeArtHeader(&data, 0, 0, kFdgg, fdggSize);
  data.U32(shapeIdMax).U32(clusters + 1).U32(shapesSaved).U32(drawings);
  for (const Drawing& drawing : Drawings) {
    if (drawing.Id == 0) continue;
    for (std::uint32_t left = static_cast<std::uint32_t>(drawing.Placements.size() + 1); left > 0;) {
      const std::uint32_t used = left < kShapesPerCluster ? left : kShapesPerCluster;
      data.U32(drawing.Id).U32(used);
      left -= used;
    }
  }

  WriteOfficeArtHeader(&data, kContainerVersion, static_cast<std::uint16_t>(Blips.size()), kBStoreContainer,
                       blipStoreSize);
  for (const Blip& blip : Blips) {
    std::size_t size = 0;
    const std::uint8_t* bytes = BlipData(blip, &size);
    const std::uint32_t recordSize = BlipRecordSize(blip);
    WriteOfficeArtHeader(&data, 2, blip.Type, kFbse, kFbseFixedSize + recordSize);
    data.U8(static_cast<std::uint8_t>(blip.Type)).U8(static_cast<std::uint8_t>(blip.Type));  // Windows, Mac
    data.Bytes(blip.Digest, sizeof blip.Digest).U16(0x00FF).U32(recordSize).U32(blip.References);
    data.U32(0);                   // not in a delay stream: embedded below
    data.U8(0).U8(0).U8(0).U8(0);  // no name
    WriteOfficeArtHeader(&data, 0, blip.Instance, blip.RecordType, kBlipFixedSize + static_cast<std::uint32_t>(size));
    data.Bytes(blip.Digest, sizeof blip.Digest).U8(0xFF).Bytes(bytes, size);
  }

  WriteOfficeArtHeader(&data, 3, 3, kFopt, optionsSize);
  for (int i = 0; i < 3; ++i) data.U16(kGroupOptionIds[i]).U32(kGroupOptionValues[i]);
  WriteOfficeArtHeader(&data, 0, 4, kSplitMenuColors, splitColorsSize);
  for (std::uint32_t color : kSplitMenuColorValues) data.U32(color);

  globals->Write(kMsoDrawingGroup, data);
}

void CDrawingWriter::WriteSheetDrawing(std::size_t sheetIndex, biff::CRecordStream* sheet) const {
  if (sheet == nullptr || Failure || sheetIndex >= Drawings.size() || Drawings[sheetIndex].Id == 0) return;
  const Drawing& drawing = Drawings[sheetIndex];
  const SheetRecord& record = *Book.Sheets[sheetIndex];
  const std::uint32_t defaultRowPixels = DefaultRowPixels(Book.StandardFont ? Book.StandardFont->Size : 11);
  const std::uint32_t pictures = static_cast<std::uint32_t>(drawing.Placements.size());
  const std::uint32_t groupSize = kGroupShapeSize + pictures * kPictureShapeSize;
  const std::uint32_t drawingSize = (kHeaderSize + 8) + (kHeaderSize + groupSize);

  biff::CRecordData data, object;
  for (std::uint32_t k = 0; k < pictures; ++k) {
    data.Clear();
    if (k == 0) {
      WriteOfficeArtHeader(&data, kContainerVersion, 0, kDgContainer, drawingSize);
      WriteOfficeArtHeader(&data, 0, static_cast<std::uint16_t>(drawing.Id), kFdg, 8);
      data.U32(pictures + 1).U32(drawing.FirstShape + pictures);
      WriteOfficeArtHeader(&data, kContainerVersion, 0, kSpgrContainer, groupSize);
      WriteOfficeArtHeader(&data, kContainerVersion, 0, kSpContainer, kGroupShapeSize - kHeaderSize);
      WriteOfficeArtHeader(&data, 1, 0, kFspgr, 16);
      data.Zeros(16);
      WriteOfficeArtHeader(&data, 2, kShapeTypeGroup, kFsp, 8);
      data.U32(drawing.FirstShape).U32(kShapeGroup | kShapePatriarch);
    }
    const PicturePlacement& placement = record.Pictures[drawing.Placements[k]];
    const int blip = PictureBlips[static_cast<std::size_t>(placement.Picture)];
    WriteOfficeArtHeader(&data, kContainerVersion, 0, kSpContainer, kPictureShapeSize - kHeaderSize);
    WriteOfficeArtHeader(&data, 2, kShapeTypePictureFrame, kFsp, 8);
    data.U32(drawing.FirstShape + k + 1).U32(kShapeHaveAnchor | kShapeHaveSpt);
    // The picture, with neither fill behind it nor a line around it.
    WriteOfficeArtHeader(&data, 3, kPictureProperties, kFopt, 6 * kPictureProperties);
    data.U16(kPropertyPib).U32(static_cast<std::uint32_t>(blip + 1));
    data.U16(kPropertyFillBooleans).U32(0x00100000);
    data.U16(kPropertyLineBooleans).U32(0x00080000);
    const SheetAnchor anchor = AnchorPlacement(record, placement, defaultRowPixels);
    WriteOfficeArtHeader(&data, 0, 0, kClientAnchor, 18);
    data.U16(anchor.Flags).U16(anchor.ColumnLeft).U16(anchor.OffsetLeft).U16(anchor.RowTop).U16(anchor.OffsetTop);
    data.U16(anchor.ColumnRight).U16(anchor.OffsetRight).U16(anchor.RowBottom).U16(anchor.OffsetBottom);
    WriteOfficeArtHeader(&data, 0, 0, kClientData, 0);
    sheet->Write(kMsoDrawing, data);

    // The picture object: common data (locked, printed), clipboard format
    // bitmap, picture flags, end.
    object.Clear();
    object.U16(0x0015).U16(0x0012).U16(0x0008).U16(static_cast<std::uint16_t>(k + 1)).U16(0x0011).Zeros(12);
    object.U16(0x0007).U16(0x0002).U16(0x0009);
    object.U16(0x0008).U16(0x0002).U16(0x0000);
    object.U16(0x0000).U16(0x0000);
    sheet->Write(kObj, object);
  }
}

}  // namespace xls
}  // namespace kit
