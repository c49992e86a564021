// Time to prepare one layout (objects read, column edges, grid columns,
// rows, column widths) of two DataWindows made from generated sources in
// the painter's shape: a free-form report of 200 objects (100 labels and
// 100 columns in a staggered form) and a grid of 50 columns. Prints the
// average and the slowest of `rounds` layouts of each.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "context/converter_context.h"
#include "export/progress_state.h"
#include "host/pbrt_host.h"
#include "layout/dw_layout.h"
#include "systemlibrary/system_library.h"

namespace {

// Converts a steady_clock duration into fractional milliseconds.
double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The font and background attributes shared by every label and column; the string also closes the
// object's parenthesis and ends its line, so it must be appended last.
const char kFont[] =
    " font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" "
    "font.charset=\"0\" background.mode=\"1\" background.color=\"536870912\" )\r\n";

// One char(20) column per number, named c1..cN, so the column with id=n in the objects below is
// cn.
std::string Table(int columns) {
  std::string table = "table(";
  for (int i = 1; i <= columns; ++i) {
    table += "column=(type=char(20) updatewhereclause=yes name=c" + std::to_string(i) + " dbname=\"c" +
             std::to_string(i) + "\" )\r\n ";
  }
  return table + ")\r\n";
}

// `rows` lines of `columns` quoted values "r<row>c<column>", each followed by a comma; rows 0
// gives an empty data( ).
std::string Data(int columns, int rows) {
  std::string data = "data(";
  for (int row = 1; row <= rows; ++row) {
    for (int i = 1; i <= columns; ++i) data += "\"r" + std::to_string(row) + "c" + std::to_string(i) + "\",";
    data += "\r\n";
  }
  return data + ")\r\n";
}

// FreeForm passes processing 0 and Grid passes 1; the detail band's height is the caller's.
std::string Header(int processing, int detailHeight) {
  return "$PBExportHeader$bench.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=" +
         std::to_string(processing) +
         " print.documentname=\"\" )\r\n"
         "header(height=88 color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\ndetail(height=" +
         std::to_string(detailHeight) + " color=\"536870912\" )\r\n";
}

// 100 label and column pairs, four to a line, each line a little off the
// one above, as hand-arranged forms are.
std::string FreeForm(int rows) {
  const int pairs = 100;
  // The detail band is 25 lines of 90 plus 40, 2290: the last line's objects start at 10 + 24 * 90
  // = 2170 and end at 2234, inside the band.
  std::string source = Header(0, 25 * 90 + 40) + Table(pairs) + Data(pairs, rows);
  for (int i = 0; i < pairs; ++i) {
    const int x = 20 + (i % 4) * 900 + (i / 4) % 3;
    const int y = 10 + (i / 4) * 90;
    const std::string n = std::to_string(i + 1);
    source += "text(band=detail alignment=\"1\" text=\"Field " + n + ":\" border=\"0\" color=\"0\" x=\"" +
              std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" height=\"64\" width=\"300\" name=c" + n +
              "_t visible=\"1\"" + kFont;
    // The column sits 320 to the right of its 300-wide label, at the same y, and its id and name
    // match table column cn.
    source += "column(band=detail id=" + n + " alignment=\"0\" tabsequence=" + n + " border=\"0\" color=\"0\" x=\"" +
              std::to_string(x + 320) + "\" y=\"" + std::to_string(y) +
              "\" height=\"64\" width=\"540\" format=\"[general]\" name=c" + n + " visible=\"1\" edit.limit=20" + kFont;
  }
  return source;
}

std::string Grid(int rows) {
  const int columns = 50;
  std::string source = Header(1, 76) + Table(columns) + Data(columns, rows);
  for (int i = 0; i < columns; ++i) {
    // Columns 300 apart and 290 wide leave a gap of 10; column 50 starts at 9 + 49 * 300 = 14709.
    const int x = 9 + i * 300;
    const std::string n = std::to_string(i + 1);
    // The header label and the detail column share x, so each header sits above its column.
    source += "text(band=header alignment=\"2\" text=\"Column " + n + "\" border=\"0\" color=\"0\" x=\"" +
              std::to_string(x) + "\" y=\"8\" height=\"64\" width=\"290\" name=c" + n + "_t visible=\"1\"" + kFont;
    source += "column(band=detail id=" + n + " alignment=\"0\" tabsequence=" + n + " border=\"0\" color=\"0\" x=\"" +
              std::to_string(x) + "\" y=\"4\" height=\"64\" width=\"290\" format=\"[general]\" name=c" + n +
              " visible=\"1\" edit.limit=20" + kFont;
  }
  return source;
}

// Compiles the source once into a data store, then builds a new layout each round and times only
// Prepare; it prints and returns false at the first failure.
bool Measure(pbrt::host::CPbrtSession& session, CConverterContext& context, const char* what, const std::string& source,
             int rounds) {
  std::string error;
  PbObjectInstance dw = session.CreateDataStore(source, &error);
  if (dw == nullptr) {
    std::printf("%s: the source does not compile: %s\n", what, error.c_str());
    return false;
  }
  double total = 0, slowest = 0;
  for (int round = 0; round < rounds; ++round) {
    CProgressState progress;
    // Each round has its own progress state and layout object, so no round works on another's
    // prepared layout.
    CDwLayout* layout = new CDwLayout(&context);
    const auto start = std::chrono::steady_clock::now();
    const int prepared = layout->Prepare(dw, session.Handle(dw), &progress);
    // The time is taken before Delete, so releasing the layout is not counted.
    const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
    // The layout is released before the result is checked, so a refused layout is released too.
    layout->Delete();
    // Any result other than 1 counts as a refusal.
    if (prepared != 1) {
      std::printf("%s: the layout was refused\n", what);
      return false;
    }
    total += ms;
    slowest = std::max(slowest, ms);
  }
  // The division is by rounds, which main has already checked is at least 1.
  std::printf("%-26s %8.2f ms per layout (slowest %.2f ms, %d rounds)\n", what, total / rounds, slowest, rounds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, which the check below rejects for rounds; rows 0
  // is accepted and gives sources with empty data.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int rows = argc > 2 ? std::atoi(argv[2]) : 100;
  if (rounds <= 0 || rows < 0) {
    std::printf("usage: layout_bench [rounds] [rows]\n");
    return 2;
  }
  pbrt::host::CPbrtRuntime runtime;
  // The runtime must load before a session is made on it.
  if (!runtime.Load()) {
    std::printf("cannot load the stand-in runtime beside the program\n");
    return 1;
  }
  systemlibrary::CSystemLibrary binding;
  binding.Load();
  pbrt::host::CPbrtSession session(runtime);
  // One converter context, built on the session's context, serves both measurements.
  CConverterContext context(session.Context());
  // && stops at the first failure: the grid is not measured when the free form fails, and the exit
  // code is then 1.
  const bool ok = Measure(session, context, "free form, 200 objects", FreeForm(rows), rounds) &&
                  Measure(session, context, "grid, 50 columns", Grid(rows), rounds);
  return ok ? 0 : 1;
}
