#include "exports_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "export/progress_dialog.h"
#include "support/child_process.h"

namespace exportstest {

namespace {

CDialogWatcher* ActiveWatcher = nullptr;

// Sees every message that a message loop of the thread takes from the queue,
// the progress dialog's own start message among them.
LRESULT CALLBACK WatchMessages(int code, WPARAM removed, LPARAM message) {
  const MSG* taken = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removed == PM_REMOVE && ActiveWatcher != nullptr && taken->message == WM_RUN_CONVERSION) {
    ++ActiveWatcher->Conversions;
    char caption[256] = {};
    GetWindowTextA(taken->hwnd, caption, sizeof(caption));
    ActiveWatcher->Caption = caption;
    if (ActiveWatcher->PressCancel) PostMessageA(taken->hwnd, WM_COMMAND, IDCANCEL, 0);
  }
  return CallNextHookEx(nullptr, code, removed, message);
}

std::string TestFileStem() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : stem) {
    if (c == '/') c = '_';
  }
  return stem;
}

// The host program's own window, in front when it calls a converting export,
// as a PowerBuilder window would be: the exports take the foreground window
// as the owner of their dialog and message boxes, and a window of another
// program (a test running beside this one) could end before they do.
HWND HostWindow() {
  static const HWND window = [] {
    WNDCLASSA description = {};
    description.lpfnWndProc = DefWindowProcA;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = "VelmoraTestHostWindow";
    RegisterClassA(&description);
    return CreateWindowExA(0, description.lpszClassName, "exports_tests", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }();
  return window;
}

void BringHostWindowToFront() {
  SetForegroundWindow(HostWindow());
  MSG message;
  while (PeekMessageA(&message, HostWindow(), 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

std::string OutputFolder() {
  static const std::string folder = [] {
    const std::string path = testsupport::ProgramDirectory() + "exported_workbooks\\";
    testsupport::RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }();
  return folder;
}

void ExpectWorkbookFact(const std::string& fileName, const std::string& fact, const std::string& value) {
  // The checker joins the name to the output folder with '/'.
  std::string inFolder = fileName;
  if (inFolder.compare(0, OutputFolder().size(), OutputFolder()) == 0) {
    inFolder.erase(0, OutputFolder().size());
  } else {
    const size_t slash = inFolder.find_last_of('\\');
    if (slash != std::string::npos) inFolder.erase(0, slash + 1);
  }
  for (char& c : inFolder) {
    if (c == '\\') c = '/';
  }
  std::ofstream facts(OutputFolder() + "expected.tsv", std::ios::app | std::ios::binary);
  facts << inFolder << '\t' << fact << '\t' << value << '\n';
}

CDialogWatcher::CDialogWatcher(bool pressCancel) : PressCancel(pressCancel) {
  ActiveWatcher = this;
  Hook = SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, GetCurrentThreadId());
}

CDialogWatcher::~CDialogWatcher() {
  if (Hook != nullptr) UnhookWindowsHookEx(Hook);
  ActiveWatcher = nullptr;
}

pbrt::host::CPbrtRuntime CExportsTest::Runtime;
HMODULE CExportsTest::Library = nullptr;

void CExportsTest::SetUpTestSuite() {
  if (Library != nullptr) return;
  // The host registers the common controls, as a PowerBuilder program does.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  if (!Runtime.Load()) return;
  Library = LoadLibraryA((pbrt::host::CPbrtRuntime::ProgramFolder() + "velmora.dll").c_str());
}

void CExportsTest::SetUp() {
  ASSERT_NE(Library, nullptr) << "the runtime modules or velmora.dll are not beside the test program";
  ChildFolder = testsupport::MakeTempDirectory();
  ASSERT_FALSE(ChildFolder.empty());
  Runtime.SetLibraryPath(ChildFolder + ";" + VELMORA_FIXTURES_DIR);
  Session = std::make_unique<pbrt::host::CPbrtSession>(Runtime);
  ASSERT_NE(Session->Context(), nullptr);
}

void CExportsTest::TearDown() {
  Session.reset();
  testsupport::RemoveTree(ChildFolder);
}

pbrt::host::CPbrtCallResult CExportsTest::Call(const char* name, const std::vector<PbValue>& arguments) {
  const FARPROC function = GetProcAddress(Library, name);
  EXPECT_NE(function, nullptr) << "velmora.dll has no export " << name;
  if (function == nullptr) return {};
  pbrt::host::CPbrtCallResult result = Session->Call(function, arguments);
  EXPECT_TRUE(result.Called) << name;
  EXPECT_EQ(result.ExportReturn, 1) << name << " returns 1 to the runtime whatever happened";
  return result;
}

void CExportsTest::Set(const char* name, bool value) {
  const pbrt::host::CPbrtCallResult result = Call(name, {pbrt::host::CPbrtSession::Boolean(value)});
  EXPECT_TRUE(result.NoReturnValue) << name;
}

void CExportsTest::Set(const char* name, const std::string& value) {
  const pbrt::host::CPbrtCallResult result = Call(name, {Session->String(value)});
  EXPECT_TRUE(result.NoReturnValue) << name;
}

short CExportsTest::Velmora(const std::vector<PbObjectInstance>& dataWindows,
                            const std::vector<std::string>& sheetNames, const std::string& fileName) {
  BringHostWindowToFront();
  const pbrt::host::CPbrtCallResult result =
      Call(velmoraexports::kVelmora,
           {Session->ObjectArray(dataWindows), Session->StringArray(sheetNames), Session->String(fileName)});
  EXPECT_TRUE(result.ValueSet);
  EXPECT_EQ(result.Value.Value >> 16, 0u) << "the result travels in the low 16 bits";
  return result.Integer();
}

short CExportsTest::Report2Excel(PbObjectInstance dataWindow, const std::string& fileName) {
  BringHostWindowToFront();
  const pbrt::host::CPbrtCallResult result =
      Call(velmoraexports::kReport2Excel, {pbrt::host::CPbrtSession::Object(dataWindow), Session->String(fileName)});
  EXPECT_TRUE(result.ValueSet);
  return result.Integer();
}

PbObjectInstance CExportsTest::Fixture(const std::string& fileName) {
  std::string error;
  PbObjectInstance dw = Session->CreateDataStoreFromFile(std::string(VELMORA_FIXTURES_DIR) + "/" + fileName, &error);
  EXPECT_NE(dw, nullptr) << fileName << ": " << error;
  return dw;
}

PbObjectInstance CExportsTest::FromSource(const std::string& source) {
  std::string error;
  PbObjectInstance dw = Session->CreateDataStore(source, &error);
  EXPECT_NE(dw, nullptr) << error;
  return dw;
}

std::string CExportsTest::Describe(PbObjectInstance dataWindow, const std::string& property) {
  const auto describe = Runtime.Get<PbFn_dwDescribe>("dwDescribe");
  const auto release = Runtime.Get<PbFn_dwStgFree>("dwStgFree");
  const HWND handle = Session->Handle(dataWindow);
  char* answer = describe(handle, property.c_str());
  if (answer == nullptr) return "<null>";
  const std::string text = answer;
  release(handle, answer);
  return text;
}

void CExportsTest::WriteChildSource(const std::string& name, const std::string& source) {
  WriteFileBytes(ChildFolder + name + ".srd", source);
}

std::string CExportsTest::Target(const std::string& suffix) const { return OutputFolder() + TestFileStem() + suffix; }

std::string CExportsTest::TargetFolder() const {
  const std::string folder = Target("") + "\\";
  testsupport::RemoveTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

std::string SmallDataWindow(int processing, int paper, int rows) {
  std::string data;
  for (int row = 1; row <= rows; ++row) data += std::to_string(row) + ",\r\n";
  return "release 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=16777215 processing=" +
         std::to_string(processing) +
         " print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 "
         "print.margin.bottom = 96 print.paper.source = 0 print.paper.size = " +
         std::to_string(paper) +
         " print.prompt=no )\r\n"
         "header(height=76 color=\"536870912\" )\r\n"
         "summary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\n"
         "detail(height=68 color=\"536870912\" )\r\n"
         "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n )\r\n"
         "data(" +
         data +
         ")\r\n"
         "text(band=header alignment=\"0\" text=\"Id\" border=\"0\" color=\"0\" x=\"9\" y=\"8\" height=\"60\" "
         "width=\"329\" name=id_t visible=\"1\" font.face=\"Arial\" font.height=\"-9\" font.weight=\"700\" "
         "background.mode=\"1\" background.color=\"536870912\" )\r\n"
         "column(band=detail id=1 alignment=\"1\" tabsequence=32766 border=\"0\" color=\"0\" x=\"9\" y=\"4\" "
         "height=\"64\" width=\"329\" format=\"[general]\" name=id visible=\"1\" edit.limit=0 edit.case=any "
         "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
         "background.color=\"536870912\" )\r\n";
}

std::string GridOfColumns(int columns) {
  std::string table, objects, row;
  for (int i = 1; i <= columns; ++i) {
    const std::string name = "c" + std::to_string(i);
    const std::string x = std::to_string(9 + (i - 1) * 200);
    table += (i == 1 ? "table(" : " ") + std::string("column=(type=long updatewhereclause=yes name=") + name +
             " dbname=\"" + name + "\" )\r\n";
    objects += "text(band=header alignment=\"2\" text=\"" + name + "\" border=\"0\" color=\"0\" x=\"" + x +
               "\" y=\"8\" height=\"60\" width=\"200\" name=" + name +
               "_t visible=\"1\" font.face=\"Arial\" "
               "font.height=\"-9\" font.weight=\"700\" background.mode=\"1\" background.color=\"536870912\" )\r\n";
    objects += "column(band=detail id=" + std::to_string(i) + " alignment=\"1\" tabsequence=32766 border=\"0\" " +
               "color=\"0\" x=\"" + x + "\" y=\"4\" height=\"64\" width=\"200\" format=\"[general]\" name=" + name +
               " visible=\"1\" edit.limit=0 edit.case=any font.face=\"Arial\" font.height=\"-9\" " +
               "font.weight=\"400\" background.mode=\"1\" background.color=\"536870912\" )\r\n";
    row += std::to_string(i) + ",";
  }
  return "release 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=16777215 processing=1 print.orientation = 0 "
         "print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 "
         "print.paper.source = 0 print.paper.size = 0 print.prompt=no )\r\n"
         "header(height=76 color=\"536870912\" )\r\n"
         "summary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\n"
         "detail(height=68 color=\"536870912\" )\r\n" +
         table + " )\r\ndata(" + row + ")\r\n" + objects;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

}  // namespace exportstest
