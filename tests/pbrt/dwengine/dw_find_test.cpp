// dwFind through the entry point on the working stores, with every search
// shape the library sends: forwards, backwards, empty stores, handle 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;

// A working store with rows imported from a data text.
CStore FilledStore(const std::string& store, const std::string& rows) {
  // Imports through DwMsgImportText with kDwImportTextFlags. The answer must equal the number of
  // newlines, so each row of a data text must end with \r\n. An empty text imports 0 rows.
  CStore result = CStore::FromFixture("working_stores/" + store);
  DwImportTextRequest request = {rows.c_str(), kDwImportTextFlags, {}};
  EXPECT_EQ(SendMessageA(result.Handle(), DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)),
            static_cast<LRESULT>(std::count(rows.begin(), rows.end(), '\n')));
  return result;
}

// First and Last bound the search, and First > Last searches backwards. Row is the expected
// answer: a row number, 0 for no match, or negative for an error.
struct CFindCase {
  const char* Store;
  const char* Rows;
  const char* Expression;
  long First, Last;
  long Row;
};

std::ostream& operator<<(std::ostream& out, const CFindCase& c) {
  return out << c.Store << " " << c.Expression << " " << c.First << ".." << c.Last;
}

class FindTest : public testing::TestWithParam<CFindCase> {};

// One store per case, so an import or search never carries over to the next case.
TEST_P(FindTest, AnswersTheFirstRowInSearchDirection) {
  const CFindCase& c = GetParam();
  CStore store = FilledStore(c.Store, c.Rows);
  EXPECT_EQ(dwFind(store.Handle(), c.Expression, c.First, c.Last), c.Row);
}

const char kGrid[] = "grid_column_store.srd";
// Four rows whose first field is x1 (0, 100, 250, 400) and second x2 (100, 250, 400, 520), as the
// cases read them.
const char kGridRows[] = "0\t100\t0\r\n100\t250\t0\r\n250\t400\t0\r\n400\t520\t0\r\n";
const char kFonts[] = "font_store.srd";
const char kFontRows[] =
    "Arial\t10\t0\t0\t0\t1\t0\t3221225472\r\n"
    "Arial\t10\t0\t0\t0\t0\t0\t3221225488\r\n"
    "Times New Roman\t12\t1\t0\t255\t0\t1\t16\r\n";
const char kCells[] = "cell_format_store.srd";
const char kCellRows[] =
    "1\t3221225472\t0\t16777215\t1\t2\t0\t1\t1\t1\t1\t0\t0\t0\t0\r\n"
    "2\t3221225472\t164\t16777215\t1\t2\t1\t1\t1\t1\t1\t0\t0\t0\t0\r\n"
    "3\t4294967295\t164\t16777215\t1\t2\t1\t1\t1\t1\t1\t0\t0\t0\t0\r\n";
const char kFormats[] = "num_format_store.srd";
const char kFormatRows[] = "General\t0\r\n#,##0.00\t4\r\n0%\t9\r\n";
const char kBands[] = "band_row_store.srd";
const char kBandRows[] = "0\t80\t0\t0\t0\t0\t0\t0\t1\t1\r\n80\t160\t0\t0\t0\t0\t0\t0\t2\t2\r\n";

// x1 between 70 and 130 matches only row 2 (100). Backwards from 4, x1<=370 skips row 4 (400) and
// stops at row 3 (250) before reaching row 1. X2<430 backwards skips row 4 (520) for row 3 (400).
// First = Last = 3 searches that one row. Empty stores answer 0 whichever way the range runs.
INSTANTIATE_TEST_SUITE_P(Grid, FindTest,
                         testing::Values(CFindCase{kGrid, kGridRows, "x1<=130 AND x1 >= 70", 1, 4, 2},
                                         CFindCase{kGrid, kGridRows, "x1=250", 1, 4, 3},
                                         CFindCase{kGrid, kGridRows, "x1= 251", 1, 4, 0},
                                         CFindCase{kGrid, kGridRows, "x1<= 370", 4, 1, 3},  // backwards
                                         CFindCase{kGrid, kGridRows, "x1>=-30", 1, 4, 1},
                                         CFindCase{kGrid, kGridRows, "x1> -30 and x1 <-5", 1, 4, 0},
                                         CFindCase{kGrid, kGridRows, "X2<430", 4, 1, 3},  // column name in another case
                                         CFindCase{kGrid, kGridRows, "x2<= 430 AND x2>= 370", 1, 4, 3},
                                         CFindCase{kGrid, kGridRows, "x1 >= 0", 3, 3, 3},
                                         CFindCase{kGrid, "", "x1=0", 1, 0, 0},
                                         CFindCase{kGrid, "", "x1<= -30", 0, 1, 0}));

// The two Arial rows differ in their sixth and last fields, so the full match lands on row 2, not
// row 1. The quote inside O'Brien answers -1 rather than 0. Backwards from 2, y2<100 passes row 2
// (160) and finds row 1 (80). Y1<100 AND Y2>100 matches only row 2 (80 to 160).
INSTANTIATE_TEST_SUITE_P(
    Caches, FindTest,
    testing::Values(
        CFindCase{kFonts, kFontRows,
                  "name='Arial' and Size =10 and Color =0 and Bold =0 and Italic =0 and Strikeout =0 and Underline =0",
                  1, 3, 2},
        CFindCase{kFonts, kFontRows, "name='Times New Roman' and Size =12 and Color =255", 1, 3, 3},
        CFindCase{kFonts, kFontRows, "name='O'Brien' and Size =10", 1, 3, -1},  // unescaped quote: an error
        CFindCase{kCells, kCellRows,
                  "xlFont=3221225472 and xlNumFormat=164 and AlignH=1 and AlignV=2 and Wrap=1 and BkColor=16777215 "
                  "and BorderLeft=1 and BorderRight=1 and BorderTop=1 and BorderBottom=1 and BorderLeftColor=0 and "
                  "BorderRightColor=0 and BorderTopColor=0 and BorderBottomColor=0",
                  1, 3, 2},
        CFindCase{kCells, kCellRows, "xlFont=4294967295", 1, 3, 3},
        CFindCase{kFormats, kFormatRows, "Format='#,##0.00'", 1, 3, 2},
        CFindCase{kFormats, kFormatRows, "Format='0.0'", 1, 3, 0}, CFindCase{kBands, kBandRows, "y2<100", 2, 1, 1},
        CFindCase{kBands, kBandRows, "OldRowNum=2", 1, 2, 2},
        CFindCase{kBands, kBandRows, "Y1<100 AND Y2>100", 1, 2, 2}));

// A null handle answers at most 0. Unknown columns and incomplete expressions answer below 0,
// which sets errors apart from a search that finds nothing.
TEST(FindHandleTest, HandleZeroAndBadExpressionsAnswerNegative) {
  EXPECT_LE(dwFind(nullptr, "x1=0", 1, 0), 0);
  CStore store = FilledStore(kGrid, kGridRows);
  EXPECT_LT(dwFind(store.Handle(), "nosuchcolumn=1", 1, 4), 0);
  EXPECT_LT(dwFind(store.Handle(), "x1=", 1, 4), 0);
}

}  // namespace
