// Measures a whole conversion against writing the same cells with
// libxlsxwriter directly. The conversion is velmora.dll's Velmora export,
// called as PowerScript calls it through the stand-in runtime's host
// interface, on a generated grid DataWindow (processing=1) of 10 columns
// (long, char, date, decimal(2) and datetime, each with a display format,
// under header labels) saved as .xlsx. The direct side writes the header
// labels and the same values with the same number formats, fonts and column
// widths through libxlsxwriter's own C API.
//
// Each measurement runs in a process of its own (the program starts itself
// with --run), so that each side's peak is its own. Creating the DataStore
// is not part of the conversion: the stand-in runtime parses the source and
// keeps the rows, which a PowerBuilder program has before it converts. Its
// time is shown apart, and the conversion's memory is the growth over what
// the process holds once the DataStore exists. Nor is the process's first
// use of the window system: a PowerBuilder program has shown its windows,
// with the common controls its runtime uses, before it converts; under Wine
// that first use (the X11 driver, the common controls, the fonts) takes
// some 60 ms, once per process, which the conversion's dialog would
// otherwise pay.
//
// Memory, per side: growth of the working set and of the private bytes
// over the baseline taken just before the measured step. Both are sampled
// every millisecond while the step runs (Wine's PeakPagefileUsage is only
// the current value); the working set's peak is also the system's own
// PeakWorkingSetSize when the step raised it. Sampling can miss a spike
// shorter than a millisecond.
//
// Wine under a bare X server (Xvfb without a window manager) waits 2 seconds
// for a window manager's answer each time the conversion's dialog is shown,
// hidden or not. The bench runs in a Wine prefix whose X11 driver manages
// its own windows ([HKCU\Software\Wine\X11 Driver] "Managed"="N"), or on a
// display with a window manager; otherwise every conversion's time holds
// those 2 seconds, which are not the library's.
//
// Each figure is printed against its goal: at --rows (100,000) the
// conversion takes no more time than the direct side and grows the working
// set by at most half as much; at --small (10,000) at most 1.3 times the
// time; at --huge (1,000,000) one conversion completes, growing the working
// set by at most 300 MiB.
//
//   conversion_bench [--rows N] [--small N] [--huge N] [--rounds N] [--phases]
//   conversion_bench --help
//   conversion_bench --run <convert|direct|phases> <rows> <file>   one run
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
// After windows.h too.
#include <commctrl.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "abi/velmora_exports.h"
#include "context/converter_context.h"
#include "export/progress_state.h"
#include "host/pbrt_host.h"
#include "kit/libxl.h"
#include "layout/dw_layout.h"
#include "support/child_run.h"
#include "systemlibrary/system_library.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSmallRows = 10000;
constexpr int kMaxRows = 1000000;
constexpr int kColumns = 10;

// What a column is in the DataWindow and in the sheet. NumberFormat is what
// the conversion makes of Format (checked against its workbook by hand).
struct ColumnSpec {
  const char* Name;
  const char* Type;
  const char* Label;
  const char* Format;
  const char* NumberFormat;  // null: text
  int Width;                 // PowerBuilder units
  int Alignment;             // 0 left, 1 right, 2 center
};

const ColumnSpec kColumnSpecs[kColumns] = {
    {"order_no", "long", "Order", "0", "0", 220, 1},
    {"customer", "char(30)", "Customer", "[general]", nullptr, 480, 0},
    {"city", "char(20)", "City", "[general]", nullptr, 340, 0},
    {"order_date", "date", "Order Date", "yyyy-mm-dd", "yyyy-mm-dd", 320, 2},
    {"quantity", "long", "Quantity", "#,##0", "#,##0", 240, 1},
    {"unit_price", "decimal(2)", "Unit Price", "#,##0.00", "#,##0.00", 300, 1},
    {"amount", "decimal(2)", "Amount", "#,##0.00;[RED]-#,##0.00", "#,##0.00;[RED]-#,##0.00", 360, 1},
    {"shipped", "datetime", "Shipped", "yyyy-mm-dd hh:mm", "yyyy-mm-dd hh:mm", 420, 2},
    {"status", "char(10)", "Status", "[general]", nullptr, 260, 0},
    {"discount", "decimal(2)", "Discount", "0.00%", "0.00%", 240, 1},
};

const char* const kCities[] = {"Beijing",  "Shanghai", "Guangzhou", "Shenzhen", "Chengdu",
                               "Hangzhou", "Wuhan",    "Nanjing",   "Tianjin",  "Xi'an"};
const char* const kStatuses[] = {"Open", "Shipped", "Closed", "Returned"};

struct CivilDate {
  int Year, Month, Day;
};

// The calendar date `days` after 1 January 2020.
CivilDate DateAfter(int days) {
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  CivilDate date = {2020, 1, 1};
  auto leap = [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
  while (days >= (leap(date.Year) ? 366 : 365)) days -= leap(date.Year) ? 366 : 365, ++date.Year;
  for (int month = 0; month < 12; ++month) {
    const int length = kMonthDays[month] + (month == 1 && leap(date.Year) ? 1 : 0);
    if (days < length) {
      date.Month = month + 1;
      date.Day = days + 1;
      break;
    }
    days -= length;
  }
  return date;
}

// One row's values, the same for both sides; money in cents.
struct RowValues {
  long OrderNo;
  char Customer[32];
  const char* City;
  CivilDate OrderDate;
  long Quantity;
  long UnitPriceCents;
  long long AmountCents;
  int Hour, Minute;
  const char* Status;
  long DiscountHundredths;  // 0.05 is 5
};

RowValues Row(int row) {
  RowValues values = {};
  values.OrderNo = 100000 + row;
  std::snprintf(values.Customer, sizeof values.Customer, "Customer %06d", row);
  values.City = kCities[row % 10];
  values.OrderDate = DateAfter(row % 1500);
  values.Quantity = 1 + row % 250;
  values.UnitPriceCents = 99 + (row * 37L) % 100000;
  values.AmountCents = values.Quantity * static_cast<long long>(values.UnitPriceCents) * (row % 7 == 0 ? -1 : 1);
  values.Hour = row % 24;
  values.Minute = row % 60;
  values.Status = kStatuses[row % 4];
  values.DiscountHundredths = row % 20;
  return values;
}

std::string Cents(long long cents) {
  char text[32];
  const long long whole = (cents < 0 ? -cents : cents);
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", whole / 100, whole % 100);
  return text;
}

const char kFont[] =
    " font.face=\"Arial\" font.height=\"-9\" font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" "
    "background.mode=\"1\" background.color=\"536870912\" )\r\n";

// The DataWindow source with its rows in a data(...) block.
std::string GridSource(int rows) {
  std::string source =
      "$PBExportHeader$orders_grid.srd\r\nrelease 9;\r\n"
      "datawindow(units=0 timer_interval=0 color=1073741824 processing=1 print.documentname=\"\" grid.lines=0 )\r\n"
      "header(height=80 color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
      "footer(height=0 color=\"536870912\" )\r\ndetail(height=76 color=\"536870912\" )\r\ntable(";
  for (const ColumnSpec& column : kColumnSpecs) {
    source += std::string("column=(type=") + column.Type + " updatewhereclause=yes name=" + column.Name + " dbname=\"" +
              column.Name + "\" )\r\n ";
  }
  source += ")\r\ndata(";
  source.reserve(source.size() + static_cast<size_t>(rows) * 160);
  char line[256];
  for (int row = 0; row < rows; ++row) {
    const RowValues v = Row(row);
    std::snprintf(line, sizeof line,
                  "%ld,\"%s\",\"%s\",\"%04d-%02d-%02d\",%ld,%s,%s,\"%04d-%02d-%02d %02d:%02d:00\",\"%s\",0.%02ld,\r\n",
                  v.OrderNo, v.Customer, v.City, v.OrderDate.Year, v.OrderDate.Month, v.OrderDate.Day, v.Quantity,
                  Cents(v.UnitPriceCents).c_str(), Cents(v.AmountCents).c_str(), v.OrderDate.Year, v.OrderDate.Month,
                  v.OrderDate.Day, v.Hour, v.Minute, v.Status, v.DiscountHundredths);
    source += line;
  }
  source += ")\r\n";
  int x = 9;
  for (int i = 0; i < kColumns; ++i) {
    const ColumnSpec& column = kColumnSpecs[i];
    const std::string id = std::to_string(i + 1), left = std::to_string(x), width = std::to_string(column.Width);
    source += std::string("text(band=header alignment=\"2\" text=\"") + column.Label +
              "\" border=\"0\" color=\"33554432\" x=\"" + left + "\" y=\"8\" height=\"64\" width=\"" + width +
              "\" name=" + column.Name + "_t visible=\"1\" font.weight=\"700\"" + kFont;
    source += "column(band=detail id=" + id + " alignment=\"" + std::to_string(column.Alignment) +
              "\" tabsequence=" + id + "0 border=\"0\" color=\"33554432\" x=\"" + left +
              "\" y=\"4\" height=\"64\" width=\"" + width + "\" format=\"" + column.Format + "\" name=" + column.Name +
              " visible=\"1\" edit.limit=0 font.weight=\"400\"" + kFont;
    x += column.Width + 9;
  }
  return source;
}

// --- memory ---

struct MemoryNow {
  unsigned long long WorkingSet = 0;
  unsigned long long PeakWorkingSet = 0;
  unsigned long long Private = 0;  // PagefileUsage: Wine fills it, not PrivateUsage
};

MemoryNow ReadMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  MemoryNow now;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    now.WorkingSet = counters.WorkingSetSize;
    now.PeakWorkingSet = counters.PeakWorkingSetSize;
    now.Private = counters.PagefileUsage;
  }
  return now;
}

// Samples the process's working set and private bytes from its start until
// Finish, keeping the largest of each, and gives them as growth over what
// the process held at its start.
class CMemoryGrowthSampler {
 public:
  CMemoryGrowthSampler() : Baseline(ReadMemory()) {
    Stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Sample();
    Thread = CreateThread(nullptr, 0, &CMemoryGrowthSampler::Run, this, 0, nullptr);
  }
  ~CMemoryGrowthSampler() { Finish(); }
  CMemoryGrowthSampler(const CMemoryGrowthSampler&) = delete;
  CMemoryGrowthSampler& operator=(const CMemoryGrowthSampler&) = delete;

  void Finish() {
    if (Thread != nullptr) {
      SetEvent(Stop);
      WaitForSingleObject(Thread, INFINITE);
      CloseHandle(Thread);
      Thread = nullptr;
      Sample();
      const MemoryNow end = ReadMemory();
      // The system's own peak is exact when the step raised it.
      if (end.PeakWorkingSet > Baseline.PeakWorkingSet) PeakWorkingSet = std::max(PeakWorkingSet, end.PeakWorkingSet);
    }
    if (Stop != nullptr) CloseHandle(Stop), Stop = nullptr;
  }
  double WorkingSetGrowth() const { return Growth(PeakWorkingSet, Baseline.WorkingSet); }
  double PrivateGrowth() const { return Growth(PeakPrivate, Baseline.Private); }

 private:
  static double Growth(unsigned long long peak, unsigned long long base) {
    return peak > base ? static_cast<double>(peak - base) : 0.0;
  }
  static DWORD WINAPI Run(void* self) {
    auto* sampler = static_cast<CMemoryGrowthSampler*>(self);
    do sampler->Sample();
    while (WaitForSingleObject(sampler->Stop, 1) == WAIT_TIMEOUT);
    return 0;
  }
  void Sample() {
    const MemoryNow now = ReadMemory();
    PeakWorkingSet = std::max(PeakWorkingSet, now.WorkingSet);
    PeakPrivate = std::max(PeakPrivate, now.Private);
  }

  const MemoryNow Baseline;
  HANDLE Stop = nullptr;
  HANDLE Thread = nullptr;
  unsigned long long PeakWorkingSet = 0;  // written by the sampling thread until it is joined
  unsigned long long PeakPrivate = 0;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --- the direct side ---

bool WriteDirectly(const char* path, int rows) {
  lxw_workbook* workbook = workbook_new(path);
  if (workbook == nullptr) return false;
  lxw_format* header = workbook_add_format(workbook);
  format_set_font_name(header, "Arial");
  format_set_font_size(header, 9);
  format_set_bold(header);
  format_set_align(header, LXW_ALIGN_CENTER);
  lxw_format* formats[kColumns];
  for (int col = 0; col < kColumns; ++col) {
    const ColumnSpec& column = kColumnSpecs[col];
    lxw_format* format = workbook_add_format(workbook);
    format_set_font_name(format, "Arial");
    format_set_font_size(format, 9);
    if (column.NumberFormat != nullptr) format_set_num_format(format, column.NumberFormat);
    format_set_align(format, column.Alignment == 1   ? LXW_ALIGN_RIGHT
                             : column.Alignment == 2 ? LXW_ALIGN_CENTER
                                                     : LXW_ALIGN_LEFT);
    formats[col] = format;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Orders");
  for (int col = 0; col < kColumns; ++col) {
    // About the widths the conversion gives these columns.
    worksheet_set_column(sheet, col, col, kColumnSpecs[col].Width / 32.0, nullptr);
    worksheet_write_string(sheet, 0, col, kColumnSpecs[col].Label, header);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  for (int row = 0; row < rows; ++row) {
    const RowValues v = Row(row);
    const lxw_row_t at = static_cast<lxw_row_t>(row + 1);
    lxw_datetime date = {v.OrderDate.Year, v.OrderDate.Month, v.OrderDate.Day, 0, 0, 0};
    lxw_datetime shipped = {v.OrderDate.Year, v.OrderDate.Month, v.OrderDate.Day, v.Hour, v.Minute, 0};
    worksheet_write_number(sheet, at, 0, v.OrderNo, formats[0]);
    worksheet_write_string(sheet, at, 1, v.Customer, formats[1]);
    worksheet_write_string(sheet, at, 2, v.City, formats[2]);
    worksheet_write_datetime(sheet, at, 3, &date, formats[3]);
    worksheet_write_number(sheet, at, 4, v.Quantity, formats[4]);
    worksheet_write_number(sheet, at, 5, v.UnitPriceCents / 100.0, formats[5]);
    worksheet_write_number(sheet, at, 6, static_cast<double>(v.AmountCents) / 100.0, formats[6]);
    worksheet_write_datetime(sheet, at, 7, &shipped, formats[7]);
    worksheet_write_string(sheet, at, 8, v.Status, formats[8]);
    worksheet_write_number(sheet, at, 9, v.DiscountHundredths / 100.0, formats[9]);
  }
  return workbook_close(workbook) == LXW_NO_ERROR;
}

int MeasureDirect(int rows, const char* path) {
  CMemoryGrowthSampler sampler;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = WriteDirectly(path, rows);
  const double ms = MillisecondsSince(start);
  sampler.Finish();
  std::printf("%.1f %.0f %.0f 0 0\n", ms, sampler.WorkingSetGrowth(), sampler.PrivateGrowth());
  return ok ? 0 : 1;
}

// --- the conversion ---

// A DataStore of `rows` rows made from the generated source; its time in
// *ms and the growth of the working set it left in *kept.
PbObjectInstance CreateGridDataStore(pbrt::host::CPbrtSession& session, int rows, double* ms, double* kept) {
  const MemoryNow before = ReadMemory();
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  PbObjectInstance dw = nullptr;
  {
    const std::string source = GridSource(rows);
    dw = session.CreateDataStore(source, &error);
  }
  *ms = MillisecondsSince(start);
  const MemoryNow after = ReadMemory();
  *kept = after.Private > before.Private ? static_cast<double>(after.Private - before.Private) : 0.0;
  if (dw == nullptr) std::fprintf(stderr, "the generated source does not compile: %s\n", error.c_str());
  return dw;
}

// What a PowerBuilder program has done before it converts: the common
// controls its runtime uses initialised, a window of its own shown with
// text drawn in it.
void ShowHostWindow() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HWND window = CreateWindowExA(0, "STATIC", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return;
  if (HDC dc = GetDC(window)) {
    RECT extent = {0, 0, 0, 0};
    DrawTextA(dc, "0123456789", 10, &extent, DT_CALCRECT);
    ReleaseDC(window, dc);
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

int MeasureConversion(int rows, const char* path) {
  pbrt::host::CPbrtRuntime runtime;
  if (!runtime.Load()) {
    std::fprintf(stderr, "the stand-in runtime is not beside the program\n");
    return 1;
  }
  HMODULE velmora = LoadLibraryA((pbrt::host::CPbrtRuntime::ProgramFolder() + "velmora.dll").c_str());
  FARPROC convert = velmora != nullptr ? GetProcAddress(velmora, velmoraexports::kVelmora) : nullptr;
  FARPROC showProgress = velmora != nullptr ? GetProcAddress(velmora, velmoraexports::kSetShowProgress) : nullptr;
  FARPROC ignoreExists = velmora != nullptr ? GetProcAddress(velmora, velmoraexports::kSetIgnoreExists) : nullptr;
  if (convert == nullptr || showProgress == nullptr || ignoreExists == nullptr) {
    std::fprintf(stderr, "velmora.dll or its exports are not beside the program\n");
    return 1;
  }
  ShowHostWindow();
  pbrt::host::CPbrtSession session(runtime);
  double createMs = 0, kept = 0;
  PbObjectInstance dw = CreateGridDataStore(session, rows, &createMs, &kept);
  if (dw == nullptr) return 1;
  const std::vector<PbValue> arguments = {session.ObjectArray({dw}), session.StringArray({"Orders"}),
                                          session.String(path)};
  session.Call(showProgress, {pbrt::host::CPbrtSession::Boolean(false)});
  session.Call(ignoreExists, {pbrt::host::CPbrtSession::Boolean(true)});

  CMemoryGrowthSampler sampler;
  const auto start = std::chrono::steady_clock::now();
  const pbrt::host::CPbrtCallResult result = session.Call(convert, arguments);
  const double ms = MillisecondsSince(start);
  sampler.Finish();
  std::printf("%.1f %.0f %.0f %.1f %.0f\n", ms, sampler.WorkingSetGrowth(), sampler.PrivateGrowth(), createMs, kept);
  if (!result.ValueSet || result.Integer() != 1) {
    std::fprintf(stderr, "the conversion did not save the workbook (result %d)\n", result.Integer());
    return 1;
  }
  return 0;
}

// The conversion's own steps run in this process through the library's
// static parts, as the workbook writer runs them, each timed: where the
// time goes. The progress dialog and the export's argument handling are
// left out.
int MeasurePhases(int rows, const char* path) {
  pbrt::host::CPbrtRuntime runtime;
  if (!runtime.Load()) {
    std::fprintf(stderr, "the stand-in runtime is not beside the program\n");
    return 1;
  }
  systemlibrary::CSystemLibrary binding;
  binding.Load();
  pbrt::host::CPbrtSession session(runtime);
  double createMs = 0, kept = 0;
  PbObjectInstance dw = CreateGridDataStore(session, rows, &createMs, &kept);
  if (dw == nullptr) return 1;
  auto start = std::chrono::steady_clock::now();
  CConverterContext context(session.Context());
  const double contextMs = MillisecondsSince(start);
  // The writer measures the standard font's digit on the screen; its usual
  // width is enough for the widths' arithmetic here.
  context.DigitWidth = 8;
  CProgressState progress;

  start = std::chrono::steady_clock::now();
  libxl::IBookT<char>* book = xlCreateXMLBook();
  book->UseRgbColors(true);
  book->SetStandardFont("\xCB\xCE\xCC\xE5", 11);  // "宋体", as the writer sets it
  CDwLayout* layout = new CDwLayout(&context);
  const int prepared = layout->Prepare(dw, session.Handle(dw), &progress);
  const double prepareMs = MillisecondsSince(start);

  start = std::chrono::steady_clock::now();
  libxl::ISheetT<char>* sheet = book->AppendSheet("Orders", nullptr);
  const std::int32_t written = prepared == 1 ? layout->WriteSheet(book, sheet, 0) : -1;
  const double writeMs = MillisecondsSince(start);

  start = std::chrono::steady_clock::now();
  const bool saved = written >= 0 && book->Save(path, false);
  const double saveMs = MillisecondsSince(start);

  start = std::chrono::steady_clock::now();
  book->Destroy();
  layout->Delete();
  const double releaseMs = MillisecondsSince(start);
  std::printf("%.1f %.1f %.1f %.1f %.1f\n", contextMs, prepareMs, writeMs, saveMs, releaseMs);
  return saved ? 0 : 1;
}

// --- the parent ---

struct Sample {
  double Ms = 0;
  double WorkingSet = 0;
  double Private = 0;
  double CreateMs = 0;
  double Kept = 0;
};

bool RunSide(const std::string& mode, int rows, const std::string& file, Sample* sample) {
  std::string output;
  return RunSelf(mode, rows, file, &output) &&
         std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf", &sample->Ms, &sample->WorkingSet, &sample->Private,
                     &sample->CreateMs, &sample->Kept) == 5;
}

struct Medians {
  double Ms, WorkingSet, Private, CreateMs, Kept;
};

// The medians of one side's runs.
class CSideRuns {
 public:
  void Add(const Sample& sample) { Samples.push_back(sample); }
  Medians Median() const {
    auto of = [this](double Sample::*field) {
      std::vector<double> values;
      for (const Sample& sample : Samples) values.push_back(sample.*field);
      return MedianOf(values);
    };
    return {of(&Sample::Ms), of(&Sample::WorkingSet), of(&Sample::Private), of(&Sample::CreateMs), of(&Sample::Kept)};
  }

 private:
  std::vector<Sample> Samples;
};

// Runs the conversion and the direct side by turns, so that a change in the
// machine's load meets both alike.
bool MeasureBothSides(int rows, int rounds, const std::string& file, Medians* converted, Medians* direct) {
  CSideRuns runs[2];
  const char* const modes[2] = {"convert", "direct"};
  for (int round = 0; round < rounds; ++round)
    for (int side = 0; side < 2; ++side) {
      Sample sample;
      if (!RunSide(modes[side], rows, file, &sample)) {
        std::fprintf(stderr, "the %s run of %d rows failed\n", modes[side], rows);
        return false;
      }
      runs[side].Add(sample);
    }
  *converted = runs[0].Median();
  *direct = runs[1].Median();
  return true;
}

constexpr double kMiB = 1048576.0;

// The goals the conversion is held to, against the direct side's normal
// mode at the same rows.
constexpr double kLargeTimeGoal = 1.0;      // at --rows
constexpr double kLargeMemoryGoal = 0.5;    // working set, at --rows
constexpr double kSmallTimeGoal = 1.3;      // at --small
constexpr double kHugeGrowthGoalMiB = 300;  // working set, at --huge, the conversion alone

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// The largest conversion, one run on its own: it must complete, within its
// growth.
int MeasureHuge(int rows, const std::string& file) {
  Sample sample;
  if (!RunSide("convert", rows, file, &sample)) {
    std::printf("%7d rows  conversion did not complete: goal MISSED\n", rows);
    return 1;
  }
  std::printf("%7d rows  DataStore made in %8.1f ms, holding %6.1f MiB (not part of the conversion)\n", rows,
              sample.CreateMs, sample.Kept / kMiB);
  std::printf("%7d rows  conversion %9.1f ms  working set +%6.1f MiB  private +%6.1f MiB (one run)\n", rows, sample.Ms,
              sample.WorkingSet / kMiB, sample.Private / kMiB);
  const bool met = sample.WorkingSet / kMiB <= kHugeGrowthGoalMiB;
  std::printf("%7d rows  completes; working set +%.1f MiB (goal <= %.0f MiB): %s\n", rows, sample.WorkingSet / kMiB,
              kHugeGrowthGoalMiB, Verdict(met));
  return met ? 0 : 1;
}

int Compare(int rows, int smallRows, int hugeRows, int rounds, bool phases) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string file = std::string(folder) + "velmora-conversion-bench.xlsx";
  const int sizes[2] = {smallRows, rows};
  Medians converted[2], direct[2];
  for (int size = 0; size < 2; ++size) {
    if (!MeasureBothSides(sizes[size], rounds, file, &converted[size], &direct[size])) return 1;
  }
  std::printf(
      "grid DataWindow of 10 columns to .xlsx, medians of %d runs of each side by turns; memory is growth "
      "over the baseline; direct is libxlsxwriter's normal mode\n",
      rounds);
  bool met = true;
  for (int size = 0; size < 2; ++size) {
    const Medians& c = converted[size];
    const Medians& d = direct[size];
    std::printf("%7d rows  DataStore made in %8.1f ms, holding %6.1f MiB (not part of the conversion)\n", sizes[size],
                c.CreateMs, c.Kept / kMiB);
    std::printf("%7d rows  conversion %9.1f ms  working set +%6.1f MiB  private +%6.1f MiB\n", sizes[size], c.Ms,
                c.WorkingSet / kMiB, c.Private / kMiB);
    std::printf("%7d rows  direct     %9.1f ms  working set +%6.1f MiB  private +%6.1f MiB\n", sizes[size], d.Ms,
                d.WorkingSet / kMiB, d.Private / kMiB);
    const double time = c.Ms / d.Ms, workingSet = c.WorkingSet / d.WorkingSet;
    if (size == 0) {
      std::printf("%7d rows  conversion/direct: time %.2fx (goal <= %.1f): %s; working set %.2fx, private %.2fx\n",
                  sizes[size], time, kSmallTimeGoal, Verdict(time <= kSmallTimeGoal), workingSet,
                  c.Private / d.Private);
      met = met && time <= kSmallTimeGoal;
    } else {
      std::printf(
          "%7d rows  conversion/direct: time %.2fx (goal <= %.1f): %s; working set %.2fx (goal <= %.1f): %s; "
          "private %.2fx\n",
          sizes[size], time, kLargeTimeGoal, Verdict(time <= kLargeTimeGoal), workingSet, kLargeMemoryGoal,
          Verdict(workingSet <= kLargeMemoryGoal), c.Private / d.Private);
      met = met && time <= kLargeTimeGoal && workingSet <= kLargeMemoryGoal;
    }
  }
  std::printf("conversion %d/%d rows: time %.2fx\n", rows, smallRows, converted[1].Ms / converted[0].Ms);
  if (phases) {
    std::string output;
    double context = 0, prepare = 0, write = 0, save = 0, release = 0;
    if (!RunSelf("phases", rows, file, &output) ||
        std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf", &context, &prepare, &write, &save, &release) != 5) {
      std::fprintf(stderr, "the phases run failed\n");
      return 1;
    }
    std::printf(
        "%7d rows, the conversion's steps in-process (one run): context %.1f ms, prepare %.1f ms, write sheet %.1f ms, "
        "save %.1f ms, release %.1f ms\n",
        rows, context, prepare, write, save, release);
  }
  if (hugeRows > 0 && MeasureHuge(hugeRows, file) != 0) met = false;
  DeleteFileA(file.c_str());
  std::printf("goals: %s\n", met ? "all met" : "some MISSED");
  return met ? 0 : 3;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: conversion_bench [--rows N] [--small N] [--huge N] [--rounds N] [--phases]\n"
               "  Converts a generated grid DataWindow of 10 columns to .xlsx through velmora.dll\n"
               "  and writes the same cells with libxlsxwriter directly, at N rows (default %d)\n"
               "  and at the smaller count (default %d), each run in its own process, and prints\n"
               "  median times, memory growth and their ratios against the goals; then converts\n"
               "  --huge rows (default %d, 0 for none) once. Needs a display (the progress\n"
               "  dialog is a window even when hidden) and the runtime DLLs beside it. Under Xvfb\n"
               "  without a window manager, set [HKCU\\Software\\Wine\\X11 Driver] \"Managed\"=\"N\"\n"
               "  in the prefix first, or each conversion waits 2 s for a window manager.\n"
               "  --rounds N   runs of each side (default 3)\n"
               "  --phases     also times the conversion's steps (prepare, write sheet, save)\n"
               "       conversion_bench --run <convert|direct|phases> <rows> <file>   one run\n"
               "  Exits 0 when every goal is met, 3 when one is missed.\n",
               kRows, kSmallRows, kMaxRows);
}

// A whole number in [low, high], or -1.
int ParseCount(const char* text, int low, int high) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--run") {
    const std::string mode = argv[2];
    const int rows = ParseCount(argv[3], 1, kMaxRows);
    if (rows < 0) return 2;
    if (mode == "convert") return MeasureConversion(rows, argv[4]);
    if (mode == "direct") return MeasureDirect(rows, argv[4]);
    if (mode == "phases") return MeasurePhases(rows, argv[4]);
    return 2;
  }
  int rows = kRows, smallRows = kSmallRows, hugeRows = kMaxRows, rounds = 3;
  bool phases = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (option == "--phases") {
      phases = true;
    } else if ((option == "--rows" || option == "--small" || option == "--huge" || option == "--rounds") &&
               i + 1 < argc) {
      const int value = ParseCount(argv[++i], option == "--huge" ? 0 : 1, option == "--rounds" ? 100 : kMaxRows);
      if (value < 0) {
        std::fprintf(stderr, "conversion_bench: %s wants a whole number, not \"%s\"\n", option.c_str(), argv[i]);
        return 2;
      }
      (option == "--rows" ? rows : option == "--small" ? smallRows : option == "--huge" ? hugeRows : rounds) = value;
    } else {
      std::fprintf(stderr, "conversion_bench: unknown argument \"%s\"\n", option.c_str());
      PrintUsage(stderr);
      return 2;
    }
  }
  return Compare(rows, smallRows, hugeRows, rounds, phases);
}
