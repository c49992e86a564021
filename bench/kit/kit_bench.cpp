// Measures the kit against libxlsxwriter on the same workbook: rows of 10
// columns (100,000 unless --rows says otherwise), mixed text and numbers, 20
// distinct formats, saved as .xlsx. With --xls it measures the kit's two
// writers against each other instead: the same cells in 60,000 rows unless
// --rows says otherwise (the .xls format holds 65,536), saved as .xlsx and
// as .xls. Each side runs in a process of its own so that peak memory is
// its own; the parent starts them and prints the times, peaks and ratios.
//
// Memory, per side: the peak working set is the system's own figure
// (PeakWorkingSetSize, which Wine keeps as Windows does); the peak private
// bytes are sampled every millisecond while the side runs, because Wine's
// PeakPagefileUsage is only the current value, not a peak. Sampling can miss
// a spike shorter than a millisecond.
//
// Both sides write the same faces: the text columns use "SimSun", whose name
// is the same bytes in every code page and in UTF-8, and the kit's standard
// font is libxlsxwriter's own default (Calibri 11).
//
//   kit_bench [--xls] [--rows N] [--rounds N]   compare (default 3 rounds, medians)
//   kit_bench --help
//   kit_bench --run <mode> <rows> <file>        one measured run of kit, direct
//                                               or xls; prints "ms peak_ws peak_private"
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/libxl.h"
#include "support/child_run.h"

namespace {

constexpr int kRows = 100000;
constexpr int kXlsRows = 60000;
constexpr int kMaxXlsRows = 65536;
constexpr int kMaxRows = 1048576;
constexpr int kColumns = 10;
// An ASCII face: the same name whichever code page the kit runs under.
constexpr char kTextFace[] = "SimSun";

const char* const kCities[] = {"Beijing",  "Shanghai", "Guangzhou", "Shenzhen", "Chengdu",
                               "Hangzhou", "Wuhan",    "Nanjing",   "Tianjin",  "Xi'an"};

// The text of a text column (0-4); the same for both writers.
void CellText(int row, int col, char* buffer, std::size_t size) {
  switch (col) {
    case 0:
      std::snprintf(buffer, size, "Customer %06d", row);
      break;
    case 1:
      std::snprintf(buffer, size, "%s", kCities[row % 10]);
      break;
    case 2:
      std::snprintf(buffer, size, "CODE-%04d", row % 5000);
      break;
    case 3:
      std::snprintf(buffer, size, "Category %d", row % 20);
      break;
    default:
      std::snprintf(buffer, size, "Note %d for order %d", row % 997, row);
      break;
  }
}

double CellNumber(int row, int col) {
  switch (col) {
    case 5:
      return row;
    case 6:
      return row * 1.25;
    case 7:
      return 45000 + row % 3650;  // a date serial
    case 8:
      return (row % 100) / 100.0;
    default:
      return row * 37.5 - 12345.67;
  }
}

// The 20 formats: one per column and row parity.
struct FormatSpec {
  const char* Face;
  int Size;
  bool Bold;
  unsigned FontRgb;  // 0: automatic
  const char* NumberFormat;
  int AlignH;  // 0 general, 1 left, 2 center, 3 right
  bool Fill;
  unsigned FillRgb;
  int Border;  // 0 none, 1 thin
};

FormatSpec Spec(int col, int parity) {
  static const char* const kNumberFormats[] = {"0", "#,##0.00", "yyyy-mm-dd", "0.00%", "#,##0.00;[Red]-#,##0.00"};
  FormatSpec spec = {col < 5 ? kTextFace : "Arial",
                     9 + col % 3,
                     col == 0,
                     col == 3 ? 0xC00000u : 0u,
                     col >= 5 ? kNumberFormats[col - 5] : nullptr,
                     col >= 5 ? 3 : 1,
                     parity == 1,
                     0xDDEBF7,
                     1};
  return spec;
}

double Elapsed(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

bool WriteThroughKit(const char* path, int rows, bool xls) {
  libxl::IBookT<char>* book = xls ? xlCreateBook() : xlCreateXMLBook();
  if (book == nullptr) return false;
  book->UseRgbColors(true);
  book->SetStandardFont("Calibri", 11);  // libxlsxwriter's default Normal font
  libxl::IFormatT<char>* formats[kColumns][2];
  for (int col = 0; col < kColumns; ++col)
    for (int parity = 0; parity < 2; ++parity) {
      FormatSpec spec = Spec(col, parity);
      libxl::IFontT<char>* font = book->CreateFont(nullptr);
      font->SetName(spec.Face);
      font->SetSize(spec.Size);
      if (spec.FontRgb != 0)
        font->SetColor(book->MakeColor(spec.FontRgb >> 16, (spec.FontRgb >> 8) & 0xFF, spec.FontRgb & 0xFF));
      font->SetBold(spec.Bold);
      libxl::IFormatT<char>* format = book->CreateFormat(nullptr);
      format->SetFont(font);
      if (spec.NumberFormat != nullptr) format->SetNumberFormat(book->RegisterNumberFormat(spec.NumberFormat));
      format->SetHorizontalAlignment(spec.AlignH);
      format->SetVerticalAlignment(libxl::ALIGNV_CENTER);
      if (spec.Fill) {
        format->SetFillPattern(libxl::FILLPATTERN_SOLID);
        format->SetFillColor(book->MakeColor(spec.FillRgb >> 16, (spec.FillRgb >> 8) & 0xFF, spec.FillRgb & 0xFF));
      }
      format->SetLeftBorderStyle(spec.Border);
      format->SetRightBorderStyle(spec.Border);
      formats[col][parity] = format;
    }
  libxl::ISheetT<char>* sheet = book->AppendSheet("Data", nullptr);
  char text[64];
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      libxl::IFormatT<char>* format = formats[col][row & 1];
      if (col < 5) {
        CellText(row, col, text, sizeof text);
        sheet->WriteText(row, col, text, format, libxl::CELLTYPE_STRING);
      } else {
        sheet->WriteNumber(row, col, CellNumber(row, col), format);
      }
    }
  bool saved = book->Save(path, false);
  book->Destroy();
  return saved;
}

bool WriteDirectly(const char* path, int rows) {
  lxw_workbook* workbook = workbook_new(path);
  if (workbook == nullptr) return false;
  lxw_format* formats[kColumns][2];
  for (int col = 0; col < kColumns; ++col)
    for (int parity = 0; parity < 2; ++parity) {
      FormatSpec spec = Spec(col, parity);
      lxw_format* format = workbook_add_format(workbook);
      format_set_font_name(format, spec.Face);
      format_set_font_size(format, spec.Size);
      if (spec.FontRgb != 0) format_set_font_color(format, spec.FontRgb);
      if (spec.Bold) format_set_bold(format);
      if (spec.NumberFormat != nullptr) format_set_num_format(format, spec.NumberFormat);
      format_set_align(format, spec.AlignH == 1 ? LXW_ALIGN_LEFT : LXW_ALIGN_RIGHT);
      format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
      if (spec.Fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_fg_color(format, spec.FillRgb);
      }
      format_set_left(format, LXW_BORDER_THIN);
      format_set_right(format, LXW_BORDER_THIN);
      formats[col][parity] = format;
    }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
  char text[64];
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      lxw_format* format = formats[col][row & 1];
      if (col < 5) {
        CellText(row, col, text, sizeof text);
        worksheet_write_string(sheet, row, col, text, format);
      } else {
        worksheet_write_number(sheet, row, col, CellNumber(row, col), format);
      }
    }
  return workbook_close(workbook) == LXW_NO_ERROR;
}

// Samples the process's private bytes until stopped, keeping the largest.
class CPrivateBytesSampler {
 public:
  CPrivateBytesSampler() {
    Stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Sample();
    Thread = CreateThread(nullptr, 0, &CPrivateBytesSampler::Run, this, 0, nullptr);
  }
  ~CPrivateBytesSampler() { Finish(); }
  // Stops sampling; returns the peak seen.
  unsigned long long Finish() {
    if (Thread != nullptr) {
      SetEvent(Stop);
      WaitForSingleObject(Thread, INFINITE);
      CloseHandle(Thread);
      Thread = nullptr;
      Sample();
    }
    if (Stop != nullptr) CloseHandle(Stop), Stop = nullptr;
    return Peak;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* sampler = static_cast<CPrivateBytesSampler*>(self);
    do sampler->Sample();
    while (WaitForSingleObject(sampler->Stop, 1) == WAIT_TIMEOUT);
    return 0;
  }
  // PagefileUsage is the process's private (committed) bytes; Wine fills it
  // but leaves PrivateUsage at 0.
  void Sample() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) && counters.PagefileUsage > Peak)
      Peak = counters.PagefileUsage;
  }

  HANDLE Stop = nullptr;
  HANDLE Thread = nullptr;
  unsigned long long Peak = 0;  // written by the sampling thread until it is joined
};

int MeasureOne(const std::string& mode, int rows, const char* path) {
  CPrivateBytesSampler sampler;
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  bool ok = mode == "kit"   ? WriteThroughKit(path, rows, false)
            : mode == "xls" ? WriteThroughKit(path, rows, true)
                            : WriteDirectly(path, rows);
  double ms = Elapsed(start);
  const unsigned long long peakPrivate = sampler.Finish();
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  std::printf("%.1f %llu %llu\n", ms, static_cast<unsigned long long>(counters.PeakWorkingSetSize), peakPrivate);
  return ok ? 0 : 1;
}

struct Sample {
  double Ms = 0;
  double PeakWorkingSet = 0;
  double PeakPrivate = 0;
};

bool RunChild(const std::string& mode, int rows, const std::string& file, Sample* sample) {
  std::string output;
  return RunSelf(mode, rows, file, &output) &&
         std::sscanf(output.c_str(), "%lf %lf %lf", &sample->Ms, &sample->PeakWorkingSet, &sample->PeakPrivate) == 3;
}

int Compare(int rounds, int rows, bool xls) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string files[2] = {std::string(folder) + "velmora-kit-bench.xlsx",
                                std::string(folder) + (xls ? "velmora-kit-bench.xls" : "velmora-kit-bench.xlsx")};
  std::vector<double> times[2], workingSets[2], privates[2];
  const char* const modes[2] = {xls ? "kit" : "direct", xls ? "xls" : "kit"};
  for (int round = 0; round < rounds; ++round)
    for (int side = 0; side < 2; ++side) {
      Sample sample;
      if (!RunChild(modes[side], rows, files[side], &sample)) {
        std::fprintf(stderr, "the %s run failed\n", modes[side]);
        return 1;
      }
      times[side].push_back(sample.Ms);
      workingSets[side].push_back(sample.PeakWorkingSet);
      privates[side].push_back(sample.PeakPrivate);
    }
  for (const std::string& file : files) DeleteFileA(file.c_str());
  std::printf("%d rows x %d columns, 20 formats, medians of %d runs\n", rows, kColumns, rounds);
  for (int side = 0; side < 2; ++side)
    std::printf("%-7s %9.1f ms  peak working set %7.1f MiB  peak private %7.1f MiB\n", modes[side],
                MedianOf(times[side]), MedianOf(workingSets[side]) / 1048576, MedianOf(privates[side]) / 1048576);
  std::printf(
      xls ? "xls/kit: time %.2fx (target <= 1), peak working set %.2fx, peak private %.2fx (target < 1)\n"
          : "kit/direct: time %.2fx (target <= 1.3), peak working set %.2fx, peak private %.2fx (target <= 2)\n",
      MedianOf(times[1]) / MedianOf(times[0]), MedianOf(workingSets[1]) / MedianOf(workingSets[0]),
      MedianOf(privates[1]) / MedianOf(privates[0]));
  return 0;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: kit_bench [--xls] [--rows N] [--rounds N]\n"
               "  Writes N rows of 10 columns through the kit and directly with libxlsxwriter\n"
               "  (.xlsx, default %d rows), or with --xls through the kit as .xlsx and as .xls\n"
               "  (default %d rows, at most %d), each side in its own process, and prints the\n"
               "  median time, peak working set and sampled peak private bytes of each side.\n"
               "  --rounds N   runs of each side (default 3)\n"
               "       kit_bench --run <kit|direct|xls> <rows> <file>   one measured run\n",
               kRows, kXlsRows, kMaxXlsRows);
}

// A whole number in [low, high], or -1.
int ParseCount(const char* text, int low, int high) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--run") {
    const int rows = ParseCount(argv[3], 1, kMaxRows);
    if (rows < 0) return 2;
    return MeasureOne(argv[2], rows, argv[4]);
  }
  bool xls = false;
  int rows = 0, rounds = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (option == "--xls") {
      xls = true;
    } else if ((option == "--rows" || option == "--rounds") && i + 1 < argc) {
      const int value = ParseCount(argv[++i], 1, option == "--rows" ? kMaxRows : 1000);
      if (value < 0) {
        std::fprintf(stderr, "kit_bench: %s wants a whole number, not \"%s\"\n", option.c_str(), argv[i]);
        return 2;
      }
      (option == "--rows" ? rows : rounds) = value;
    } else {
      std::fprintf(stderr, "kit_bench: unknown argument \"%s\"\n", option.c_str());
      PrintUsage(stderr);
      return 2;
    }
  }
  if (rows == 0) rows = xls ? kXlsRows : kRows;
  if (xls && rows > kMaxXlsRows) {
    std::fprintf(stderr, "kit_bench: an .xls sheet holds at most %d rows\n", kMaxXlsRows);
    return 2;
  }
  return Compare(rounds, rows, xls);
}
