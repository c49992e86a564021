#include "kit/xls/globals_writer.h"

#include "kit/biff/unicode_string.h"
#include "kit/text_codec.h"
#include "kit/xls/print_titles.h"
#include "kit/xls/record_types.h"

namespace kit {
namespace xls {

namespace {

constexpr std::uint16_t kUnicodeCodePage = 1200;

}  // namespace

bool WriteGlobals(const std::vector<const SheetRecord*>& sheets, const CStyleTable& styles,
                  const biff::CSharedStringTable& strings, const IDrawingParts* drawing, biff::CRecordStream* stream,
                  std::vector<std::size_t>* sheetPositions) {
  biff::CRecordData data;
  data.U16(0x0600).U16(kBofGlobals).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
  stream->Write(kBof, data);
  data.Clear();
  stream->Write(kCodePage, data.U16(kUnicodeCodePage));
  data.Clear();
  // Window position and size (twips), tab bar: first sheet active and shown.
  data.U16(0).U16(0).U16(0x3000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258);
  stream->Write(kWindow1, data);
  data.Clear();
  stream->Write(kDate1904, data.U16(0));
  data.Clear();
  stream->Write(kPrecision, data.U16(1));
  data.Clear();
  stream->Write(kBookBool, data.U16(0));

  styles.Write(stream);

  for (const SheetRecord* sheet : sheets) {
    std::u16string name;
    if (!Utf8ToUtf16(sheet->NameUtf8, &name) || name.empty() || name.size() > 31) return false;
    data.Clear();
    data.U32(0).U8(0).U8(0);  // position (patched later), visible, worksheet
    biff::AppendShortXLUnicodeString(&data, name);
    sheetPositions->push_back(stream->Position() + 4);
    stream->Write(kBoundSheet8, data);
  }

  WritePrintTitles(sheets, stream);
  if (drawing != nullptr) drawing->WriteDrawingGroup(stream);
  strings.Write(stream);
  stream->Write(kEof, nullptr, 0);
  return true;
}

}  // namespace xls
}  // namespace kit
