#include <gtest/gtest.h>

#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using testsupport::CHostContext;

LOGFONTA Font(const char* face, int points, int weight) {
  LOGFONTA font = {};
  font.lfHeight = points;
  font.lfWeight = weight;
  lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
  return font;
}

struct Measure {
  int Width = 0;
  int Height = 0;
  int CharWidth = 0;
  int CharHeight = 0;
  bool MultiLine = false;
};

class MeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::BindStandInRuntime());
    Host = std::make_unique<CHostContext>();
    ASSERT_NE(Context().FontMetricsStore, nullptr);
  }
  CConverterContext& Context() { return Host->Context(); }
  Measure Run(const std::string& text, int boxWidth, int boxHeight, bool keepHeight = false,
              const LOGFONTA& font = Font("Arial", 10, FW_NORMAL), bool multiLine = false) {
    Measure m;
    m.MultiLine = multiLine;
    Context().MeasureText(font, boxWidth, boxHeight, 0, keepHeight, m.Width, m.Height, m.CharWidth, m.CharHeight,
                          m.MultiLine, text);
    return m;
  }
  long Rows() { return DsRowCount(Context().FontMetricsStore); }

  std::unique_ptr<CHostContext> Host;
};

TEST_F(MeasureTest, OneScreenFontAndOneRowPerFaceHeightAndWeight) {
  const Measure first = Run("abc", 1000, 200);
  EXPECT_EQ(Rows(), 1);
  const Measure again = Run("abc", 1000, 200);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(again.CharWidth, first.CharWidth);
  EXPECT_EQ(again.CharHeight, first.CharHeight);
  EXPECT_EQ(again.Width, first.Width);

  Run("abc", 1000, 200, false, Font("Arial", 10, FW_BOLD));
  Run("abc", 1000, 200, false, Font("Arial", 12, FW_NORMAL));
  Run("abc", 1000, 200, false, Font("Courier New", 10, FW_NORMAL));
  EXPECT_EQ(Rows(), 4);
  Run("abc", 1000, 200, false, Font("Arial", 12, FW_NORMAL));
  EXPECT_EQ(Rows(), 4);

  const HWND store = Context().FontMetricsStore;
  EXPECT_EQ(DsGetItemString(store, 2, "name"), "Arial");
  EXPECT_EQ(DsGetItemNumber(store, 2, "size"), 10);
  EXPECT_EQ(DsGetItemNumber(store, 2, "bold"), FW_BOLD);
  EXPECT_EQ(DsGetItemNumber(store, 1, "spaceCharHeight"), first.CharHeight);
  EXPECT_NE(DsGetItemNumber(store, 1, "hFont"), 0);
}

TEST_F(MeasureTest, LetterSizeIsInPowerBuilderUnits) {
  const Measure m = Run("A", 1000, 200);
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(-MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  RECT letter = {0, 0, 0, 0};
  DrawTextA(dc, "A", -1, &letter, DT_CALCRECT);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(m.CharWidth, FN_ConvertUnits(letter.right, 1));
  EXPECT_EQ(m.CharHeight, FN_ConvertUnits(letter.bottom, 2));
  EXPECT_GT(m.CharHeight, 0);
}

TEST_F(MeasureTest, MultiLineRules) {
  const Measure letter = Run("A", 2000, 400);
  ASSERT_GT(letter.CharHeight, 0);
  const int lineBox = letter.CharHeight;
  struct Case {
    const char* Name;
    std::string Text;
    int BoxWidth;
    int BoxHeight;
    bool Expected;
  } cases[] = {
      {"one line that fits", "short text", 2000, 400, false},
      {"line feed in one line's height", "ab\ncd", 2000, lineBox, true},
      {"carriage return in one line's height", "ab\rcd", 2000, lineBox, true},
      {"wrapped into several lines", "many words that wrap in a narrow box", 150, 2000, true},
      {"two lines by a line feed", "first\nsecond", 2000, 2000, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.Text, c.BoxWidth, c.BoxHeight).MultiLine, c.Expected) << c.Name;
  }
}

TEST_F(MeasureTest, CallersFlagStaysWhenTheHeightsGiveNoAnswer) {
  // A box of no height caps the text's height at 0.
  EXPECT_TRUE(Run("abc", 2000, 0, false, Font("Arial", 10, FW_NORMAL), true).MultiLine);
  EXPECT_FALSE(Run("abc", 2000, 0, false, Font("Arial", 10, FW_NORMAL), false).MultiLine);
}

TEST_F(MeasureTest, TextTallerThanTheBoxKeepsItsHeightOnlyWhenAsked) {
  const std::string text = "many words that wrap in a narrow box over several lines";
  const Measure capped = Run(text, 150, 60, false);
  const Measure kept = Run(text, 150, 60, true);
  EXPECT_EQ(capped.Height, 60);
  EXPECT_GT(kept.Height, 60);
  EXPECT_EQ(capped.Width, kept.Width);
}

TEST_F(MeasureTest, AlignmentDoesNotChangeTheSize) {
  const LOGFONTA font = Font("Arial", 10, FW_NORMAL);
  Measure sizes[3];
  const int alignments[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) {
    Measure& m = sizes[i];
    Context().MeasureText(font, 300, 500, alignments[i], false, m.Width, m.Height, m.CharWidth, m.CharHeight,
                          m.MultiLine, "words to wrap here");
  }
  EXPECT_EQ(sizes[1].Height, sizes[0].Height);
  EXPECT_EQ(sizes[2].Height, sizes[0].Height);
}

TEST_F(MeasureTest, WithoutACacheStoreMeasuringStillWorks) {
  Context().FontMetricsStore = nullptr;
  const Measure m = Run("A", 1000, 200);
  EXPECT_GT(m.CharHeight, 0);
  EXPECT_GT(m.Height, 0);
}

}  // namespace
