#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/pb_words.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "kit/book_limits.h"
#include "recording_book.h"
#include "support/runtime_fixture.h"

namespace {

using contexttest::CRecordingBook;
using testsupport::CHostContext;
using Lines = std::vector<std::string>;

CFontSpec Spec(const char* face, int size = 10) {
  CFontSpec spec;
  spec.Face = face;
  spec.Size = size;
  return spec;
}

class CachesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::BindStandInRuntime());
    Host = std::make_unique<CHostContext>();
    ASSERT_NE(Context().FontStore, nullptr);
    ASSERT_NE(Context().NumFormatStore, nullptr);
    ASSERT_NE(Context().CellFormatStore, nullptr);
  }
  CConverterContext& Context() { return Host->Context(); }
  libxl::IFontT<char>* Font(const CFontSpec& spec) { return Context().GetExcelFont(&Book, spec); }
  libxl::IFormatT<char>* Format(const CFormatKey& key) { return Context().GetCellFormat(&Book, key); }

  std::unique_ptr<CHostContext> Host;
  CRecordingBook Book;
};

TEST_F(CachesTest, EqualFontDescriptionsShareOneKitFontWithoutFurtherKitCalls) {
  CFontSpec spec = Spec("Arial", 12);
  spec.Color = 0x00FF8040;
  spec.Bold = true;
  libxl::IFontT<char>* first = Font(spec);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Book.Log, (Lines{"CreateFont", "font1.SetName(Arial)", "font1.SetSize(12)", "MakeColor(64,128,255)",
                             "font1.SetColor(014080FF)", "font1.SetBold(1)", "font1.SetItalic(0)",
                             "font1.SetStrikeOut(0)", "font1.SetUnderline(0)"}));
  const size_t calls = Book.Log.size();
  EXPECT_EQ(Font(spec), first);
  EXPECT_EQ(Book.Log.size(), calls);
  EXPECT_EQ(DsRowCount(Context().FontStore), 1);
  const HWND store = Context().FontStore;
  EXPECT_EQ(DsGetItemString(store, 1, "Name"), "Arial");
  EXPECT_EQ(DsGetItemNumber(store, 1, "Size"), 12);
  EXPECT_EQ(DsGetItemNumber(store, 1, "Color"), 0x00FF8040);
  EXPECT_EQ(DsGetItemNumber(store, 1, "Bold"), 1);
  EXPECT_EQ(DsGetItemNumber(store, 1, "xlFont"), PbWordFromAddress(first));
}

TEST_F(CachesTest, EachFieldOfTheFontDescriptionMakesItsOwnFont) {
  const CFontSpec base = Spec("Arial");
  std::vector<CFontSpec> variants(8, base);
  variants[1].Face = "Courier New";
  variants[2].Size = 11;
  variants[3].Color = 0x0000FF;
  variants[4].Bold = true;
  variants[5].Italic = true;
  variants[6].StrikeOut = true;
  variants[7].Underline = true;  // the underline flag alone makes a difference
  std::vector<libxl::IFontT<char>*> fonts;
  for (const CFontSpec& spec : variants) fonts.push_back(Font(spec));
  for (size_t i = 0; i < fonts.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(fonts[i], fonts[j]) << i << " " << j;
  }
  for (size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(Font(variants[i]), fonts[i]) << i;
  EXPECT_EQ(Book.Count("CreateFont"), 8);
  EXPECT_EQ(Book.Log.back(), "font8.SetUnderline(1)");
}

TEST_F(CachesTest, BlackAndNegativeColoursAreNotSetButStillFoundAgain) {
  const struct { std::int32_t Color; } cases[] = {{0}, {-1}, {static_cast<std::int32_t>(0x80000000)}};
  for (const auto& c : cases) {
    CFontSpec spec = Spec("Arial");
    spec.Color = c.Color;
    const size_t before = Book.Log.size();
    libxl::IFontT<char>* font = Font(spec);
    for (size_t i = before; i < Book.Log.size(); ++i) {
      EXPECT_EQ(Book.Log[i].find("Color"), std::string::npos) << c.Color << ": " << Book.Log[i];
    }
    EXPECT_EQ(Font(spec), font) << c.Color;
  }
  EXPECT_EQ(DsGetItemNumber(Context().FontStore, 1, "Color"), 0);
  EXPECT_EQ(DsRowCount(Context().FontStore), 3);
}

TEST_F(CachesTest, TextsWithQuotesAndTildesAreFoundAgain) {
  const char* faces[] = {"O'Brien Sans", "Tilde~Face", "'"};
  for (const char* face : faces) {
    libxl::IFontT<char>* font = Font(Spec(face));
    EXPECT_EQ(Font(Spec(face)), font) << face;
  }
  EXPECT_EQ(Book.Count("CreateFont"), 3);
  const int id = Context().GetNumFormat(&Book, "0' units'");
  EXPECT_EQ(Context().GetNumFormat(&Book, "0' units'"), id);
  EXPECT_EQ(Book.Count("RegisterNumberFormat"), 1);
}

TEST_F(CachesTest, NumberFormatsEmptyIsGeneralAndEachTextRegistersOnce) {
  EXPECT_EQ(Context().GetNumFormat(&Book, ""), 0);
  EXPECT_TRUE(Book.Log.empty());
  EXPECT_EQ(DsRowCount(Context().NumFormatStore), 0);

  const int money = Context().GetNumFormat(&Book, "\"$\"#,##0.00");
  const int date = Context().GetNumFormat(&Book, "yyyy-mm-dd");
  EXPECT_NE(money, date);
  EXPECT_EQ(Context().GetNumFormat(&Book, "\"$\"#,##0.00"), money);
  EXPECT_EQ(Context().GetNumFormat(&Book, "yyyy-mm-dd"), date);
  EXPECT_EQ(Book.Log, (Lines{"RegisterNumberFormat(\"$\"#,##0.00)", "RegisterNumberFormat(yyyy-mm-dd)"}));
  EXPECT_EQ(DsGetItemString(Context().NumFormatStore, 2, "Format"), "yyyy-mm-dd");
  EXPECT_EQ(DsGetItemNumber(Context().NumFormatStore, 2, "xlNumFormat"), date);
}

TEST_F(CachesTest, CellFormatMissSetsEveryGivenValueInOrder) {
  libxl::IFontT<char>* font = Font(Spec("Arial"));
  Book.Log.clear();
  CFormatKey key;
  key.Font = font;
  key.NumFormat = 164;
  key.AlignH = 3;
  key.AlignV = 1;
  key.Wrap = true;
  key.BkColor = 0x0000FF;
  key.BorderLeft = 1;
  key.BorderRight = 2;
  key.BorderTop = 3;
  key.BorderBottom = 4;
  key.BorderLeftColor = 0x010203;
  key.BorderRightColor = 0x040506;
  key.BorderTopColor = 0x070809;
  key.BorderBottomColor = 0x0A0B0C;
  libxl::IFormatT<char>* format = Format(key);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(Book.Log, (Lines{"CreateFormat",
                             "format1.SetFont(font)",
                             "format1.SetNumberFormat(164)",
                             "format1.SetHorizontalAlignment(3)",
                             "format1.SetVerticalAlignment(1)",
                             "format1.SetWrap(1)",
                             "MakeColor(255,0,0)",
                             "format1.SetFillPattern(1)",
                             "format1.SetFillColor(01FF0000)",
                             "format1.SetLeftBorderStyle(1)",
                             "format1.SetRightBorderStyle(2)",
                             "format1.SetTopBorderStyle(3)",
                             "format1.SetBottomBorderStyle(4)",
                             "MakeColor(3,2,1)",
                             "format1.SetLeftBorderColor(01030201)",
                             "MakeColor(6,5,4)",
                             "format1.SetRightBorderColor(01060504)",
                             "MakeColor(9,8,7)",
                             "format1.SetTopBorderColor(01090807)",
                             "MakeColor(12,11,10)",
                             "format1.SetBottomBorderColor(010C0B0A)"}));
  const size_t calls = Book.Log.size();
  EXPECT_EQ(Format(key), format);
  EXPECT_EQ(Book.Log.size(), calls);
  const HWND store = Context().CellFormatStore;
  EXPECT_EQ(DsGetItemNumber(store, 1, "xlFormat"), PbWordFromAddress(format));
  EXPECT_EQ(DsGetItemNumber(store, 1, "xlFont"), PbWordFromAddress(font));
  EXPECT_EQ(DsGetItemNumber(store, 1, "BkColor"), 0x0000FF);
  EXPECT_EQ(DsGetItemNumber(store, 1, "BorderBottomColor"), 0x0A0B0C);
}

TEST_F(CachesTest, ValuesNotSetGetNoFillNoBorderAndNoColour) {
  CFormatKey key;
  key.BorderLeft = 1;
  key.BorderTop = 1;
  Format(key);
  EXPECT_EQ(Book.Log, (Lines{"CreateFormat", "format1.SetFont(null)", "format1.SetNumberFormat(0)",
                             "format1.SetHorizontalAlignment(0)", "format1.SetVerticalAlignment(0)",
                             "format1.SetWrap(0)", "format1.SetLeftBorderStyle(1)", "format1.SetTopBorderStyle(1)"}));
  EXPECT_EQ(DsGetItemNumber(Context().CellFormatStore, 1, "xlFont"), 0);
}

TEST_F(CachesTest, EachFieldOfTheFormatKeyMakesItsOwnFormat) {
  libxl::IFontT<char>* font = Font(Spec("Arial"));
  std::vector<CFormatKey> keys(15);
  keys[1].Font = font;
  keys[2].NumFormat = 164;
  keys[3].AlignH = 2;
  keys[4].AlignV = 1;
  keys[5].Wrap = true;
  keys[6].BkColor = 0xC0C0C0;
  keys[7].BorderLeft = 1;
  keys[8].BorderRight = 1;
  keys[9].BorderTop = 1;
  keys[10].BorderBottom = 1;
  keys[11].BorderLeftColor = 0xFF;
  keys[12].BorderRightColor = 0xFF;
  keys[13].BorderTopColor = 0xFF;
  keys[14].BorderBottomColor = 0xFF;
  std::vector<libxl::IFormatT<char>*> formats;
  for (const CFormatKey& key : keys) formats.push_back(Format(key));
  for (size_t i = 0; i < formats.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(formats[i], formats[j]) << i << " " << j;
  }
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Format(keys[i]), formats[i]) << i;
  EXPECT_EQ(Book.Count("CreateFormat"), 15);
}

TEST_F(CachesTest, RefusedKitObjectsGiveNullAndAreNotCached) {
  Book.RefuseFonts = true;
  Book.RefuseFormats = true;
  EXPECT_EQ(Font(Spec("Arial")), nullptr);
  EXPECT_EQ(Format(CFormatKey()), nullptr);
  EXPECT_EQ(Book.Log, (Lines{"CreateFont", "CreateFormat"}));
  EXPECT_EQ(DsRowCount(Context().FontStore), 0);
  EXPECT_EQ(DsRowCount(Context().CellFormatStore), 0);

  Book.RefuseFonts = false;
  Book.RefuseFormats = false;
  libxl::IFontT<char>* font = Font(Spec("Arial"));
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(Font(Spec("Arial")), font);
  EXPECT_NE(Format(CFormatKey()), nullptr);
}

TEST_F(CachesTest, WithoutABookNothingIsMade) {
  EXPECT_EQ(Context().GetExcelFont(nullptr, Spec("Arial")), nullptr);
  EXPECT_EQ(Context().GetNumFormat(nullptr, "0.00"), 0);
  EXPECT_EQ(Context().GetCellFormat(nullptr, CFormatKey()), nullptr);
  EXPECT_EQ(DsRowCount(Context().FontStore), 0);
}

TEST_F(CachesTest, WithoutCacheStoresEveryLookupMakesAFreshObject) {
  Context().FontStore = nullptr;
  Context().CellFormatStore = nullptr;
  EXPECT_NE(Font(Spec("Arial")), Font(Spec("Arial")));
  EXPECT_NE(Format(CFormatKey()), Format(CFormatKey()));
}

// The real kit: an .xls book refuses fonts past its limit; the caches hand
// that on and go on working once fonts are accepted again.
TEST_F(CachesTest, XlsFontLimitIsHandedOnWithoutCrashing) {
  kit::BookLimits limits = kit::kXlsLimits;
  limits.Fonts = 2;
  libxl::IBookT<char>* book = kit::CreateBookWithLimits(kit::FileKind::kXls, limits);
  ASSERT_NE(book, nullptr);
  std::vector<libxl::IFontT<char>*> fonts;
  for (int size = 8; size < 14; ++size) fonts.push_back(Context().GetExcelFont(book, Spec("Arial", size)));
  int made = 0;
  for (libxl::IFontT<char>* font : fonts) made += font != nullptr;
  EXPECT_GE(made, 1);
  EXPECT_LT(made, 6);
  EXPECT_EQ(DsRowCount(Context().FontStore), made);
  CFormatKey key;
  key.Font = fonts.back();  // null: refused
  key.BorderLeft = 1;
  libxl::IFormatT<char>* format = Context().GetCellFormat(book, key);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->GetLeftBorderStyle(), 1);
  book->Destroy();
}

TEST_F(CachesTest, RealKitFormatsCarryTheirKey) {
  libxl::IBookT<char>* book = xlCreateXMLBook();
  ASSERT_NE(book, nullptr);
  CFontSpec spec = Spec("Arial", 14);
  spec.Italic = true;
  libxl::IFontT<char>* font = Context().GetExcelFont(book, spec);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetName(), "Arial");
  EXPECT_EQ(font->GetSize(), 14);
  EXPECT_TRUE(font->GetItalic());
  CFormatKey key;
  key.Font = font;
  key.NumFormat = Context().GetNumFormat(book, "0.000");
  key.AlignH = libxl::ALIGNH_RIGHT;
  key.BorderTop = libxl::BORDERSTYLE_MEDIUM;
  key.BorderTopColor = 0x0000FF;
  libxl::IFormatT<char>* format = Context().GetCellFormat(book, key);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->GetFont(), font);
  EXPECT_EQ(format->GetNumberFormat(), key.NumFormat);
  EXPECT_EQ(format->GetHorizontalAlignment(), libxl::ALIGNH_RIGHT);
  EXPECT_EQ(format->GetTopBorderStyle(), libxl::BORDERSTYLE_MEDIUM);
  EXPECT_EQ(format->GetTopBorderColor(), book->MakeColor(255, 0, 0));
  EXPECT_EQ(Context().GetCellFormat(book, key), format);
  book->Destroy();
}

}  // namespace
