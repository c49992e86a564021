// dwFind over stores shaped like the library's working stores and a user's
// drop-down child, with every filter shape the library builds.
#include "expr/dw_find.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "pbrt/expr/table_row_source.h"

namespace {

using pbrt::expr::CDwValue;
using pbrt_test::CTableRowSource;

CDwValue N(double v) { return CDwValue::Number(v); }
CDwValue S(const char* v) { return CDwValue::String(v); }
CDwValue Null() { return CDwValue(); }

// x1/x2 boundaries of a sheet's columns; row 1 starts left of the origin.
std::unique_ptr<CTableRowSource> GridColumns() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{"x1", "x2", "MaxTextWidth"});
  s->AddRow({N(-40), N(100), N(0)});
  s->AddRow({N(100), N(250), N(0)});
  s->AddRow({N(250), N(400), N(0)});
  s->AddRow({N(400), N(600), N(0)});
  return s;
}

std::unique_ptr<CTableRowSource> BandRows() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{"y1", "y2", "textrect_y1", "textrect_y2",
                                                                      "topspace", "bottomspace", "TopLine",
                                                                      "BottomLine", "OldRowNum", "NewRowNum"});
  const double y[][2] = {{0, 60}, {60, 120}, {120, 200}, {200, 260}};
  for (int i = 0; i < 4; ++i) {
    s->AddRow({N(y[i][0]), N(y[i][1]), N(0), N(0), N(0), N(0), S("0"), S("0"), N(i + 1), N(i + 1)});
  }
  return s;
}

std::unique_ptr<CTableRowSource> PageBreaks() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{"RowNum"});
  s->AddRow({N(12)});
  s->AddRow({N(57)});
  return s;
}

// name, size, italic, strikeout, color (ulong), bold, underline, xlfont (ulong)
std::unique_ptr<CTableRowSource> Fonts() {
  auto s = std::make_unique<CTableRowSource>(
      std::vector<std::string>{"name", "size", "italic", "strikeout", "color", "bold", "underline", "xlfont"});
  s->AddRow({S("Arial"), N(10), N(0), N(0), N(0), N(0), N(0), N(3221225472.0)});
  s->AddRow({S("Times New Roman"), N(12), N(1), N(0), N(4294967295.0), N(1), N(0), N(4294967295.0)});
  s->AddRow({S("Arial"), N(10), N(0), N(0), N(255), N(1), N(1), N(0)});
  return s;
}

std::unique_ptr<CTableRowSource> NumFormats() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{"format", "xlnumformat"});
  s->AddRow({S("#,##0.00"), N(164)});
  s->AddRow({Null(), N(165)});
  s->AddRow({S(""), N(0)});
  s->AddRow({S("0%"), N(9)});
  return s;
}

std::unique_ptr<CTableRowSource> CellFormats() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{
      "xlformat", "xlfont", "xlnumformat", "bkcolor", "alignh", "alignv", "wrap", "borderleft", "borderright",
      "bordertop", "borderbottom", "borderleftcolor", "borderrightcolor", "bordertopcolor", "borderbottomcolor"});
  s->AddRow({N(1), N(0), N(0), N(0), N(1), N(1), N(0), N(0), N(0), N(0), N(0), N(0), N(0), N(0), N(0)});
  s->AddRow(
      {N(2), N(4294967295.0), N(164), N(13434879), N(2), N(1), N(1), N(1), N(1), N(1), N(1), N(8), N(8), N(8), N(8)});
  s->AddRow({N(3), N(3221225472.0), N(0), N(0), N(1), N(1), N(0), N(0), N(0), N(0), N(0), N(0), N(0), N(0), N(0)});
  return s;
}

std::unique_ptr<CTableRowSource> FontMetrics() {
  auto s = std::make_unique<CTableRowSource>(
      std::vector<std::string>{"name", "size", "bold", "spacecharwidth", "spacecharheight", "hFont"});
  s->AddRow({S("Arial"), N(-13), N(400), N(4), N(16), N(1000)});
  s->AddRow({S("Arial"), N(-13), N(700), N(4), N(16), N(1001)});
  return s;
}

// A user's drop-down child: char, long, date, datetime, time and number
// columns, with null items.
std::unique_ptr<CTableRowSource> DropDownChild() {
  auto s = std::make_unique<CTableRowSource>(std::vector<std::string>{"code", "id", "ship", "stamp", "at", "amount"});
  pbrt::expr::CDwDateTime stamp{{2026, 12, 13}, {8, 30, 0, 0}};
  s->AddRow({S("A"), Null(), Null(), Null(), Null(), Null()});
  s->AddRow({S("B"), N(0), CDwValue::Date(2026, 12, 13), CDwValue::DateTime(stamp), CDwValue::Time(8, 30, 0), N(12.5)});
  s->AddRow({S("C"), N(7), CDwValue::Date(2026, 1, 2), Null(), CDwValue::Time(23, 59, 59), N(-3)});
  return s;
}

std::unique_ptr<CTableRowSource> Empty() {
  return std::make_unique<CTableRowSource>(std::vector<std::string>{"x1", "x2", "MaxTextWidth"});
}

std::map<std::string, std::unique_ptr<CTableRowSource>>& Stores() {
  static auto* stores = [] {
    auto* m = new std::map<std::string, std::unique_ptr<CTableRowSource>>;
    (*m)["grid"] = GridColumns();
    (*m)["band"] = BandRows();
    (*m)["pages"] = PageBreaks();
    (*m)["fonts"] = Fonts();
    (*m)["numformats"] = NumFormats();
    (*m)["cellformats"] = CellFormats();
    (*m)["metrics"] = FontMetrics();
    (*m)["child"] = DropDownChild();
    (*m)["empty"] = Empty();
    return m;
  }();
  return *stores;
}

struct FindCase {
  const char* Store;
  const char* Expression;
  long First;
  long Last;  // 0 means the store's row count
  long Expected;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.Store << ": \"" << c.Expression << "\" " << c.First << ".." << c.Last;
}

class DwFindTest : public testing::TestWithParam<FindCase> {
 protected:
  static pbrt::expr::CDwFunctionRegistry& Functions() {
    static pbrt::expr::CDwFunctionRegistry registry = [] {
      pbrt::expr::CDwFunctionRegistry r;
      pbrt::expr::RegisterDwCoreFunctions(r);
      return r;
    }();
    return registry;
  }
};

// Each case runs twice: reading every row, and with the source skipping rows
// by the key column, which must not change any answer.
TEST_P(DwFindTest, FindsTheExpectedRow) {
  const FindCase& c = GetParam();
  CTableRowSource& source = *Stores().at(c.Store);
  pbrt::expr::CDwExpressionCache cache(Functions());
  long last = c.Last ? c.Last : source.RowCount();
  for (bool skipping : {false, true}) {
    source.SetSkipping(skipping);
    EXPECT_EQ(pbrt::expr::DwFind(cache, source, c.Expression, c.First, last), c.Expected) << "skipping " << skipping;
  }
  source.SetSkipping(false);
}

// Forward searches over all rows unless first/last say otherwise; first > last
// searches backwards. 4 = the row count of grid and band.
const FindCase kLibraryShapes[] = {
    // GridColumnStore, T = 30, x = 100
    {"grid", "x1<=130 AND x1 >= 70", 1, 0, 2},
    {"grid", "x1=100", 1, 0, 2},
    {"grid", "x1<= 70", 4, 1, 1},
    {"grid", "x1>=70", 1, 0, 2},
    {"grid", "x1= 100", 1, 0, 2},
    {"grid", "x1<= 130 AND x1>= 70", 1, 0, 2},
    {"grid", "x1> 130", 1, 0, 3},
    {"grid", "X2<130", 4, 1, 1},
    {"grid", "x2= 250", 1, 0, 2},
    {"grid", "x2<= 280 AND x2>= 220", 1, 0, 2},
    {"grid", "x1> 70", 1, 0, 2},
    {"grid", "x2=400", 1, 0, 3},
    {"grid", "x2<130 AND x2> 70", 1, 0, 1},
    {"grid", "x1<130 AND X1> 70", 1, 0, 2},
    // negative values right after the operator, with and without a blank
    {"grid", "x1=-40", 1, 0, 1},
    {"grid", "x1>=-70", 1, 0, 1},
    {"grid", "x1<-5", 1, 0, 1},
    {"grid", "x1<= -10", 1, 0, 1},
    {"grid", "x1<=-10 AND x1 >= -70", 1, 0, 1},
    {"grid", "x2<-5", 1, 0, 0},
    {"grid", "x1<= -10", 4, 1, 1},
    // PageBreakStore
    {"pages", "RowNum=57", 1, 0, 2},
    {"pages", "RowNum=56", 1, 0, 0},
    // BandRowStore, t = 20, y = 60 / 100 / 120
    {"band", "Y1>=0", 1, 0, 1},
    {"band", "OldRowNum=3", 1, 0, 3},
    {"band", "y1= 60", 1, 0, 2},
    {"band", "y1<= 80 AND y1>= 40", 1, 0, 2},
    {"band", "y1> 80", 1, 0, 3},
    {"band", "y2<80", 4, 1, 1},
    {"band", "y2= 120", 1, 0, 2},
    {"band", "y2=120", 1, 0, 2},
    {"band", "y1=120", 1, 0, 3},
    {"band", "y2<130 AND Y2> 70", 1, 0, 2},
    {"band", "y1<130 AND Y1> 70", 1, 0, 3},
    {"band", "Y1<100 AND Y2>100", 1, 0, 2},
    {"band", "Y1>100", 1, 0, 3},
    {"band", "Y1<100", 4, 1, 2},
    {"band", "Y1=120", 1, 0, 3},
    {"band", "Y2=120", 1, 0, 2},
    {"band", "Y1>120", 1, 0, 4},
    {"band", "Y2<120", 4, 1, 1},
    // Font cache: ulong colours and addresses in their full range
    {"fonts", "name='Arial' and Size =10 and Color =0 and Bold =0 and Italic =0 and Strikeout =0 and Underline =0", 1,
     0, 1},
    {"fonts",
     "name='Times New Roman' and Size =12 and Color =4294967295 and Bold =1 and Italic =1 and Strikeout =0 and "
     "Underline =0",
     1, 0, 2},
    {"fonts", "name='Arial' and Size =10 and Color =255 and Bold =1 and Italic =0 and Strikeout =0 and Underline =1", 1,
     0, 3},
    {"fonts", "name='Arial' and Size =11 and Color =0 and Bold =0 and Italic =0 and Strikeout =0 and Underline =0", 1,
     0, 0},
    {"fonts", "name='arial' and Size =10", 1, 0, 0},  // texts compare with their letter case
    // A face name with a quote breaks the text: an error, which the library counts as a miss.
    {"fonts", "name='O'Brien' and Size =10 and Color =0 and Bold =0 and Italic =0 and Strikeout =0 and Underline =0", 1,
     0, -1},
    // Number-format cache: the empty text matches only the empty item, never null
    {"numformats", "Format='0%'", 1, 0, 4},
    {"numformats", "Format=''", 1, 0, 3},
    {"numformats", "Format='#,##0.00'", 1, 0, 1},
    {"numformats", "Format='0.0'", 1, 0, 0},
    // Cell-format cache
    {"cellformats",
     "xlFont=3221225472 and xlNumFormat=0 and AlignH=1 and AlignV=1 and Wrap=0 and BkColor=0 and BorderLeft=0 and "
     "BorderRight=0 and BorderTop=0 and BorderBottom=0 and BorderLeftColor=0 and BorderRightColor=0 and "
     "BorderTopColor=0 and BorderBottomColor=0",
     1, 0, 3},
    {"cellformats",
     "xlFont=4294967295 and xlNumFormat=164 and AlignH=2 and AlignV=1 and Wrap=1 and BkColor=13434879 and "
     "BorderLeft=1 and BorderRight=1 and BorderTop=1 and BorderBottom=1 and BorderLeftColor=8 and "
     "BorderRightColor=8 and BorderTopColor=8 and BorderBottomColor=8",
     1, 0, 2},
    {"cellformats",
     "xlFont=0 and xlNumFormat=0 and AlignH=1 and AlignV=1 and Wrap=0 and BkColor=0 and BorderLeft=0 and "
     "BorderRight=0 and BorderTop=0 and BorderBottom=0 and BorderLeftColor=0 and BorderRightColor=0 and "
     "BorderTopColor=0 and BorderBottomColor=0",
     1, 0, 1},
    {"cellformats", "xlFont=4294967294", 1, 0, 0},
    // Screen-font cache: negative heights
    {"metrics", "name = 'Arial' and size=-13 and bold=700", 1, 0, 2},
    {"metrics", "name = 'Arial' and size=13 and bold=400", 1, 0, 0},
    // Drop-down lookups: quoted values for char and date kinds, numbers otherwise
    {"child", "code='B'", 1, 0, 2},
    {"child", "id=0.000000", 1, 0, 2},
    {"child", "id=7", 1, 0, 3},
    {"child", "ship='2026-12-13'", 1, 0, 2},
    {"child", "ship='2026-12-13 00:00:00'", 1, 0, 2},
    {"child", "ship='2026-01-02'", 1, 0, 3},
    {"child", "stamp='2026-12-13 08:30:00'", 1, 0, 2},
    {"child", "stamp='2026-12-13'", 1, 0, 0},
    {"child", "at='08:30:00'", 1, 0, 2},
    {"child", "at='23:59:59'", 1, 0, 3},
    {"child", "amount=12.5", 1, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(LibraryShapes, DwFindTest, testing::ValuesIn(kLibraryShapes));

const FindCase kRanges[] = {
    {"grid", "x1>=0", 1, 4, 2},   {"grid", "x1>=0", 4, 1, 4},   {"grid", "x1>=0", 3, 1, 3},
    {"grid", "x1>=0", 2, 4, 2},   {"grid", "x1>=0", 3, 3, 3},   {"grid", "x1=100", 3, 4, 0},
    {"grid", "x1=100", 4, 3, 0},  {"grid", "x1=100", 0, 99, 2},  // clipped to 1..4
    {"grid", "x1>=0", 99, -5, 4},                                // clipped to 4..1
    {"grid", "x1=-40", 5, 9, 0},                                 // beyond the last row
    {"grid", "x1=-40", 1, 0, 1},                                 // 1..0 holds row 1 once clipped
    {"empty", "x1=0", 1, 0, 0},   {"empty", "x1=0", 1, 1, 0},   {"empty", "x1=0", 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Ranges, DwFindTest, testing::ValuesIn(kRanges));

const FindCase kLogic[] = {
    {"grid", "x1=100 and x2=250", 1, 0, 2},
    {"grid", "X1=100 AND X2=250", 1, 0, 2},
    {"grid", "x1=100 And x2=400", 1, 0, 0},
    {"grid", "x1=250 or x2=250", 1, 0, 2},
    {"grid", "x1=1 OR x2=600", 1, 0, 4},
    {"grid", "not x1=-40", 1, 0, 2},
    {"grid", "NOT (x1 < 200)", 1, 0, 3},
    {"grid", "#1=100", 1, 0, 2},
    {"grid", "#2 = #1 + 150", 1, 0, 2},
    {"grid", "(x2 - x1) = 150", 1, 0, 2},
    {"grid", "x1 = 100 or x1 = 250 and x2 = 400", 1, 0, 3},  // and, or: one level, from the left
    {"child", "id=0 or code='C'", 1, 0, 2},                  // null or false: not true
    {"child", "not id=7", 1, 0, 2},                          // not null stays null
    {"child", "id=7 or code='A'", 1, 0, 1},                  // null or true: true
    {"child", "If(code='A', 1, 2) = 2", 1, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Logic, DwFindTest, testing::ValuesIn(kLogic));

// Expressions that cannot be used give a negative answer, on empty stores too.
const FindCase kErrors[] = {
    {"grid", "x1=", 1, 0, -1},
    {"grid", "x1 = (1", 1, 0, -1},
    {"grid", "", 1, 0, -1},
    {"grid", "nosuch=1", 1, 0, -1},
    {"empty", "nosuch=1", 1, 0, -1},
    {"grid", "#9=1", 1, 0, -1},
    {"grid", "#0=1", 1, 0, -1},
    {"grid", "x1", 1, 0, -1},  // not a condition
    {"grid", "x1 + 1", 1, 0, -1},
    {"grid", "x1='abc'", 1, 0, -1},  // a number against a text that is no number
    {"grid", "x1='100'", 1, 0, 2},   // ... and against one that is
    {"grid", "x1=1 and 5", 1, 0, -1},
    {"grid", "x1=100 @ 2", 1, 0, -1},
    {"grid", "x1='100", 1, 0, -1},
    {"grid", "nofunc(x1)=1", 1, 0, -1},
    {"grid", "If(x1=1, 2)=2", 1, 0, -1},
    {"grid", "x1/0=1", 1, 0, -1},
    {"child", "ship='not a date'", 1, 0, -1},
    {"child", "at='2026-12-13'", 1, 0, -1},  // a time against a date
};
INSTANTIATE_TEST_SUITE_P(Errors, DwFindTest, testing::ValuesIn(kErrors));

}  // namespace
