// Benchmark of evaluating expressions at every row (a program of its own,
// not a ctest test), as the library does for each registered expression: a
// 100,000-row DataStore in groups of 100 rows, read through
// Describe("Evaluate('<expression>', <row>)") and through the item getters
// of a group-trailer computed field. A group's sum must be found once per
// group, not once per row: its cost per row stays near the scalar one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"

namespace {

constexpr long kRows = 100000;
constexpr long kGroupRows = 100;

const char kStore[] =
    "release 9; datawindow(units=0) detail(height=60) "
    "table(column=(type=long name=grp) column=(type=long name=qty) column=(type=number name=amount)) "
    "group(level=1 header.height=60 trailer.height=60 by=(\"grp\")) "
    "compute(band=trailer.1 name=grp_total expression=\"sum(amount for group 1)\") "
    "compute(band=detail name=line_value expression=\"if(qty > 50, qty * amount, 0)\")";

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Describe("Evaluate('<expression>', <row>)") at every row; microseconds per row.
double EvaluateEveryRow(HWND h, const std::string& expression, double& checksum) {
  auto start = std::chrono::steady_clock::now();
  for (long row = 1; row <= kRows; ++row) {
    std::string request = "Evaluate('" + expression + "', " + std::to_string(row) + ")";
    char* answer = dwDescribe(h, request.c_str());
    if (answer != nullptr) {
      checksum += std::atof(answer);
      dwStgFree(h, answer);
    }
  }
  return Seconds(start) * 1e6 / kRows;
}

double ReadEveryRow(HWND h, short column, double& checksum) {
  auto start = std::chrono::steady_clock::now();
  for (long row = 1; row <= kRows; ++row) {
    double value = 0;
    if (dwGetItemDouble(h, row, column, &value, 0, 0) == 1) checksum += value;
  }
  return Seconds(start) * 1e6 / kRows;
}

}  // namespace

int main() {
  HWND h = pbrt::dwengine::CreateDwDataStore(kStore);
  std::string data;
  for (long row = 1; row <= kRows; ++row) {
    data += std::to_string((row - 1) / kGroupRows + 1) + "\t" + std::to_string(row % 100) + "\t" +
            std::to_string(row % 997) + ".25\r\n";
  }
  DwImportTextRequest request = {data.c_str(), kDwImportTextFlags, {}};
  SendMessageA(h, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request));
  std::printf("%ld rows in groups of %ld\n", FNX_DataWindowGetRowCount(h), kGroupRows);

  double checksum = 0;
  std::printf("Evaluate scalar 'if(qty > 50, qty * amount, 0)': %.2f us per row\n",
              EvaluateEveryRow(h, "if(qty > 50, qty * amount, 0)", checksum));
  std::printf("Evaluate 'sum(amount for group 1)':             %.2f us per row\n",
              EvaluateEveryRow(h, "sum(amount for group 1)", checksum));
  std::printf("Evaluate 'sum(amount for all)':                 %.2f us per row\n",
              EvaluateEveryRow(h, "sum(amount for all)", checksum));
  std::printf("dwGetItemDouble of line_value (detail):         %.2f us per row\n",
              ReadEveryRow(h, dwGetColumnNumber(h, "line_value"), checksum));
  std::printf("dwGetItemDouble of grp_total (trailer.1 sum):   %.2f us per row\n",
              ReadEveryRow(h, dwGetColumnNumber(h, "grp_total"), checksum));
  // After a change every group is found again, once.
  long one = 1;
  dwSetItemLong(h, 1, 2, &one);
  std::printf("grp_total again after an item change:           %.2f us per row\n",
              ReadEveryRow(h, dwGetColumnNumber(h, "grp_total"), checksum));
  std::printf("(checksum %.0f)\n", checksum);
  pbrt::dwengine::DestroyDwDataStore(h);
  return 0;
}
