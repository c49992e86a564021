// Benchmark of the engine's two hot paths (a program of its own, not a
// ctest test): dwFind on a 5,000-row cell-format store by an equality on
// fourteen columns, as the library searches once per cell it writes, and
// dwCompile of a grid DataWindow of about 2 MB of source.
#include <chrono>
#include <cstdio>
#include <string>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"

namespace {

// The store has fifteen columns and zero-height bands. Each imported line supplies its
// tab-separated fields in this column order.
const char kCellFormatStore[] =
    " release 9 ;  datawindow(units=0 processing=1  )   header(height=0 )    detail(height=0 )    summary(height=0 )"
    "   table( column=(type=ulong updatewhereclause=no name=xlformat dbname='xlformat' ) column=(type=ulong "
    "updatewhereclause=no name=xlfont dbname='xlfont' ) column=(type=number updatewhereclause=no name=xlnumformat "
    "dbname='xlnumFormat' ) column=(type=ulong updatewhereclause=no name=bkcolor dbname='bkColor' ) "
    "column=(type=number updatewhereclause=no name=alignh dbname='alignH' ) column=(type=number updatewhereclause=no "
    "name=alignv dbname='alignV' ) column=(type=number updatewhereclause=no name=wrap dbname='wrap' ) "
    "column=(type=number updatewhereclause=no name=borderleft dbname='borderLeft' ) column=(type=number "
    "updatewhereclause=no name=borderright dbname='borderRight' ) column=(type=number updatewhereclause=no "
    "name=bordertop dbname='borderTop' ) column=(type=number updatewhereclause=no name=borderbottom "
    "dbname='borderBottom' ) column=(type=ulong updatewhereclause=no name=borderleftcolor dbname='borderLeftColor' ) "
    "column=(type=ulong updatewhereclause=no name=borderrightcolor dbname='borderRightColor' ) column=(type=ulong "
    "updatewhereclause=no name=bordertopcolor dbname='borderTopColor' ) column=(type=ulong updatewhereclause=no "
    "name=borderbottomcolor dbname='borderBottomColor' ) )";

// Elapsed time on the steady clock since `since`, in seconds as a double.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The expression tests fourteen columns, every one except xlformat, against the values BenchFind
// imports for `row`. For row 8 that is xlNumFormat=1 and BkColor=8. BkColor holds the row number,
// so only that row can match.
std::string FindExpression(unsigned font, int row) {
  return "xlFont=" + std::to_string(font) + " and xlNumFormat=" + std::to_string(row % 7) +
         " and AlignH=1 and AlignV=2 and Wrap=0 and BkColor=" + std::to_string(row) +
         " and BorderLeft=1 and BorderRight=1 and BorderTop=1 and BorderBottom=1 and BorderLeftColor=0 and "
         "BorderRightColor=0 and BorderTopColor=0 and BorderBottomColor=0";
}

// Builds a 5,000-row store, then times 2,000 searches that each expect one known row.
void BenchFind() {
  const int kRows = 5000;
  HWND h = pbrt::dwengine::CreateDwDataStore(kCellFormatStore);
  std::string data;
  for (int row = 1; row <= kRows; ++row) {
    // The font cycles through 50 values in steps of 16. Row 3 gives the base plus 48, and row 53
    // gives the same value again.
    unsigned font = 3221225472u + static_cast<unsigned>(row % 50) * 16;
    // Each line has fifteen fields ending in CRLF. The first and fourth fields are both the row
    // number.
    data += std::to_string(row) + "\t" + std::to_string(font) + "\t" + std::to_string(row % 7) + "\t" +
            std::to_string(row) + "\t1\t2\t0\t1\t1\t1\t1\t0\t0\t0\t0\r\n";
  }
  DwImportTextRequest request = {data.c_str(), kDwImportTextFlags, {}};
  // The whole text goes in through a single import message before any timing starts.
  SendMessageA(h, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request));
  const int kSearches = 2000;
  long found = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSearches; ++i) {
    // The stride spreads the searched rows over the store. i=0 gives 1, i=1 gives 2478, i=2 gives
    // 4955 and i=3 gives 7431 % 5000 + 1 = 2432.
    int row = 1 + (i * 2477) % kRows;
    unsigned font = 3221225472u + static_cast<unsigned>(row % 50) * 16;
    // Building the expression string happens inside the timed loop. A search counts only when
    // dwFind, searching rows 1 to kRows, returns exactly the expected row.
    found += dwFind(h, FindExpression(font, row).c_str(), 1, kRows) == row ? 1 : 0;
  }
  double seconds = Seconds(start);
  // The time per search is seconds × 1e6 / 2000.
  std::printf("dwFind, %d rows, 14-column equality: %.1f us per search (%ld of %d found)\n", kRows,
              seconds * 1e6 / kSearches, found, kSearches);
  pbrt::dwengine::DestroyDwDataStore(h);
}

void BenchCompile() {
  const int kColumns = 400;
  // The grid has 400 char(40) columns, each with a header label and a detail field 300 units
  // further right than the last.
  std::string syntax =
      "release 9;\r\ndatawindow(units=0 processing=1 color=16777215 )\r\n"
      "header(height=80 )\r\ndetail(height=76 )\r\nsummary(height=0 )\r\nfooter(height=0 )\r\ntable(";
  for (int c = 1; c <= kColumns; ++c) {
    syntax += "column=(type=char(40) updatewhereclause=yes name=col_" + std::to_string(c) + " dbname=\"t.col_" +
              std::to_string(c) + "\" )\r\n";
  }
  syntax += ")\r\n";
  for (int c = 1; c <= kColumns; ++c) {
    std::string n = std::to_string(c), x = std::to_string(c * 300);
    syntax += "text(band=header alignment=\"0\" text=\"Column " + n + "\" border=\"6\" color=\"33554432\" x=\"" + x +
              "\" y=\"4\" height=\"72\" width=\"290\" name=col_" + n +
              "_t font.face=\"Arial\" font.height=\"-9\" font.weight=\"700\" background.mode=\"2\" "
              "background.color=\"12632256\" )\r\n";
    // The color value pairs a default with a tif expression on the column itself, so every field
    // carries one expression to compile.
    syntax += "column(band=detail id=" + n + " alignment=\"0\" tabsequence=" + n +
              " border=\"0\" color=\"33554432~tif(col_" + n + " = 'x', 255, 0)\" x=\"" + x +
              "\" y=\"4\" height=\"68\" width=\"290\" format=\"[general]\" name=col_" + n +
              " edit.limit=40 edit.case=any font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" "
              "background.mode=\"1\" background.color=\"536870912\" )\r\n";
  }
  syntax += "data(";
  // The data block grows in whole lines of 400 quoted values. Size is checked only between lines,
  // so the source can exceed 2 MiB by up to one line.
  while (syntax.size() < 2 * 1024 * 1024) {
    for (int c = 1; c <= kColumns; ++c) syntax += "\"value " + std::to_string(c) + "\",";
    syntax += "\r\n";
  }
  syntax += ")\r\n";
  // The buffer is zeroed so that errors[0] shows whether dwCompile wrote a message.
  char errors[1024] = {};
  auto start = std::chrono::steady_clock::now();
  // Only dwCompile falls inside this timing, and its return value is not kept. Any refusal shows
  // up through `errors`.
  dwCompile(syntax.c_str(), errors, nullptr, 0);
  double compile = Seconds(start);
  start = std::chrono::steady_clock::now();
  // Store creation parses the same source again and loads its data rows, and it is timed on its
  // own.
  HWND h = pbrt::dwengine::CreateDwDataStore(syntax);
  double create = Seconds(start);
  // The ", refused: " text appears only when `errors` is non-empty.
  std::printf("%zu bytes of grid source, %d columns: dwCompile %.0f ms, DataStore with %ld rows %.0f ms%s%s\n",
              syntax.size(), kColumns, compile * 1e3, FNX_DataWindowGetRowCount(h), create * 1e3,
              errors[0] ? ", refused: " : "", errors);
  pbrt::dwengine::DestroyDwDataStore(h);
}

}  // namespace

int main() {
  BenchFind();
  BenchCompile();
  return 0;
}
