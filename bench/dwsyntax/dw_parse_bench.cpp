// dw_parse_bench [columns] [target bytes]: builds a grid DataWindow source of
// the given size (default 300 columns, about 2 MB, most of it a data block),
// compiles it, and prints the time taken and the memory the process needed.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_writer.h"

namespace {

// Column i has type kTypes[i % 7], and Value is called with column % 7. Each value therefore
// matches its column's type.
const char* const kTypes[] = {"long", "char(20)", "number", "decimal(2)", "date", "datetime", "ulong"};

std::string ColumnName(int i) { return "col_" + std::to_string(i); }

std::string Value(int type, int row, int column) {
  // For row 2 and column 3, n = 62 + 21 = 83, and type 3 gives "83.50".
  int n = row * 31 + column * 7;
  switch (type) {
    case 0:
      return std::to_string(n - 5000);
    case 1:
      return "\"text ~\"" + std::to_string(n) + "~\"\"";
    case 2:
      return std::to_string(n) + ".25";
    case 3:
      return std::to_string(n % 100000) + ".50";
    case 4:
      // For n = 83 this builds "2018-03-12". The year runs from 2010 to 2024, the month from 01 to
      // 09 and the day from 10 to 18.
      return "\"20" + std::to_string(10 + n % 15) + "-0" + std::to_string(1 + n % 9) + "-1" + std::to_string(n % 9) +
             "\"";
    case 5:
      // Only the day (10 to 18) and the minute (30 to 39) vary.
      return "\"2024-03-1" + std::to_string(n % 9) + " 12:3" + std::to_string(n % 10) + ":00\"";
    default:
      return std::to_string(4294967295u - static_cast<unsigned>(n));
  }
}

// Objects are built before the data so that their length counts toward `target`. Data rows are
// added whole until header, data and objects together reach `target`. When they already do, the
// data block stays empty.
std::string BuildSource(int columns, size_t target) {
  std::string s = "$PBExportHeader$bench_grid.srd\r\nrelease 9;\r\n";
  s += "datawindow(units=0 timer_interval=0 color=1073741824 processing=1 print.margin.left = 110 )\r\n";
  s += "header(height=80 color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n";
  s += "footer(height=0 color=\"536870912\" )\r\ndetail(height=76 color=\"536870912\" )\r\n";
  s += "table(";
  for (int i = 0; i < columns; ++i) {
    // Every column definition ends in CRLF plus a space that indents the next one.
    s += "column=(type=" + std::string(kTypes[i % 7]) + " updatewhereclause=yes name=" + ColumnName(i) +
         " dbname=\"t." + ColumnName(i) + "\" )\r\n ";
  }
  s += "retrieve=\"SELECT * FROM t\" )\r\n";
  std::string objects;
  for (int i = 0; i < columns; ++i) {
    std::string x = std::to_string(9 + i * 300);
    objects += "text(band=header alignment=\"2\" text=\"Column " + std::to_string(i) +
               "\" border=\"6\" color=\"33554432\" x=\"" + x +
               "\" y=\"4\" height=\"72\" width=\"290\" html.valueishtml=\"0\" name=" + ColumnName(i) +
               "_t visible=\"1\" font.face=\"Arial\" font.height=\"-9\" font.weight=\"700\" font.family=\"2\" "
               "font.pitch=\"2\" font.charset=\"0\" background.mode=\"2\" background.color=\"12632256\" )\r\n";
    // Column ids run from 1, but names from col_0.
    objects +=
        "column(band=detail id=" + std::to_string(i + 1) +
        " alignment=\"0\" tabsequence=32766 border=\"0\" color=\"0~tif(" + ColumnName(i) + " > 0, 0, 255)\" x=\"" + x +
        "\" y=\"4\" height=\"68\" width=\"290\" format=\"[general]\" html.valueishtml=\"0\" name=" + ColumnName(i) +
        " visible=\"1\" edit.limit=0 edit.case=any edit.autoselect=yes font.face=\"Arial\" "
        "font.height=\"-9\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" "
        "background.mode=\"1\" background.color=\"536870912\" )\r\n";
  }
  objects += "htmltable(border=\"1\" )\r\n";
  s += "data(";
  // The size check comes only between rows, so the result can exceed `target` by up to one row.
  for (int row = 0; s.size() + objects.size() < target; ++row) {
    for (int column = 0; column < columns; ++column) {
      s += Value(column % 7, row, column);
      s += ',';
    }
    s += "\r\n";
  }
  s += ")\r\n";
  // The data block comes before every object in the returned source.
  return s + objects;
}

// The frequency is queried on each call and converted to seconds.
double Now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS Memory() {
  // Zero-initialising leaves every counter 0 if the call fails, because its result is not checked.
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

double Mb(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument gives 0 columns, which the next check raises to 1.
  int columns = argc > 1 ? std::atoi(argv[1]) : 300;
  size_t target = argc > 2 ? static_cast<size_t>(std::atof(argv[2])) : 2 * 1024 * 1024;
  if (columns < 1) columns = 1;
  // The source is built before the baseline, so its own memory is not counted as parse growth.
  std::string source = BuildSource(columns, target);

  PROCESS_MEMORY_COUNTERS before = Memory();
  double start = Now();
  pbrt::dwsyntax::CDwModel model;
  pbrt::dwsyntax::CDwSyntaxError error;
  if (!pbrt::dwsyntax::ParseDwSyntax(source, model, error)) {
    std::printf("refused: %s\n", error.Text().c_str());
    return 1;
  }
  double parsed = Now();
  // Memory is read after parsing and before writing, so the peak growth covers the parse alone.
  PROCESS_MEMORY_COUNTERS after = Memory();
  std::string written = pbrt::dwsyntax::WriteDwSyntax(model, pbrt::dwsyntax::CDwWriteOptions{true, true});
  double wrote = Now();

  std::printf("source            %.2f MB (%d columns, %zu rows, %zu objects)\n", Mb(source.size()), columns,
              model.Data.RowCount(), model.Objects.size());
  std::printf("parse             %.1f ms\n", (parsed - start) * 1000.0);
  std::printf("write             %.1f ms (%.2f MB)\n", (wrote - parsed) * 1000.0, Mb(written.size()));
  // The last figure divides the parse's peak working-set growth by the source's byte count.
  std::printf(
      "peak working set  %.2f MB before parse, %.2f MB after (+%.2f MB, %.1f x source)\n",
      Mb(before.PeakWorkingSetSize), Mb(after.PeakWorkingSetSize),
      Mb(after.PeakWorkingSetSize - before.PeakWorkingSetSize),
      static_cast<double>(after.PeakWorkingSetSize - before.PeakWorkingSetSize) / static_cast<double>(source.size()));
  std::printf("peak commit       %.2f MB before parse, %.2f MB after (+%.2f MB)\n", Mb(before.PeakPagefileUsage),
              Mb(after.PeakPagefileUsage), Mb(after.PeakPagefileUsage - before.PeakPagefileUsage));
  return 0;
}
