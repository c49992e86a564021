// Writes hand-assembled BIFF8 workbooks with the building blocks, inside the
// compound-file container, for check_with_xlrd.py to read back: sample.xls
// with long and non-ASCII texts, and tiny.xls whose Workbook stream is short
// enough for the mini stream. The texts are GBK bytes, so the program must
// run under code page 936.
// Usage: biff_sample_workbook <output directory>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "biff/palette.h"
#include "biff/record_stream.h"
#include "biff/shared_string_table.h"
#include "biff/unicode_string.h"
#include "cfb/compound_file_writer.h"
#include "kit/text_codec.h"

namespace {

using namespace kit::biff;

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kDate1904 = 0x0022,
                        kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085,
                        kDimensions = 0x0200, kLabelSst = 0x00FD, kNumber = 0x0203, kWindow2 = 0x023E;

void WriteBof(CRecordStream* s, std::uint16_t kind) {
  CRecordData d;
  d.U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
  s->Write(kBof, d);
}

void WriteFont(CRecordStream* s, std::uint16_t twips, std::uint16_t flags, std::uint16_t color, std::uint16_t weight,
               std::uint8_t underline, const std::u16string& name) {
  CRecordData d;
  d.U16(twips).U16(flags).U16(color).U16(weight).U16(0).U8(underline).U8(0).U8(0).U8(0);
  AppendShortXLUnicodeString(&d, name);
  s->Write(kFont, d);
}

struct XfSpec {
  std::uint16_t Font = 0;
  std::uint16_t Format = 0;
  bool Style = false;
  std::uint8_t Alignment = 0x20;  // general, bottom
  std::uint8_t BorderStyle = 0;   // the same on all four sides
  std::uint8_t BorderColor = 0;
  std::uint8_t Fill = 0;  // 1: solid
  std::uint8_t FillColor = 0x40;
};

void WriteXf(CRecordStream* s, const XfSpec& x) {
  const std::uint32_t b = x.BorderStyle;
  const std::uint32_t c = x.BorderColor;
  CRecordData d;
  d.U16(x.Font).U16(x.Format).U16(x.Style ? 0xFFF5 : 0x0001).U8(x.Alignment).U8(0).U8(0).U8(x.Style ? 0 : 0xFC);
  d.U32(b | (b << 4) | (b << 8) | (b << 12) | (c << 16) | (c << 23));
  d.U32(c | (c << 7) | (std::uint32_t{x.Fill} << 26));
  d.U16(static_cast<std::uint16_t>(x.FillColor | (0x41 << 7)));
  s->Write(kXf, d);
}

void WriteLabel(CRecordStream* s, std::uint16_t row, std::uint16_t col, std::uint16_t xf, std::uint32_t isst) {
  CRecordData d;
  d.U16(row).U16(col).U16(xf).U32(isst);
  s->Write(kLabelSst, d);
}

void WriteNumber(CRecordStream* s, std::uint16_t row, std::uint16_t col, std::uint16_t xf, double value) {
  CRecordData d;
  d.U16(row).U16(col).U16(xf).F64(value);
  s->Write(kNumber, d);
}

// The Workbook stream; `full` adds the long texts and the other cells.
std::vector<std::uint8_t> BuildWorkbook(bool full) {
  const std::u16string songti = kit::AnsiToUtf16("\xCB\xCE\xCC\xE5");  // "宋体"
  const std::u16string check = kit::AnsiToUtf16("\xA1\xCC");           // "√"
  std::string chinese;                                                 // "中文" repeated
  for (int i = 0; i < 2500; ++i) chinese += "\xD6\xD0\xCE\xC4";
  const std::u16string longAscii = kit::AnsiToUtf16(std::string(10000, 'L'));
  const std::u16string longMixed = kit::AnsiToUtf16(std::string(5000, 'm') + chinese);

  CPalette palette;
  const int fontColor = palette.IndexOf(0x12, 0x34, 0x56);
  const int borderColor = palette.IndexOf(0xFF, 0x00, 0x00);  // default red
  const int fillColor = palette.IndexOf(0xAB, 0xCD, 0xEF);

  CSharedStringTable sst;
  CRecordStream s;
  WriteBof(&s, 0x0005);
  CRecordData codePage;
  s.Write(kCodePage, codePage.U16(1200));
  CRecordData window1;
  s.Write(kWindow1, window1.U16(0).U16(0).U16(0x3000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258));
  CRecordData date1904;
  s.Write(kDate1904, date1904.U16(0));
  if (palette.IsCustom()) palette.WriteRecord(&s);
  for (int i = 0; i < 4; ++i) WriteFont(&s, 220, 0, 0x7FFF, 400, 0, songti);
  // Font index 4 does not exist: this record is font 5.
  WriteFont(&s, 280, 0x0002, static_cast<std::uint16_t>(fontColor), 700, 1, u"Arial");
  CRecordData format;
  AppendXLUnicodeString(&format.U16(164), u"0.000");
  s.Write(kFormat, format);
  XfSpec style;
  style.Style = true;
  for (int i = 0; i < 15; ++i) WriteXf(&s, style);
  WriteXf(&s, XfSpec());  // 15: the default cell format
  XfSpec rich;
  rich.Font = 5;
  rich.Format = 164;
  rich.Alignment = 0x02 | 0x08 | 0x10;  // centred, wrapped, vertically centred
  rich.BorderStyle = 1;
  rich.BorderColor = static_cast<std::uint8_t>(borderColor);
  rich.Fill = 1;
  rich.FillColor = static_cast<std::uint8_t>(fillColor);
  WriteXf(&s, rich);  // 16
  CRecordData styleRecord;
  s.Write(kStyle, styleRecord.U16(0x8000).U8(0).U8(0xFF));
  CRecordData boundSheet;
  boundSheet.U32(0).U8(0).U8(0);
  AppendShortXLUnicodeString(&boundSheet, kit::AnsiToUtf16("\xCA\xFD\xBE\xDD"));  // "数据"
  const std::size_t sheetPositionAt = s.Position() + 4;
  s.Write(kBoundSheet, boundSheet);

  const std::uint32_t hello = sst.Add(u"Hello");
  const std::uint32_t ascii = full ? sst.Add(longAscii) : 0;
  const std::uint32_t mixed = full ? sst.Add(longMixed) : 0;
  const std::uint32_t face = full ? sst.Add(songti + check) : 0;
  const std::uint32_t empty = full ? sst.Add(u"") : 0;
  if (full) sst.Add(u"Hello");
  sst.Write(&s);
  s.Write(kEof, nullptr, 0);

  s.Patch32(sheetPositionAt, static_cast<std::uint32_t>(s.Position()));
  WriteBof(&s, 0x0010);
  CRecordData dimensions;
  s.Write(kDimensions, dimensions.U32(0).U32(full ? 4 : 1).U16(0).U16(full ? 3 : 2).U16(0));
  WriteLabel(&s, 0, 0, 15, hello);
  if (full) {
    WriteLabel(&s, 0, 1, 15, ascii);
    WriteLabel(&s, 0, 2, 15, mixed);
    WriteLabel(&s, 1, 0, 16, face);
    WriteNumber(&s, 1, 1, 15, 3.25);
    WriteNumber(&s, 1, 2, 16, -1e10);
    WriteLabel(&s, 2, 0, 15, empty);
    WriteNumber(&s, 2, 1, 16, 45322);
    WriteLabel(&s, 3, 0, 15, hello);
  } else {
    WriteNumber(&s, 0, 1, 16, 3.25);
  }
  CRecordData window2;
  s.Write(kWindow2, window2.U16(0x06B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U16(0).U16(0));
  s.Write(kEof, nullptr, 0);
  if (s.Failed()) return std::vector<std::uint8_t>();
  return s.TakeBytes();
}

bool SaveWorkbook(const std::string& path, std::vector<std::uint8_t> workbook) {
  kit::cfb::CCompoundFileWriter file;
  if (!workbook.empty() && file.AddStream(u"Workbook", std::move(workbook)) && file.WriteToFile(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (GetACP() != 936) {
    std::fprintf(stderr, "needs code page 936, runs under %u\n", GetACP());
    return 3;
  }
  std::string dir = argv[1];
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  const bool saved =
      SaveWorkbook(dir + "sample.xls", BuildWorkbook(true)) && SaveWorkbook(dir + "tiny.xls", BuildWorkbook(false));
  return saved ? 0 : 1;
}
