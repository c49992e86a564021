// The model's rules as the library relies on them: read-back, defaults,
// colours, number formats, refusals, stable low addresses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "kit/book_limits.h"
#include "kit/book_view.h"
#include "kit/libxl.h"
#include "kit/text_codec.h"

namespace {

using libxl::IBookT;
using libxl::IFontT;
using libxl::IFormatT;
using libxl::ISheetT;

// GBK bytes of the face "宋体".
const char kSongTi[] = "\xCB\xCE\xCC\xE5";

// Lets unique_ptr release a book through its Destroy method instead of delete. Each BookPtr
// therefore frees its book when the test ends, even when a failed ASSERT returns early.
struct BookDeleter {
  void operator()(IBookT<char>* book) const { book->Destroy(); }
};
using BookPtr = std::unique_ptr<IBookT<char>, BookDeleter>;

// Picks which factory MakeBook calls. KitBookTest runs every test once per value.
enum class Kind { kXls, kXlsx };
// gtest finds this overload by argument lookup when it prints a parameter, so failure messages
// read "xls" or "xlsx" rather than the enum's raw bytes.
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::kXls ? "xls" : "xlsx"); }

// kXls maps to xlCreateBook and kXlsx to xlCreateXMLBook. The pointer is null if the factory
// fails, which SetUp asserts against.
BookPtr MakeBook(Kind kind) { return BookPtr(kind == Kind::kXls ? xlCreateBook() : xlCreateXMLBook()); }

// Defined at the end of the file, after kit/book.h is included. The tests above therefore use only
// the library interfaces, and View is the one place that reaches the concrete book.
const kit::BookRecord& View(IBookT<char>* book);

// Each test gets a fresh book of the parameter's kind, with RGB colours on, the GBK standard font
// at size 11 and one sheet named Sheet1. Several tests compare read-back values against exactly
// these settings.
class KitBookTest : public ::testing::TestWithParam<Kind> {
 protected:
  // The order matters: RGB mode and the standard font are set before the sheet or any font or
  // format exists, so defaults read back later carry that face and size. A failed ASSERT here
  // skips the test body.
  void SetUp() override {
    Book = MakeBook(GetParam());
    ASSERT_NE(Book, nullptr);
    Book->UseRgbColors(true);
    ASSERT_TRUE(Book->SetStandardFont(kSongTi, 11));
    Sheet = Book->AppendSheet("Sheet1", nullptr);
    ASSERT_NE(Sheet, nullptr);
  }

  // The first row index past the limit (65536 for .xls, 1048576 for .xlsx). Tests use it as the
  // lowest refused row and MaxRows() - 1 as the last accepted one.
  int MaxRows() const { return GetParam() == Kind::kXls ? 65536 : 1048576; }
  // The first column index past the limit, 256 or 16384, used the same way as MaxRows.
  int MaxColumns() const { return GetParam() == Kind::kXls ? 256 : 16384; }

  // Owns the book. Sheet is a borrowed pointer that is valid only while Book lives.
  BookPtr Book;
  ISheetT<char>* Sheet = nullptr;
};

// The name generator adds an xls or xlsx suffix, so each test instance shows which kind of book
// failed.
INSTANTIATE_TEST_SUITE_P(BothKinds, KitBookTest, ::testing::Values(Kind::kXls, Kind::kXlsx),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::kXls ? "xls" : "xlsx";
                         });

TEST_P(KitBookTest, StandardFontIsReturnedAtOnce) {
  // Starts at 0 so that a getter which never writes the size fails the size check.
  int size = 0;
  const char* face = Book->GetStandardFont(&size);
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(face, kSongTi);
  EXPECT_EQ(size, 11);
}

// Cell (5, 3) was never written, yet a format comes back and every property is its default. Border
// colours are only required to be at most 0, because the automatic colour is not positive (see
// AutomaticSplitsToBlackAndIsNotPositive).
TEST_P(KitBookTest, NeverWrittenCellReadsBackTheDefaultFormat) {
  IFormatT<char>* format = Sheet->ReadCellFormat(5, 3);
  ASSERT_NE(format, nullptr);
  IFontT<char>* font = format->GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetName(), kSongTi);
  EXPECT_EQ(font->GetSize(), 11);
  EXPECT_EQ(font->GetColor(), libxl::kColorAutomatic);
  EXPECT_FALSE(font->GetBold());
  EXPECT_FALSE(font->GetItalic());
  EXPECT_FALSE(font->GetStrikeOut());
  EXPECT_EQ(font->GetUnderline(), libxl::UNDERLINE_NONE);
  EXPECT_EQ(format->GetNumberFormat(), 0);
  EXPECT_EQ(format->GetHorizontalAlignment(), libxl::ALIGNH_GENERAL);
  EXPECT_EQ(format->GetVerticalAlignment(), libxl::ALIGNV_BOTTOM);
  EXPECT_FALSE(format->GetWrap());
  EXPECT_EQ(format->GetLeftBorderStyle(), 0);
  EXPECT_EQ(format->GetRightBorderStyle(), 0);
  EXPECT_EQ(format->GetTopBorderStyle(), 0);
  EXPECT_EQ(format->GetBottomBorderStyle(), 0);
  EXPECT_LE(format->GetLeftBorderColor(), 0);
  EXPECT_LE(format->GetBottomBorderColor(), 0);
}

// A negative row, a row equal to MaxRows() and a column equal to MaxColumns() all return the same
// pointer as an unwritten cell's default format, never null. Callers can therefore dereference the
// result without checking.
TEST_P(KitBookTest, ReadBackIsNeverNullBeyondTheLimits) {
  IFormatT<char>* standard = Sheet->ReadCellFormat(0, 0);
  EXPECT_EQ(Sheet->ReadCellFormat(-1, 0), standard);
  EXPECT_EQ(Sheet->ReadCellFormat(MaxRows(), 0), standard);
  EXPECT_EQ(Sheet->ReadCellFormat(0, MaxColumns()), standard);
}

// Each default value is handed back to a setter on a new format or font and must be accepted.
// Defaults such as the automatic colour or number format 0 must not be values the setters refuse.
TEST_P(KitBookTest, DefaultValuesAreAcceptedBackBySetters) {
  IFormatT<char>* standard = Sheet->ReadCellFormat(0, 0);
  IFormatT<char>* copy = Book->CreateFormat(nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->SetFont(standard->GetFont()));
  EXPECT_TRUE(copy->SetNumberFormat(standard->GetNumberFormat()));
  EXPECT_TRUE(copy->SetHorizontalAlignment(standard->GetHorizontalAlignment()));
  EXPECT_TRUE(copy->SetVerticalAlignment(standard->GetVerticalAlignment()));
  EXPECT_TRUE(copy->SetLeftBorderStyle(standard->GetLeftBorderStyle()));
  EXPECT_TRUE(copy->SetLeftBorderColor(standard->GetLeftBorderColor()));
  IFontT<char>* font = Book->CreateFont(nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->SetUnderline(standard->GetFont()->GetUnderline()));
  EXPECT_TRUE(font->SetColor(standard->GetFont()->GetColor()));
}

// Objects created with null start from the standard font set in SetUp, not from a fixed face.
TEST_P(KitBookTest, NewFontsAndFormatsStartFromTheStandardFont) {
  IFontT<char>* font = Book->CreateFont(nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetName(), kSongTi);
  EXPECT_EQ(font->GetSize(), 11);
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  ASSERT_NE(format, nullptr);
  EXPECT_STREQ(format->GetFont()->GetName(), kSongTi);
}

// One cell is written with a font and format whose checked properties all differ from the
// defaults. ReadCellFormat must return that very format pointer, and its font must be that very
// font pointer.
TEST_P(KitBookTest, WrittenCellReadsBackItsFormatAndFontSettings) {
  IFontT<char>* font = Book->CreateFont(nullptr);
  ASSERT_TRUE(font->SetName("Arial"));
  ASSERT_TRUE(font->SetSize(9));
  ASSERT_TRUE(font->SetColor(Book->MakeColor(10, 20, 30)));
  font->SetBold(true);
  font->SetItalic(true);
  font->SetStrikeOut(true);
  ASSERT_TRUE(font->SetUnderline(libxl::UNDERLINE_SINGLE));
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  ASSERT_TRUE(format->SetFont(font));
  ASSERT_TRUE(format->SetHorizontalAlignment(libxl::ALIGNH_RIGHT));
  ASSERT_TRUE(format->SetVerticalAlignment(libxl::ALIGNV_CENTER));
  format->SetWrap(true);
  ASSERT_TRUE(format->SetTopBorderStyle(libxl::BORDERSTYLE_DASHED));
  ASSERT_TRUE(format->SetTopBorderColor(Book->MakeColor(0, 0, 0)));
  ASSERT_TRUE(Sheet->WriteText(2, 3, "x", format, libxl::CELLTYPE_STRING));

  IFormatT<char>* read = Sheet->ReadCellFormat(2, 3);
  EXPECT_EQ(read, format);
  EXPECT_EQ(read->GetFont(), font);
  EXPECT_STREQ(read->GetFont()->GetName(), "Arial");
  EXPECT_EQ(read->GetFont()->GetSize(), 9);
  EXPECT_TRUE(read->GetFont()->GetBold());
  EXPECT_EQ(read->GetFont()->GetUnderline(), libxl::UNDERLINE_SINGLE);
  EXPECT_EQ(read->GetHorizontalAlignment(), libxl::ALIGNH_RIGHT);
  EXPECT_EQ(read->GetVerticalAlignment(), libxl::ALIGNV_CENTER);
  EXPECT_TRUE(read->GetWrap());
  EXPECT_EQ(read->GetTopBorderStyle(), libxl::BORDERSTYLE_DASHED);
  // The components start at -1 so that a SplitColor which sets nothing fails the sums below.
  int r = -1, g = -1, b = -1;
  // Black made by MakeColor must still be a positive colour value, which keeps it apart from the
  // non-positive automatic colour.
  ASSERT_GT(read->GetTopBorderColor(), 0);
  Book->SplitColor(read->GetTopBorderColor(), &r, &g, &b);
  // Packs the three components into one number. Black packs to 0.
  EXPECT_EQ(r + 256 * g + 65536 * b, 0);
  ASSERT_GT(read->GetFont()->GetColor(), 0);
  Book->SplitColor(read->GetFont()->GetColor(), &r, &g, &b);
  // For (10, 20, 30) the packed value is 10 + 5120 + 1966080 = 1971210, so a swapped or lost
  // component changes the result.
  EXPECT_EQ(r + 256 * g + 65536 * b, 10 + 256 * 20 + 65536 * 30);
}

// ApplyCellFormat on a written cell changes only its format, and 42.5 stays. On an empty cell it
// makes a formatted blank, and a later WriteText with a null format keeps that format.
TEST_P(KitBookTest, FormatOnlyWriteKeepsTheValueAndRewriteKeepsTheFormat) {
  IFormatT<char>* first = Book->CreateFormat(nullptr);
  IFormatT<char>* second = Book->CreateFormat(nullptr);
  ASSERT_TRUE(Sheet->WriteNumber(1, 1, 42.5, first));
  ASSERT_TRUE(Sheet->ApplyCellFormat(1, 1, second));
  ASSERT_TRUE(Sheet->ApplyCellFormat(1, 2, first));  // empty cell: a formatted blank
  ASSERT_TRUE(Sheet->WriteText(1, 2, "y", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(Sheet->ReadCellFormat(1, 1), second);
  EXPECT_EQ(Sheet->ReadCellFormat(1, 2), first);

  // Rows is indexed by row number, so writing only to row 1 gives two entries, and row 1 holds the
  // number and the text.
  const kit::SheetRecord& sheet = *View(Book.get()).Sheets[0];
  ASSERT_EQ(sheet.Rows.size(), 2u);
  ASSERT_EQ(sheet.Rows[1].size(), 2u);
  EXPECT_EQ(sheet.Rows[1][0].Kind, kit::CellKind::kNumber);
  EXPECT_EQ(sheet.Rows[1][0].Number, 42.5);
  EXPECT_EQ(sheet.Rows[1][1].Kind, kit::CellKind::kText);
}

// Columns are written in the order 5, 1, 3, 0, 4, 2 but stored sorted, so entry i holds column i.
TEST_P(KitBookTest, CellsAreKeptInColumnOrderWhateverTheWriteOrder) {
  for (int col : {5, 1, 3, 0, 4, 2}) ASSERT_TRUE(Sheet->WriteNumber(0, col, col, nullptr));
  const kit::RowCells& row = View(Book.get()).Sheets[0]->Rows[0];
  ASSERT_EQ(row.size(), 6u);
  for (std::uint32_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i].Column, i);
}

// "same" is written twice but stored once. The empty text is a separate entry, giving two texts in
// the table.
TEST_P(KitBookTest, SameTextIsStoredOnce) {
  ASSERT_TRUE(Sheet->WriteText(0, 0, "same", nullptr, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->WriteText(5, 5, "same", nullptr, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->WriteText(6, 5, "", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(View(Book.get()).Texts.size(), 2u);
}

// The 40000-character text is stored as its first 32767 characters. The stored length is read
// through the cell's index into the book's shared text table.
TEST_P(KitBookTest, LongTextsAreCutToExcelsLimit) {
  std::string text(40000, 'a');
  ASSERT_TRUE(Sheet->WriteText(0, 0, text.c_str(), nullptr, libxl::CELLTYPE_STRING));
  const kit::BookRecord& view = View(Book.get());
  EXPECT_EQ(view.Texts[view.Sheets[0]->Rows[0][0].Text].size(), 32767u);
}

// The text of the cell at (row, column) as the book holds it, UTF-8.
std::string StoredText(IBookT<char>* book, std::size_t row, std::size_t column) {
  // Scans the row for a text cell at the column and returns its shared-table entry. If there is
  // none, it records a failure and returns an empty string, so the caller's EXPECT also fails and
  // the message names the position. The row must be one the sheet already holds.
  const kit::BookRecord& view = View(book);
  const kit::RowCells& cells = view.Sheets[0]->Rows[row];
  for (const kit::CellRecord& cell : cells) {
    if (cell.Column == column && cell.Kind == kit::CellKind::kText) return std::string(view.Texts[cell.Text]);
  }
  ADD_FAILURE() << "no text at " << row << "," << column;
  return std::string();
}

// Each wide input is stored as the UTF-8 bytes beside it. A surrogate pair becomes one four-byte
// character, a lone surrogate becomes the three-byte replacement character, and every write keeps
// the centred format.
TEST_P(KitBookTest, WideTextsHoldWhatTheCodePageLacks) {
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  ASSERT_TRUE(format->SetHorizontalAlignment(libxl::ALIGNH_CENTER));
  struct {
    const wchar_t* Text;
    const char* Utf8;
  } cases[] = {
      {L"Paid  \u221A", "Paid  \xE2\x88\x9A"},
      {L"\u221A \u5B8B\u4F53 caf\u00E9", "\xE2\x88\x9A \xE5\xAE\x8B\xE4\xBD\x93 caf\xC3\xA9"},
      {L"\U0001D11E", "\xF0\x9D\x84\x9E"},  // a surrogate pair
      {L"a\xD800 b", "a\xEF\xBF\xBD b"},    // a lone surrogate
      {L"", ""},
  };
  // Each case goes on its own row in column 2, so StoredText finds exactly that case.
  int row = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(Sheet->WriteWideText(row, 2, c.Text, format, libxl::CELLTYPE_STRING)) << c.Utf8;
    EXPECT_EQ(StoredText(Book.get(), row, 2), c.Utf8);
    EXPECT_EQ(Sheet->ReadCellFormat(row, 2)->GetHorizontalAlignment(), libxl::ALIGNH_CENTER);
    ++row;
  }
  // A text written either way is one text of the book.
  const std::size_t texts = View(Book.get()).Texts.size();
  // The narrow "Paid" and the wide L"Paid" convert to the same UTF-8 and share one table entry, so
  // the count rises by one, not two.
  ASSERT_TRUE(Sheet->WriteText(row, 0, "Paid", nullptr, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->WriteWideText(row, 1, L"Paid", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(View(Book.get()).Texts.size(), texts + 1);
}

// The text is kMaxTextUnits + 3 units long. A cut at exactly kMaxTextUnits would end on the first
// pair's high surrogate, so the cut falls one unit earlier and only the run of 'a' remains.
TEST_P(KitBookTest, LongWideTextsAreCutToExcelsLimitBetweenCharacters) {
  // The limit's last unit is the first half of a surrogate pair: the pair
  // goes whole.
  std::wstring text(kit::kMaxTextUnits - 1, L'a');
  text += L"\U0001D11E\U0001D11E";
  ASSERT_TRUE(Sheet->WriteWideText(0, 0, text.c_str(), nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(StoredText(Book.get(), 0, 0), std::string(kit::kMaxTextUnits - 1, 'a'));
  // Each tick is one UTF-16 unit, so the text is cut to kMaxTextUnits units and stored at three
  // bytes per tick.
  const std::wstring ticks(40000, L'\u221A');
  ASSERT_TRUE(Sheet->WriteWideText(1, 0, ticks.c_str(), nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(StoredText(Book.get(), 1, 0).size(), kit::kMaxTextUnits * 3);  // three UTF-8 bytes each
}

// Registered ids are at least 164, and the same text returns the same id. "General" registered
// next gets second + 1, so ids are handed out in order. The empty text gives 0.
TEST_P(KitBookTest, NumberFormatIdsStartAt164AndRepeatForTheSameText) {
  int first = Book->RegisterNumberFormat("0.00");
  int second = Book->RegisterNumberFormat("yyyy/m/d");
  EXPECT_GE(first, 164);
  EXPECT_GE(second, 164);
  EXPECT_NE(first, second);
  EXPECT_EQ(Book->RegisterNumberFormat("0.00"), first);
  EXPECT_EQ(Book->RegisterNumberFormat("General"), second + 1);
  EXPECT_EQ(Book->RegisterNumberFormat(""), 0);
  // Built-in ids 2 and 14 report their texts. An unknown id gives an empty string rather than
  // null.
  EXPECT_STREQ(Book->GetNumberFormatText(second), "yyyy/m/d");
  EXPECT_STREQ(Book->GetNumberFormatText(2), "0.00");
  EXPECT_STREQ(Book->GetNumberFormatText(14), "mm-dd-yy");
  EXPECT_STREQ(Book->GetNumberFormatText(999), "");

  IFormatT<char>* format = Book->CreateFormat(nullptr);
  EXPECT_TRUE(format->SetNumberFormat(second));
  EXPECT_EQ(format->GetNumberFormat(), second);
  // An id that was never registered is refused, and the format keeps its previous number format.
  EXPECT_FALSE(format->SetNumberFormat(999));
  EXPECT_EQ(format->GetNumberFormat(), second);
}

// A null font is refused and the format keeps the font it had.
TEST_P(KitBookTest, SetFontNullLeavesTheFont) {
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  IFontT<char>* before = format->GetFont();
  EXPECT_FALSE(format->SetFont(nullptr));
  EXPECT_EQ(format->GetFont(), before);
}

// A format or font from another book of the same kind is refused, both as a cell's format and as a
// format's font.
TEST_P(KitBookTest, ObjectsOfAnotherBookAreRefused) {
  BookPtr other = MakeBook(GetParam());
  IFormatT<char>* foreign = other->CreateFormat(nullptr);
  IFontT<char>* foreignFont = other->CreateFont(nullptr);
  EXPECT_FALSE(Sheet->WriteNumber(0, 0, 1, foreign));
  EXPECT_FALSE(Book->CreateFormat(nullptr)->SetFont(foreignFont));
}

// Each font and format pointer is cut to 32 bits and widened back, and it must come out unchanged.
// The kit must therefore place these objects at addresses that fit in 32 bits, across 3000
// formats.
TEST_P(KitBookTest, AddressesSurviveA32BitRoundTrip) {
  // Enough formats to need several blocks of low memory (fonts within the
  // .xls limit).
  IFontT<char>* font = nullptr;
  for (int i = 0; i < 3000; ++i) {
    // New fonts are made only for the first 400 rounds, which stays under the 500-font .xls limit
    // tested by FactoriesGiveTheFormatsOwnLimits. Later formats reuse the last font.
    if (i < 400) font = Book->CreateFont(nullptr);
    IFormatT<char>* format = Book->CreateFormat(nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(format, nullptr);
    // The cast to uint32 drops the high bits, so any address above 32 bits makes the comparisons
    // below fail.
    std::uint32_t fontSlot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(font));
    std::uint32_t formatSlot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(format));
    // A font at address zero would also read back as null, so it is ruled out separately.
    ASSERT_NE(fontSlot, 0u);
    ASSERT_EQ(reinterpret_cast<IFontT<char>*>(static_cast<std::uintptr_t>(fontSlot)), font);
    ASSERT_EQ(reinterpret_cast<IFormatT<char>*>(static_cast<std::uintptr_t>(formatSlot)), format);
    ASSERT_TRUE(format->SetFont(font));
    ASSERT_TRUE(Sheet->WriteNumber(i, 0, i, format));
  }
  // The same round trip is applied to a format read back from a written cell and to the default
  // format of the unwritten cell (0, 5).
  IFormatT<char>* read = Sheet->ReadCellFormat(2999, 0);
  std::uint32_t slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(read));
  EXPECT_EQ(reinterpret_cast<IFormatT<char>*>(static_cast<std::uintptr_t>(slot)), read);
  std::uint32_t defaultSlot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Sheet->ReadCellFormat(0, 5)));
  EXPECT_EQ(reinterpret_cast<IFormatT<char>*>(static_cast<std::uintptr_t>(defaultSlot)), Sheet->ReadCellFormat(0, 5));
}

// An index equal to the limit is refused for values, text, row heights and merges, and -1 is
// refused for ApplyCellFormat. The last valid cell is accepted, after which Rows holds MaxRows()
// entries.
TEST_P(KitBookTest, WritesBeyondTheLimitsAreRefused) {
  EXPECT_FALSE(Sheet->WriteNumber(MaxRows(), 0, 1, nullptr));
  EXPECT_FALSE(Sheet->WriteText(0, MaxColumns(), "x", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_FALSE(Sheet->ApplyCellFormat(-1, 0, Book->CreateFormat(nullptr)));
  EXPECT_FALSE(Sheet->SetRowHeight(MaxRows(), 12, nullptr, false));
  EXPECT_FALSE(Sheet->MergeCells(0, MaxRows(), 0, 1));
  EXPECT_TRUE(Sheet->WriteNumber(MaxRows() - 1, MaxColumns() - 1, 1, nullptr));
  EXPECT_TRUE(View(Book.get()).Sheets[0]->Rows.size() == static_cast<std::size_t>(MaxRows()));
}

// Arguments are first row, last row, first column, last column, all inclusive. A single cell and a
// reversed row range are refused, while rows 5 to 5 in columns 1 to 3 sit just below the first
// merge and are accepted.
TEST_P(KitBookTest, OverlappingAndSingleCellMergesAreRefused) {
  EXPECT_TRUE(Sheet->MergeCells(2, 4, 1, 3));
  EXPECT_FALSE(Sheet->MergeCells(4, 5, 3, 4));    // shares the cell (4, 3)
  EXPECT_FALSE(Sheet->MergeCells(0, 10, 0, 10));  // contains it
  EXPECT_FALSE(Sheet->MergeCells(7, 7, 7, 7));
  EXPECT_FALSE(Sheet->MergeCells(5, 4, 0, 1));
  EXPECT_TRUE(Sheet->MergeCells(5, 5, 1, 3));
  // A tall merge that began far above still counts.
  EXPECT_TRUE(Sheet->MergeCells(10, 200, 5, 5));
  EXPECT_TRUE(Sheet->MergeCells(150, 151, 6, 7));
  EXPECT_FALSE(Sheet->MergeCells(150, 151, 4, 5));
  EXPECT_TRUE(Sheet->MergeCells(201, 202, 4, 5));
  // Five of the calls above were accepted, and each is kept as one merge.
  EXPECT_EQ(View(Book.get()).Sheets[0]->Merges.size(), 5u);
}

// The merge covers rows 1 to 2 and columns 1 to 3. Values written inside it after the merge still
// return true but leave blanks, so only their formats stay.
TEST_P(KitBookTest, CellsAMergeCoversHoldOnlyTheirFormats) {
  IFormatT<char>* boxed = Book->CreateFormat(nullptr);
  IFormatT<char>* dated = Book->CreateFormat(nullptr);
  ASSERT_NE(boxed, nullptr);
  ASSERT_NE(dated, nullptr);
  ASSERT_TRUE(boxed->SetTopBorderStyle(libxl::BORDERSTYLE_THIN));
  ASSERT_TRUE(dated->SetNumberFormat(14));
  // Values written before the merge: its first cell and a cell beside the
  // range keep theirs, a cell it covers loses its own.
  ASSERT_TRUE(Sheet->WriteText(1, 1, "Shown", boxed, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->WriteNumber(1, 2, 7, boxed));
  ASSERT_TRUE(Sheet->WriteNumber(1, 4, 8, nullptr));
  ASSERT_TRUE(Sheet->MergeCells(1, 2, 1, 3));
  // Written after it: a number and texts, an empty one and a wide one.
  EXPECT_TRUE(Sheet->WriteNumber(1, 3, 0, dated));
  EXPECT_TRUE(Sheet->WriteText(2, 1, "", boxed, libxl::CELLTYPE_STRING));
  EXPECT_TRUE(Sheet->WriteWideText(2, 2, L"hidden", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_TRUE(Sheet->WriteNumber(2, 3, 1.0 / 3, dated));

  // A reference into the live record, so the Find after the final WriteNumber sees that write.
  const kit::CCellStore& cells = View(Book.get()).Sheets[0]->Rows;
  kit::CellRecord cell;
  ASSERT_TRUE(cells.Find(1, 1, &cell));
  EXPECT_EQ(cell.Kind, kit::CellKind::kText);
  ASSERT_TRUE(cells.Find(1, 4, &cell));
  EXPECT_EQ(cell.Kind, kit::CellKind::kNumber);
  // Every covered cell except the first holds a blank, whether it had a value before the merge or
  // was written after it.
  const std::pair<std::uint32_t, std::uint32_t> covered[] = {{1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  for (const auto& [row, col] : covered) {
    ASSERT_TRUE(cells.Find(row, col, &cell)) << row << "," << col;
    EXPECT_EQ(cell.Kind, kit::CellKind::kBlank) << row << "," << col;
  }
  // Each keeps the format it was given last; a null format keeps its own.
  EXPECT_EQ(Sheet->ReadCellFormat(1, 2), boxed);
  EXPECT_EQ(Sheet->ReadCellFormat(1, 3), dated);
  EXPECT_EQ(Sheet->ReadCellFormat(2, 1), boxed);
  EXPECT_EQ(Sheet->ReadCellFormat(2, 3), dated);
  // A merge's first cell takes values as any other.
  EXPECT_TRUE(Sheet->WriteNumber(1, 1, 5, boxed));
  ASSERT_TRUE(cells.Find(1, 1, &cell));
  EXPECT_EQ(cell.Kind, kit::CellKind::kNumber);
}

// Bytes that are not a picture and a missing file both give -1. Placing -1, or id 0 when nothing
// was loaded, is refused and adds no picture.
TEST_P(KitBookTest, PictureIdsThatWereNotLoadedPlaceNothing) {
  EXPECT_EQ(Book->LoadPictureData("not a picture", 13), -1);
  EXPECT_EQ(Book->LoadPictureFile("C:\\no such folder\\no such file.png"), -1);
  EXPECT_FALSE(Sheet->PlacePicture(0, 0, -1, 10, 10, 0, 0, 0));
  EXPECT_FALSE(Sheet->PlacePicture(0, 0, 0, 10, 10, 0, 0, 0));
  EXPECT_TRUE(View(Book.get()).Sheets[0]->Pictures.empty());
}

// Breaks are kept sorted, a repeated break is accepted without a second entry, and row 0 is
// refused.
TEST_P(KitBookTest, PageBreaksAreSortedUniqueAndCapped) {
  EXPECT_TRUE(Sheet->AddRowPageBreak(20, true));
  EXPECT_TRUE(Sheet->AddRowPageBreak(10, true));
  EXPECT_TRUE(Sheet->AddRowPageBreak(20, true));
  EXPECT_FALSE(Sheet->AddRowPageBreak(0, true));
  const kit::SheetRecord& sheet = *View(Book.get()).Sheets[0];
  EXPECT_EQ(sheet.RowBreaks, (std::vector<std::uint32_t>{10, 20}));
  // The caps are 1026 breaks for .xls and 1023 for .xlsx.
  std::size_t cap = GetParam() == Kind::kXls ? 1026 : 1023;
  // Distinct rows from 100 upward are added until the cap; sheet refers to the live record, so its
  // size grows with each call.
  for (int row = 100; sheet.RowBreaks.size() < cap; ++row) ASSERT_TRUE(Sheet->AddRowPageBreak(row, true));
  // At the cap a new row is refused. After the call with false for row 10, row 5000 fits again.
  EXPECT_FALSE(Sheet->AddRowPageBreak(5000, true));
  EXPECT_TRUE(Sheet->AddRowPageBreak(10, false));
  EXPECT_TRUE(Sheet->AddRowPageBreak(5000, true));
}

// A setter call on a fresh sheet, and whether the kit takes it.
struct SheetCall {
  // Becomes the gtest name suffix, so it must be a plain identifier.
  const char* Name;
  // Captureless lambdas in the table convert to this function pointer.
  bool (*Call)(ISheetT<char>*);
  // The return value Call must give on a fresh .xlsx sheet.
  bool Accepted;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const SheetCall& c, std::ostream* os) { *os << c.Name; }

// Holds no state: each case builds its own book.
class KitSheetValueTest : public ::testing::TestWithParam<SheetCall> {};

// These values must never be taken as a height, width, number or margin.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The cases probe both sides of each boundary: heights up to 409, widths 0.5 to 255, scale 10 to
// 400, paper 0 to 255, and non-negative finite margins. Hidden rows, reversed ranges, null texts
// and a column at 16384 are refused.
const SheetCall kSheetCalls[] = {
    {"RowHeight16_5", [](ISheetT<char>* s) { return s->SetRowHeight(1, 16.5, nullptr, false); }, true},
    {"RowHeight409", [](ISheetT<char>* s) { return s->SetRowHeight(1, 409, nullptr, false); }, true},
    {"RowHeight410", [](ISheetT<char>* s) { return s->SetRowHeight(1, 410, nullptr, false); }, false},
    {"RowHeightNegative", [](ISheetT<char>* s) { return s->SetRowHeight(1, -1, nullptr, false); }, false},
    {"RowHeightNaN", [](ISheetT<char>* s) { return s->SetRowHeight(1, kNaN, nullptr, false); }, false},
    {"RowHidden", [](ISheetT<char>* s) { return s->SetRowHeight(1, 12, nullptr, true); }, false},
    {"ColumnWidthHalf", [](ISheetT<char>* s) { return s->SetColumnWidth(0, 0, 0.5, nullptr, false); }, true},
    {"ColumnWidth255", [](ISheetT<char>* s) { return s->SetColumnWidth(0, 3, 255, nullptr, false); }, true},
    {"ColumnWidth256", [](ISheetT<char>* s) { return s->SetColumnWidth(0, 0, 256, nullptr, false); }, false},
    {"ColumnWidthInf", [](ISheetT<char>* s) { return s->SetColumnWidth(0, 0, kInf, nullptr, false); }, false},
    {"ColumnWidthNaN", [](ISheetT<char>* s) { return s->SetColumnWidth(0, 0, kNaN, nullptr, false); }, false},
    {"ColumnsReversed", [](ISheetT<char>* s) { return s->SetColumnWidth(3, 2, 8, nullptr, false); }, false},
    {"NumberNaN", [](ISheetT<char>* s) { return s->WriteNumber(0, 0, kNaN, nullptr); }, false},
    {"NumberInf", [](ISheetT<char>* s) { return s->WriteNumber(0, 0, -kInf, nullptr); }, false},
    {"TextNull", [](ISheetT<char>* s) { return s->WriteText(0, 0, nullptr, nullptr, 2); }, false},
    {"TextOtherKind", [](ISheetT<char>* s) { return s->WriteText(0, 0, "x", nullptr, 1); }, false},
    {"WideText", [](ISheetT<char>* s) { return s->WriteWideText(0, 0, L"\u221A", nullptr, 2); }, true},
    {"WideTextNull", [](ISheetT<char>* s) { return s->WriteWideText(0, 0, nullptr, nullptr, 2); }, false},
    {"WideTextOtherKind", [](ISheetT<char>* s) { return s->WriteWideText(0, 0, L"x", nullptr, 1); }, false},
    {"WideTextBeyondColumns", [](ISheetT<char>* s) { return s->WriteWideText(0, 16384, L"x", nullptr, 2); }, false},
    {"Scale10", [](ISheetT<char>* s) { return s->SetPrintScale(10); }, true},
    {"Scale400", [](ISheetT<char>* s) { return s->SetPrintScale(400); }, true},
    {"Scale0", [](ISheetT<char>* s) { return s->SetPrintScale(0); }, false},
    {"Scale401", [](ISheetT<char>* s) { return s->SetPrintScale(401); }, false},
    {"Paper0", [](ISheetT<char>* s) { return s->SetPaperSize(0); }, true},
    {"Paper9", [](ISheetT<char>* s) { return s->SetPaperSize(9); }, true},
    {"PaperNegative", [](ISheetT<char>* s) { return s->SetPaperSize(-3); }, false},
    {"Paper256", [](ISheetT<char>* s) { return s->SetPaperSize(256); }, false},
    {"MarginZero", [](ISheetT<char>* s) { return s->SetLeftMargin(0); }, true},
    {"MarginNegative", [](ISheetT<char>* s) { return s->SetTopMargin(-0.1); }, false},
    {"MarginNaN", [](ISheetT<char>* s) { return s->SetBottomMargin(kNaN); }, false},
    {"PrintTitles", [](ISheetT<char>* s) { return s->SetPrintTitleRows(0, 1); }, true},
    {"PrintTitlesReversed", [](ISheetT<char>* s) { return s->SetPrintTitleRows(2, 1); }, false},
    {"FreezeTwoRows", [](ISheetT<char>* s) { return s->FreezePanes(2, 0); }, true},
    {"FreezeNegative", [](ISheetT<char>* s) { return s->FreezePanes(-1, 0); }, false},
};

INSTANTIATE_TEST_SUITE_P(Values, KitSheetValueTest, ::testing::ValuesIn(kSheetCalls),
                         [](const ::testing::TestParamInfo<SheetCall>& info) { return info.param.Name; });

// Runs one call on a fresh .xlsx sheet. When the call is refused, every field compared must equal
// its value before, so a refused setter leaves no partial change.
TEST_P(KitSheetValueTest, IsTakenOrRefused) {
  BookPtr book(xlCreateXMLBook());
  ISheetT<char>* sheet = book->AppendSheet("S", nullptr);
  ASSERT_NE(sheet, nullptr);
  // Copied by value, because View returns a reference to the live record, which would change along
  // with the call.
  const kit::SheetRecord before = *View(book.get()).Sheets[0];
  EXPECT_EQ(GetParam().Call(sheet), GetParam().Accepted);
  if (!GetParam().Accepted) {
    const kit::SheetRecord& after = *View(book.get()).Sheets[0];
    EXPECT_EQ(after.RowHeights, before.RowHeights);
    EXPECT_EQ(after.ColumnWidths, before.ColumnWidths);
    EXPECT_EQ(after.Rows.size(), before.Rows.size());
    EXPECT_EQ(after.Scale, before.Scale);
    EXPECT_EQ(after.Paper, before.Paper);
    EXPECT_EQ(after.HasPrintTitles, before.HasPrintTitles);
    EXPECT_EQ(after.FrozenRows, before.FrozenRows);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(after.MarginSet[side], before.MarginSet[side]);
  }
}

// Label names the gtest case, because Name may hold characters a test name cannot.
struct SheetName {
  const char* Label;
  const char* Name;
  bool Accepted;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const SheetName& c, std::ostream* os) { *os << c.Label; }

class KitSheetNameTest : public ::testing::TestWithParam<SheetName> {};

const SheetName kSheetNames[] = {
    {"Plain", "Report", true},
    {"ThirtyOneCharacters", "abcdefghijklmnopqrstuvwxyz01234", true},
    {"ThirtyTwoCharacters", "abcdefghijklmnopqrstuvwxyz012345", false},
    {"Empty", "", false},
    {"Backslash", "a\\b", false},
    {"OpenBracket", "a[b", false},
    {"CloseBracket", "a]b", false},
    {"Colon", "a:b", false},
    {"LeadingApostrophe", "'ab", false},
    {"TrailingApostrophe", "ab'", false},
    {"InnerApostrophe", "a'b", true},
    {"Tab", "a\tb", false},
    {"LineFeed", "a\nb", false},
    {"LowestControl", "a\x01b", false},
    {"UnitSeparator", "a\x1F", false},
    {"Space", "a b", true},
    {"History", "history", false},
    {"SameIgnoringCase", "FIRST", false},
};

INSTANTIATE_TEST_SUITE_P(Names, KitSheetNameTest, ::testing::ValuesIn(kSheetNames),
                         [](const ::testing::TestParamInfo<SheetName>& info) { return info.param.Label; });

// Runs against both kinds of book. "First" is appended beforehand so that "FIRST" collides with
// it, and the sheet count shows that a refused name adds no sheet.
TEST_P(KitSheetNameTest, IsAcceptedOrRefused) {
  BookPtr books[] = {BookPtr(xlCreateBook()), BookPtr(xlCreateXMLBook())};
  for (BookPtr& book : books) {
    ASSERT_NE(book->AppendSheet("First", nullptr), nullptr);
    EXPECT_EQ(book->AppendSheet(GetParam().Name, nullptr) != nullptr, GetParam().Accepted);
    EXPECT_EQ(View(book.get()).Sheets.size(), GetParam().Accepted ? 2u : 1u);
  }
}

// Components are kept in 0 to 255 by the listed cases.
struct Rgb {
  int R, G, B;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb " << c.R << " " << c.G << " " << c.B; }

class KitColorTest : public ::testing::TestWithParam<Rgb> {};

// The cases cover black, white, each pure channel and two mixed colours.
INSTANTIATE_TEST_SUITE_P(Colors, KitColorTest,
                         ::testing::Values(Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}, Rgb{0, 255, 0},
                                           Rgb{0, 0, 255}, Rgb{128, 64, 32}, Rgb{1, 2, 3}),
                         [](const ::testing::TestParamInfo<Rgb>& info) {
                           return "rgb" + std::to_string(info.param.R) + "_" + std::to_string(info.param.G) + "_" +
                                  std::to_string(info.param.B);
                         });

// With RGB mode on, every made colour is positive as a 32-bit value and splits back to the exact
// components in both kinds of book.
TEST_P(KitColorTest, RealColoursArePositiveAndSplitBack) {
  BookPtr books[] = {BookPtr(xlCreateBook()), BookPtr(xlCreateXMLBook())};
  for (BookPtr& book : books) {
    book->UseRgbColors(true);
    libxl::Color color = book->MakeColor(GetParam().R, GetParam().G, GetParam().B);
    EXPECT_GT(static_cast<std::int32_t>(color), 0);
    int r = -1, g = -1, b = -1;
    book->SplitColor(color, &r, &g, &b);
    EXPECT_EQ(r, GetParam().R);
    EXPECT_EQ(g, GetParam().G);
    EXPECT_EQ(b, GetParam().B);
  }
}

// The automatic colour is at most 0 and splits with components summing to 0.
TEST(KitColorRules, AutomaticSplitsToBlackAndIsNotPositive) {
  BookPtr book(xlCreateXMLBook());
  EXPECT_LE(libxl::kColorAutomatic, 0);
  int r = -1, g = -1, b = -1;
  book->SplitColor(libxl::kColorAutomatic, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

// RGB mode is left off here. An .xls book takes 56 distinct colours; a colour it already holds is
// still accepted, but a new 57th gives the automatic colour. .xlsx books have no such bound.
TEST(KitColorRules, XlsPaletteHoldsFiftySixColours) {
  BookPtr xls(xlCreateBook());
  BookPtr xlsx(xlCreateXMLBook());
  for (int i = 0; i < 56; ++i) {
    EXPECT_GT(xls->MakeColor(i, 1, 2), 0);
    EXPECT_GT(xlsx->MakeColor(i, 1, 2), 0);
  }
  EXPECT_GT(xls->MakeColor(3, 1, 2), 0);  // already in the palette
  EXPECT_EQ(xls->MakeColor(100, 1, 2), libxl::kColorAutomatic);
  EXPECT_GT(xlsx->MakeColor(100, 1, 2), 0);
}

// A colour setter accepts only values the book's MakeColor returned. A raw integer and -1 are
// refused.
TEST(KitColorRules, SettersRefuseValuesNotMadeByTheBook) {
  BookPtr book(xlCreateXMLBook());
  IFormatT<char>* format = book->CreateFormat(nullptr);
  EXPECT_FALSE(format->SetFillColor(0x00FF0000));
  EXPECT_FALSE(format->SetLeftBorderColor(-1));
  EXPECT_TRUE(format->SetFillColor(book->MakeColor(255, 0, 0)));
}

// Values outside each setter's list are refused and leave the old value. A fresh .xlsx book
// without SetStandardFont names its fonts "Calibri".
TEST(KitFormatRules, ValuesOutsideTheListsAreRefused) {
  BookPtr book(xlCreateXMLBook());
  IFormatT<char>* format = book->CreateFormat(nullptr);
  EXPECT_FALSE(format->SetHorizontalAlignment(4));
  EXPECT_FALSE(format->SetVerticalAlignment(3));
  EXPECT_FALSE(format->SetLeftBorderStyle(5));
  EXPECT_FALSE(format->SetFillPattern(2));
  IFontT<char>* font = book->CreateFont(nullptr);
  EXPECT_FALSE(font->SetUnderline(2));
  EXPECT_FALSE(font->SetSize(0));
  EXPECT_FALSE(font->SetName(""));
  EXPECT_FALSE(font->SetName(nullptr));
  EXPECT_STREQ(font->GetName(), "Calibri");
  EXPECT_EQ(format->GetHorizontalAlignment(), libxl::ALIGNH_GENERAL);
}

// A copy of the .xls limits lowered to 3 fonts and 2 formats makes the fourth font and the third
// format come back null. A plain .xlsx book still gives ten formats.
TEST(KitBookRules, XlsBooksRefuseFontsAndFormatsPastTheirLimits) {
  kit::BookLimits small = kit::kXlsLimits;
  small.Fonts = 3;
  small.Formats = 2;
  BookPtr xls(kit::CreateBookWithLimits(kit::FileKind::kXls, small));
  BookPtr xlsx(xlCreateXMLBook());
  for (int i = 0; i < 3; ++i) EXPECT_NE(xls->CreateFont(nullptr), nullptr);
  EXPECT_EQ(xls->CreateFont(nullptr), nullptr);
  for (int i = 0; i < 2; ++i) EXPECT_NE(xls->CreateFormat(nullptr), nullptr);
  EXPECT_EQ(xls->CreateFormat(nullptr), nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_NE(xlsx->CreateFormat(nullptr), nullptr);
}

// Fonts are counted until creation fails, with 600 as a bound. An .xls book stops at exactly 500,
// while an .xlsx book gives all 600.
TEST(KitBookRules, FactoriesGiveTheFormatsOwnLimits) {
  BookPtr xls(xlCreateBook());
  BookPtr xlsx(xlCreateXMLBook());
  int fonts = 0;
  while (fonts < 600 && xls->CreateFont(nullptr) != nullptr) ++fonts;
  EXPECT_EQ(fonts, 500);
  for (int i = 0; i < 600; ++i) ASSERT_NE(xlsx->CreateFont(nullptr), nullptr);
}

// The process id keeps parallel runs off each other's file. The target is first created empty, and
// Save must replace it with a file whose first eight bytes are the compound-file signature.
TEST(KitBookRules, XlsSaveReplacesTheEmptyTargetWithACompoundFile) {
  BookPtr book(xlCreateBook());
  ASSERT_NE(book->AppendSheet("S", nullptr), nullptr);
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string path = std::string(folder) + "velmora-kit-save-" + std::to_string(GetCurrentProcessId()) + ".xls";
  // The library's target exists, empty, before the save.
  HANDLE target = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(target, INVALID_HANDLE_VALUE);
  CloseHandle(target);
  EXPECT_TRUE(book->Save(path.c_str(), false));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Zeroed so that a short read cannot match. got is checked separately.
  unsigned char signature[8] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(file, signature, sizeof signature, &got, nullptr));
  CloseHandle(file);
  // The file is removed as soon as it has been read, before the checks below.
  DeleteFileA(path.c_str());
  const unsigned char compoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  EXPECT_EQ(got, sizeof signature);
  EXPECT_EQ(std::memcmp(signature, compoundFile, sizeof signature), 0);
}

}  // namespace

// The tests read the model through the writers' view.
#include "kit/book.h"

namespace {
// Casts the interface pointer to the concrete CBook, so it holds only for books made by the kit's
// own factories. It returns a reference to the live record, which reflects later writes.
const kit::BookRecord& View(IBookT<char>* book) { return static_cast<kit::CBook*>(book)->View(); }
}  // namespace
