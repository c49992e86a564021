// The Office Art drawings of .xls workbooks, read back record by record.
#include "kit/xls/drawing_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../biff/record_reader.h"
#include "kit/xls/md4.h"
#include "office_art_reader.h"

namespace {

using arttest::ArtRecord;
using arttest::Get16;
using arttest::Get32;
using kit::PictureKind;
using kit::xls::CDrawingWriter;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kMsoDrawingGroup = 0x00EB, kMsoDrawing = 0x00EC, kObj = 0x005D, kContinue = 0x003C;
constexpr std::uint16_t kDgg = 0xF000, kBStore = 0xF001, kDg = 0xF002, kSpgr = 0xF003, kSp = 0xF004, kFdgg = 0xF006,
                        kFbse = 0xF007, kFdg = 0xF008, kFspgr = 0xF009, kFsp = 0xF00A, kFopt = 0xF00B, kAnchor = 0xF010,
                        kClientData = 0xF011;

Bytes Png(std::size_t size, std::uint8_t seed) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (std::size_t i = png.size(); i < size; ++i) png.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return png;
}

Bytes Jpeg(std::uint8_t components) {
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};  // a short APP0
  Bytes frame = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x20, components, 1, 0x11, 0};
  jpeg.insert(jpeg.end(), frame.begin(), frame.end());
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

Bytes Bmp() {
  Bytes bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  Bytes info = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
  bmp.insert(bmp.end(), info.begin(), info.end());
  bmp.resize(54, 0);
  bmp.insert(bmp.end(), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0});  // two pixels, padded row
  return bmp;
}

// A workbook model built by hand.
struct TestBook {
  kit::FontRecord Standard;
  kit::BookRecord Book;
  std::vector<std::unique_ptr<kit::SheetRecord>> Sheets;

  // A standard font of 12 points: rows without a height are 20 px high.
  TestBook() {
    Book.Kind = kit::FileKind::kXls;
    Standard.Size = 12;
    Book.StandardFont = &Standard;
  }

  kit::SheetRecord& AddSheet() {
    Sheets.push_back(std::make_unique<kit::SheetRecord>());
    Book.Sheets.push_back(Sheets.back().get());
    return *Sheets.back();
  }
  int AddPicture(PictureKind kind, const Bytes& bytes) {
    kit::PictureRecord picture;
    picture.Kind = kind;
    picture.Bytes.assign(bytes.begin(), bytes.end());
    picture.Width = 2;
    picture.Height = 1;
    Book.Pictures.push_back(picture);
    return static_cast<int>(Book.Pictures.size() - 1);
  }
  static void Place(kit::SheetRecord* sheet, int picture, std::uint32_t row, std::uint32_t column,
                    std::uint32_t width = 40, std::uint32_t height = 30) {
    kit::PicturePlacement placement;
    placement.Picture = picture;
    placement.Row = row;
    placement.Column = column;
    placement.Width = width;
    placement.Height = height;
    sheet->Pictures.push_back(placement);
  }
};

std::vector<bifftest::Record> Split(const kit::biff::CRecordStream& stream) {
  std::vector<bifftest::Record> records;
  EXPECT_TRUE(bifftest::SplitRecords(stream.Bytes(), &records));
  return records;
}

// The drawing group: one MSODRAWINGGROUP, CONTINUE records after it, and
// nothing else, holding exactly one container.
ArtRecord ReadGroup(const CDrawingWriter& writer, std::vector<bifftest::Record>* recordsOut = nullptr) {
  kit::biff::CRecordStream globals;
  writer.WriteDrawingGroup(&globals);
  EXPECT_FALSE(globals.Failed());
  std::vector<bifftest::Record> records = Split(globals);
  Bytes joined;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Type, i == 0 ? kMsoDrawingGroup : kContinue) << "record " << i;
    joined.insert(joined.end(), records[i].Data.begin(), records[i].Data.end());
  }
  if (recordsOut != nullptr) *recordsOut = records;
  std::vector<ArtRecord> parsed;
  std::string error;
  EXPECT_TRUE(arttest::ParseRecords(joined, &parsed, &error)) << error;
  if (parsed.size() != 1 || parsed[0].Type != kDgg) {
    ADD_FAILURE() << "expected one drawing group container, got " << parsed.size() << " records";
    return ArtRecord();
  }
  return parsed[0];
}

struct SheetDrawing {
  ArtRecord Dg;
  std::vector<Bytes> Objects;  // OBJ data in order
};

// A sheet's drawing: MSODRAWING and OBJ records alternating, the drawing
// records joined holding exactly one container.
SheetDrawing ReadSheet(const CDrawingWriter& writer, std::size_t index) {
  kit::biff::CRecordStream stream;
  writer.WriteSheetDrawing(index, &stream);
  EXPECT_FALSE(stream.Failed());
  SheetDrawing drawing;
  Bytes joined;
  std::vector<bifftest::Record> records = Split(stream);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Type, i % 2 == 0 ? kMsoDrawing : kObj) << "record " << i;
    if (records[i].Type == kMsoDrawing) joined.insert(joined.end(), records[i].Data.begin(), records[i].Data.end());
    if (records[i].Type == kObj) drawing.Objects.push_back(records[i].Data);
  }
  std::vector<ArtRecord> parsed;
  std::string error;
  EXPECT_TRUE(arttest::ParseRecords(joined, &parsed, &error)) << error;
  if (parsed.size() != 1 || parsed[0].Type != kDg) {
    ADD_FAILURE() << "expected one drawing container, got " << parsed.size() << " records";
    return drawing;
  }
  drawing.Dg = parsed[0];
  return drawing;
}

struct Shape {
  std::uint32_t Id = 0, Flags = 0;
  std::uint16_t Kind = 0;
  std::map<std::uint16_t, std::uint32_t> Properties;
  Bytes Anchor;
  bool HasClientData = false;
};

// The picture shapes of a drawing (the group shape left out).
std::vector<Shape> PictureShapes(const ArtRecord& dg) {
  std::vector<Shape> shapes;
  const ArtRecord* group = dg.Find(kSpgr);
  if (group == nullptr) {
    ADD_FAILURE() << "no group";
    return shapes;
  }
  std::vector<const ArtRecord*> containers = group->FindAll(kSp);
  for (std::size_t i = 1; i < containers.size(); ++i) {
    Shape shape;
    const ArtRecord* fsp = containers[i]->Find(kFsp);
    const ArtRecord* fopt = containers[i]->Find(kFopt);
    const ArtRecord* anchor = containers[i]->Find(kAnchor);
    if (fsp == nullptr || fopt == nullptr || anchor == nullptr) {
      ADD_FAILURE() << "shape " << i << " lacks a record";
      return shapes;
    }
    EXPECT_EQ(fsp->Length, 8u);
    shape.Kind = fsp->Instance;
    shape.Id = Get32(fsp->Data, 0);
    shape.Flags = Get32(fsp->Data, 4);
    EXPECT_EQ(fopt->Length, 6u * fopt->Instance);
    for (std::size_t p = 0; p + 6 <= fopt->Data.size(); p += 6)
      shape.Properties[Get16(fopt->Data, p)] = Get32(fopt->Data, p + 2);
    EXPECT_EQ(anchor->Length, 18u);
    shape.Anchor = anchor->Data;
    const ArtRecord* data = containers[i]->Find(kClientData);
    shape.HasClientData = data != nullptr && data->Length == 0 && &containers[i]->Children.back() == data;
    shapes.push_back(shape);
  }
  return shapes;
}

Bytes StoredBlip(const ArtRecord& bse) {
  // After the BSE's 36 fixed bytes: the blip's header, 16-byte digest, tag.
  return Bytes(bse.Data.begin() + 36 + 8 + 17, bse.Data.end());
}

TEST(XlsDrawing, BookWithoutPlacementsWritesNothing) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  book.AddPicture(PictureKind::kPng, Png(40, 1));  // loaded, never placed
  TestBook::Place(&sheet, -1, 0, 0);               // a failed load's id
  TestBook::Place(&sheet, 7, 0, 0);                // no such picture
  CDrawingWriter writer(book.Book);
  EXPECT_FALSE(writer.HasPictures());
  EXPECT_FALSE(writer.Failed());
  kit::biff::CRecordStream globals, stream;
  writer.WriteDrawingGroup(&globals);
  writer.WriteSheetDrawing(0, &stream);
  writer.WriteSheetDrawing(5, &stream);  // no such sheet
  EXPECT_TRUE(globals.Bytes().empty());
  EXPECT_TRUE(stream.Bytes().empty());
}

TEST(XlsDrawing, PngJpegAndBmpGetTheirOwnBlipTypes) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  const Bytes png = Png(100, 3), jpeg = Jpeg(3), cmyk = Jpeg(4), bmp = Bmp();
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kPng, png), 0, 0);
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kJpeg, jpeg), 1, 0);
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kJpeg, cmyk), 2, 0);
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kBmp, bmp), 3, 0);
  CDrawingWriter writer(book.Book);
  ASSERT_TRUE(writer.HasPictures());
  ArtRecord group = ReadGroup(writer);
  const ArtRecord* store = group.Find(kBStore);
  ASSERT_NE(store, nullptr);
  std::vector<const ArtRecord*> entries = store->FindAll(kFbse);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(store->Instance, 4u);

  struct Expected {
    std::uint16_t BlipType, RecordType, Instance;
    Bytes Data;
  } expected[] = {{6, 0xF01E, 0x6E0, png},
                  {5, 0xF01D, 0x46A, jpeg},
                  {5, 0xF01D, 0x6E2, cmyk},
                  {7, 0xF01F, 0x7A8, Bytes(bmp.begin() + 14, bmp.end())}};  // a DIB: no file header
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ArtRecord& bse = *entries[i];
    const Expected& want = expected[i];
    EXPECT_EQ(bse.Version, 2u);
    EXPECT_EQ(bse.Instance, want.BlipType);
    EXPECT_EQ(bse.Data[0], want.BlipType);  // Windows
    EXPECT_EQ(bse.Data[1], want.BlipType);  // Mac
    EXPECT_EQ(Get16(bse.Data, 18), 0xFFu);
    const std::uint32_t blipSize = Get32(bse.Data, 20);
    EXPECT_EQ(blipSize, 8 + 17 + want.Data.size());
    EXPECT_EQ(bse.Length, 36 + blipSize);
    EXPECT_EQ(Get32(bse.Data, 24), 1u);  // references
    EXPECT_EQ(Get32(bse.Data, 28), 0u);  // embedded, not delayed
    EXPECT_EQ(bse.Data[33], 0u);         // no name

    std::vector<ArtRecord> blip;
    std::string error;
    ASSERT_TRUE(arttest::ParseRecords(Bytes(bse.Data.begin() + 36, bse.Data.end()), &blip, &error)) << error;
    ASSERT_EQ(blip.size(), 1u);
    EXPECT_EQ(blip[0].Type, want.RecordType);
    EXPECT_EQ(blip[0].Instance, want.Instance);
    EXPECT_EQ(blip[0].Data[16], 0xFFu);
    EXPECT_EQ(StoredBlip(bse), want.Data);
    const kit::xls::Md4Digest digest = kit::xls::Md4(want.Data.data(), want.Data.size());
    EXPECT_EQ(Bytes(bse.Data.begin() + 2, bse.Data.begin() + 18), Bytes(digest.begin(), digest.end()));
    EXPECT_EQ(Bytes(blip[0].Data.begin(), blip[0].Data.begin() + 16), Bytes(digest.begin(), digest.end()));
  }

  // Each shape names its entry, 1-based, in placement order.
  std::vector<Shape> shapes = PictureShapes(ReadSheet(writer, 0).Dg);
  ASSERT_EQ(shapes.size(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shapes[i].Kind, 75u);  // picture frame
    EXPECT_EQ(shapes[i].Flags, 0x0A00u);
    EXPECT_EQ(shapes[i].Properties[0x4104], i + 1);
    EXPECT_EQ(shapes[i].Properties[0x01FF], 0x00080000u) << "no line around the picture";
    EXPECT_TRUE(shapes[i].HasClientData);
  }
}

TEST(XlsDrawing, EqualPicturesShareOneBlipCountingEveryPlacement) {
  TestBook book;
  kit::SheetRecord& first = book.AddSheet();
  kit::SheetRecord& second = book.AddSheet();
  const int logo = book.AddPicture(PictureKind::kPng, Png(60, 1));
  const int sameBytes = book.AddPicture(PictureKind::kPng, Png(60, 1));  // the same file loaded again
  const int other = book.AddPicture(PictureKind::kPng, Png(60, 2));
  TestBook::Place(&first, logo, 0, 0);
  TestBook::Place(&first, logo, 5, 0);
  TestBook::Place(&second, sameBytes, 0, 0);
  TestBook::Place(&second, other, 3, 3);
  CDrawingWriter writer(book.Book);
  ArtRecord group = ReadGroup(writer);
  std::vector<const ArtRecord*> entries = group.Find(kBStore)->FindAll(kFbse);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Get32(entries[0]->Data, 24), 3u);
  EXPECT_EQ(Get32(entries[1]->Data, 24), 1u);
  EXPECT_EQ(StoredBlip(*entries[1]), Png(60, 2));

  std::vector<Shape> onFirst = PictureShapes(ReadSheet(writer, 0).Dg);
  std::vector<Shape> onSecond = PictureShapes(ReadSheet(writer, 1).Dg);
  ASSERT_EQ(onFirst.size(), 2u);
  ASSERT_EQ(onSecond.size(), 2u);
  EXPECT_EQ(onFirst[0].Properties[0x4104], 1u);
  EXPECT_EQ(onFirst[1].Properties[0x4104], 1u);
  EXPECT_EQ(onSecond[0].Properties[0x4104], 1u);
  EXPECT_EQ(onSecond[1].Properties[0x4104], 2u);
}

TEST(XlsDrawing, ShapeIdsLieInTheClustersOfTheirDrawing) {
  TestBook book;
  kit::SheetRecord& first = book.AddSheet();
  book.AddSheet();  // no pictures: no drawing
  kit::SheetRecord& third = book.AddSheet();
  kit::SheetRecord& fourth = book.AddSheet();
  const int picture = book.AddPicture(PictureKind::kPng, Png(30, 9));
  TestBook::Place(&first, picture, 0, 0);
  TestBook::Place(&first, picture, 2, 0);
  for (std::uint32_t i = 0; i < 1100; ++i) TestBook::Place(&third, picture, i, 1);  // 1,101 shapes: two clusters
  TestBook::Place(&fourth, picture, 0, 0);
  CDrawingWriter writer(book.Book);
  ArtRecord group = ReadGroup(writer);
  const ArtRecord* fdgg = group.Find(kFdgg);
  ASSERT_NE(fdgg, nullptr);
  const Bytes& d = fdgg->Data;
  const std::uint32_t clusterCount = Get32(d, 4) - 1;
  ASSERT_EQ(fdgg->Length, 16 + 8 * clusterCount);
  EXPECT_EQ(Get32(d, 8), 3u + 1101u + 2u);  // shapes saved
  EXPECT_EQ(Get32(d, 12), 3u);              // drawings saved
  std::vector<std::pair<std::uint32_t, std::uint32_t>> clusters;
  for (std::uint32_t i = 0; i < clusterCount; ++i) clusters.emplace_back(Get32(d, 16 + 8 * i), Get32(d, 20 + 8 * i));
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{1, 3}, {2, 1024}, {2, 77}, {3, 2}};
  EXPECT_EQ(clusters, expected);

  std::uint32_t largest = 0;
  std::set<std::uint32_t> seen;
  const std::size_t sheets[] = {0, 2, 3};
  for (std::uint32_t drawingId = 1; drawingId <= 3; ++drawingId) {
    SCOPED_TRACE(drawingId);
    SheetDrawing drawing = ReadSheet(writer, sheets[drawingId - 1]);
    const ArtRecord* fdg = drawing.Dg.Find(kFdg);
    ASSERT_NE(fdg, nullptr);
    EXPECT_EQ(fdg->Instance, drawingId);
    const ArtRecord& groupShape = drawing.Dg.Find(kSpgr)->Children.at(0);
    ASSERT_NE(groupShape.Find(kFspgr), nullptr);
    const ArtRecord* groupFsp = groupShape.Find(kFsp);
    EXPECT_EQ(Get32(groupFsp->Data, 4), 0x5u);  // group, patriarch
    std::vector<std::uint32_t> ids = {Get32(groupFsp->Data, 0)};
    for (const Shape& shape : PictureShapes(drawing.Dg)) ids.push_back(shape.Id);
    EXPECT_EQ(Get32(fdg->Data, 0), ids.size());
    EXPECT_EQ(Get32(fdg->Data, 4), ids.back());
    for (std::uint32_t id : ids) {
      EXPECT_TRUE(seen.insert(id).second) << "shape id " << id << " used twice";
      // Cluster n (from 0) holds ids (n + 1) * 1024 onwards.
      const std::uint32_t cluster = id / 1024 - 1;
      ASSERT_LT(cluster, clusters.size()) << id;
      EXPECT_EQ(clusters[cluster].first, drawingId) << id;
      EXPECT_LT(id % 1024, clusters[cluster].second) << id;
      largest = std::max(largest, id);
    }
  }
  EXPECT_EQ(Get32(d, 0), largest + 1);  // the next free shape id
}

TEST(XlsDrawing, EachShapeClosesADrawingRecordFollowedByItsPictureObject) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  const int picture = book.AddPicture(PictureKind::kPng, Png(30, 9));
  for (std::uint32_t i = 0; i < 3; ++i) TestBook::Place(&sheet, picture, i, 0);
  CDrawingWriter writer(book.Book);
  SheetDrawing drawing = ReadSheet(writer, 0);
  ASSERT_EQ(drawing.Objects.size(), 3u);
  for (std::uint16_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Bytes& obj = drawing.Objects[i];
    ASSERT_EQ(obj.size(), 22u + 6 + 6 + 4);
    EXPECT_EQ(Get16(obj, 0), 0x15u);  // common object data
    EXPECT_EQ(Get16(obj, 2), 0x12u);
    EXPECT_EQ(Get16(obj, 4), 0x08u);   // a picture
    EXPECT_EQ(Get16(obj, 6), i + 1u);  // its id in the sheet
    EXPECT_EQ(Get16(obj, 22), 0x07u);  // clipboard format
    EXPECT_EQ(Get16(obj, 26), 0x09u);  // a bitmap
    EXPECT_EQ(Get16(obj, 28), 0x08u);  // picture flags
    EXPECT_EQ(Get32(obj, 34), 0u);     // the end
  }
}

TEST(XlsDrawing, LargeDrawingGroupContinuesInContinueRecords) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  const Bytes png = Png(20000, 5);
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kPng, png), 0, 0);
  CDrawingWriter writer(book.Book);
  std::vector<bifftest::Record> records;
  ArtRecord group = ReadGroup(writer, &records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Data.size(), 8224u);
  EXPECT_EQ(records[1].Data.size(), 8224u);
  EXPECT_EQ(StoredBlip(*group.Find(kBStore)->FindAll(kFbse).at(0)), png);
}

TEST(XlsDrawing, PicturesThatCannotBeStoredAreLeftOut) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0, 0, 0};  // no image in it
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kGif, gif), 0, 0);
  const Bytes bmp = Bmp();
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kBmp, Bytes(bmp.begin(), bmp.begin() + 30)), 0, 0);
  const int png = book.AddPicture(PictureKind::kPng, Png(30, 1));
  TestBook::Place(&sheet, png, 4, 4);
  CDrawingWriter writer(book.Book);
  EXPECT_EQ(ReadGroup(writer).Find(kBStore)->FindAll(kFbse).size(), 1u);
  std::vector<Shape> shapes = PictureShapes(ReadSheet(writer, 0).Dg);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(Get16(shapes[0].Anchor, 2), 4u);
}

TEST(XlsDrawing, GifPicturesAreStoredAsPng) {
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  const Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                     0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                     0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kGif, gif), 0, 0);
  TestBook::Place(&sheet, book.AddPicture(PictureKind::kGif, gif), 1, 0);  // loaded twice: stored once
  CDrawingWriter writer(book.Book);
  const ArtRecord group = ReadGroup(writer);
  ASSERT_NE(group.Find(kBStore), nullptr);
  std::vector<const ArtRecord*> entries = group.Find(kBStore)->FindAll(kFbse);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->Instance, 6u);
  EXPECT_EQ(Get32(entries[0]->Data, 24), 2u);
  const Bytes stored = StoredBlip(*entries[0]);
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(stored.size(), signature.size());
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 8), signature);
  EXPECT_EQ(PictureShapes(ReadSheet(writer, 0).Dg).size(), 2u);
}

// Anchors: top-left cell, offset in 1/1024 of its width, row, offset in
// 1/256 of its height; the same for the bottom-right corner.
struct AnchorCase {
  const char* Name;
  std::map<std::uint32_t, double> Widths;   // characters
  kit::CRowHeights Heights;                // points
  std::uint32_t Row, Column, OffsetX, OffsetY, Width, Height;
  int Position;
  std::uint16_t Expected[9];  // flags, colL, dxL, rwT, dyT, colR, dxR, rwB, dyB
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.Name; }

class XlsDrawingAnchor : public testing::TestWithParam<AnchorCase> {};

TEST_P(XlsDrawingAnchor, LandsOnTheCellsThePixelsCover) {
  const AnchorCase& c = GetParam();
  TestBook book;
  kit::SheetRecord& sheet = book.AddSheet();
  sheet.ColumnWidths = c.Widths;
  sheet.RowHeights = c.Heights;
  kit::PicturePlacement placement;
  placement.Picture = book.AddPicture(PictureKind::kPng, Png(30, 1));
  placement.Row = c.Row, placement.Column = c.Column;
  placement.OffsetX = c.OffsetX, placement.OffsetY = c.OffsetY;
  placement.Width = c.Width, placement.Height = c.Height;
  placement.Position = c.Position;
  sheet.Pictures.push_back(placement);
  CDrawingWriter writer(book.Book);
  std::vector<Shape> shapes = PictureShapes(ReadSheet(writer, 0).Dg);
  ASSERT_EQ(shapes.size(), 1u);
  std::vector<std::uint16_t> anchor;
  for (int i = 0; i < 9; ++i) anchor.push_back(Get16(shapes[0].Anchor, 2 * i));
  EXPECT_EQ(anchor, std::vector<std::uint16_t>(c.Expected, c.Expected + 9));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XlsDrawingAnchor,
    testing::Values(
        // Default cells: 64 x 20 pixels. 10 px = 160/1024, 5 px = 64/256;
        // the far corner 110 px right (46 px into column 2), 55 px down
        // (15 px into row 4).
        AnchorCase{"DefaultCells", {}, {}, 2, 1, 10, 5, 100, 50, 0, {0, 1, 160, 2, 64, 2, 736, 4, 192}},
        // Column 1 of 10 characters is 75 px, row 2 of 30 points 40 px: the
        // bottom edge falls exactly on the top of row 4.
        AnchorCase{
            "SetWidthAndHeight", {{1, 10.0}}, {{2, 30.0}}, 2, 1, 30, 10, 100, 50, 0, {0, 1, 410, 2, 64, 2, 880, 4, 0}},
        // Offsets beyond the first cell move the corner on: 100 px into a
        // 64 px column is 36 px into the next; 45 px down is 5 px into row 2.
        AnchorCase{"OffsetsLargerThanTheCell", {}, {}, 0, 0, 100, 45, 10, 10, 0, {0, 1, 576, 2, 64, 1, 736, 2, 192}},
        // Half a character is 6 px; 16.5 points are 22 px.
        AnchorCase{"NarrowColumnAndFractionalHeight",
                   {{0, 0.5}},
                   {{0, 16.5}},
                   0,
                   0,
                   3,
                   11,
                   6,
                   22,
                   0,
                   {0, 0, 512, 0, 128, 1, 48, 1, 141}},
        // A column of no width is stepped over.
        AnchorCase{"HiddenColumnStepped", {{1, 0.0}}, {}, 0, 0, 0, 0, 70, 20, 0, {0, 0, 0, 0, 0, 2, 96, 1, 0}},
        AnchorCase{"MovesWithoutSizing", {}, {}, 0, 0, 0, 0, 64, 20, 1, {2, 0, 0, 0, 0, 1, 0, 1, 0}},
        AnchorCase{"Absolute", {}, {}, 0, 0, 0, 0, 64, 20, 2, {3, 0, 0, 0, 0, 1, 0, 1, 0}},
        // Past the last column and row: the far corner ends at their far edge.
        AnchorCase{"BeyondTheSheet",
                   {},
                   {},
                   65534,
                   254,
                   32,
                   10,
                   1000,
                   1000,
                   0,
                   {0, 254, 512, 65534, 128, 255, 1023, 65535, 255}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.Name); });

struct Md4Case {
  const char* Name;
  const char* Text;
  const char* Hex;
};

void PrintTo(const Md4Case& c, std::ostream* os) { *os << c.Name; }

class XlsDrawingMd4 : public testing::TestWithParam<Md4Case> {};

TEST_P(XlsDrawingMd4, MatchesTheReferenceDigests) {
  const std::string text = GetParam().Text;
  const kit::xls::Md4Digest digest = kit::xls::Md4(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::string hex;
  for (std::uint8_t b : digest) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  EXPECT_EQ(hex, GetParam().Hex);
}

// RFC 1320's test suite, from no block to two blocks of padding.
INSTANTIATE_TEST_SUITE_P(
    Rfc1320, XlsDrawingMd4,
    testing::Values(Md4Case{"Empty", "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
                    Md4Case{"Abc", "abc", "a448017aaf21d8525fc10ae87aa6729d"},
                    Md4Case{"MessageDigest", "message digest", "d9130a8164549fe818874806e1c7014b"},
                    Md4Case{"Alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                            "043f8582f241db351ce627e153e7f0e4"},
                    Md4Case{"EightyDigits",
                            "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                            "e33b4ddc9c38f2199c3e7b164fcc0536"}),
    [](const testing::TestParamInfo<Md4Case>& info) { return std::string(info.param.Name); });

}  // namespace
