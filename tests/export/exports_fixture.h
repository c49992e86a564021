// What the tests of velmora.dll's exports share: the stand-in runtime and the
// library loaded as a PowerBuilder program loads them, calls of the exports
// by name with PowerScript values, a folder for the workbooks written, the
// facts that the workbook checker verifies afterwards with readers of its
// own, and a watch on the progress dialog.
#ifndef VELMORA_TESTS_EXPORT_EXPORTS_FIXTURE_H_
#define VELMORA_TESTS_EXPORT_EXPORTS_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "abi/velmora_exports.h"
#include "host/pbrt_host.h"
#include "message_box_answerer.h"
#include "support/folder_files.h"

namespace exportstest {

// Where the workbooks go (beside the program, so that the checker finds
// them), emptied when the program starts; ends in a backslash.
std::string OutputFolder();

// Records a fact of a written workbook (in the output folder or a folder
// inside it) for the checker run after this program: "sheets" (names in order, '|'-separated), and per sheet in order,
// '|'-separated: "gridlines" (1 shown, 0 hidden), "frozen" (1 or 0),
// "first_column" (letter of the leftmost column holding a cell, "-" none),
// "paper" (the paper size, 0 none).
void ExpectWorkbookFact(const std::string& fileName, const std::string& fact, const std::string& value);

// Watches the progress dialog of the conversions made while it lives: when a
// conversion starts inside the dialog it notes the dialog's caption and, if
// asked, presses Cancel (posted, so the dialog sees it at its first progress
// step, as a user's click would be).
class CDialogWatcher {
 public:
  explicit CDialogWatcher(bool pressCancel = false);
  ~CDialogWatcher();
  CDialogWatcher(const CDialogWatcher&) = delete;
  CDialogWatcher& operator=(const CDialogWatcher&) = delete;

  bool PressCancel;
  int Conversions = 0;  // conversions that started inside a dialog
  std::string Caption;  // of the last one's dialog

 private:
  HHOOK Hook = nullptr;
};

class CExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Calls an export of velmora.dll; fails the test when it cannot be called.
  pbrt::host::CPbrtCallResult Call(const char* name, const std::vector<PbValue>& arguments);
  // A setter with one boolean or string argument; checks that it gave no result.
  void Set(const char* name, bool value);
  void Set(const char* name, const std::string& value);
  // The converting exports: the PowerScript integer result.
  short Velmora(const std::vector<PbObjectInstance>& dataWindows, const std::vector<std::string>& sheetNames,
                const std::string& fileName);
  short Report2Excel(PbObjectInstance dataWindow, const std::string& fileName);

  // DataStores from fixture files, from source, and their properties.
  PbObjectInstance Fixture(const std::string& fileName);
  PbObjectInstance FromSource(const std::string& source);
  std::string Describe(PbObjectInstance dataWindow, const std::string& property);
  // Sources written into a folder on the library path, for nested reports.
  void WriteChildSource(const std::string& name, const std::string& source);

  // A file of the output folder, named after the running test and `suffix`.
  std::string Target(const std::string& suffix) const;
  // A new, empty folder in the output folder, named after the running test;
  // ends in a backslash.
  std::string TargetFolder() const;

  static pbrt::host::CPbrtRuntime Runtime;
  static HMODULE Library;
  std::unique_ptr<pbrt::host::CPbrtSession> Session;
  std::string ChildFolder;
};

// A one-column grid DataWindow of `rows` rows printing on paper `paper`, in
// the painter's shape; processing gives its style.
std::string SmallDataWindow(int processing, int paper, int rows = 3);

// A grid DataWindow of `columns` columns side by side, edge to edge, each
// with its header label, and one row: as many grid columns.
std::string GridOfColumns(int columns);

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Writes the bytes, replacing the file.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace exportstest

#endif  // VELMORA_TESTS_EXPORT_EXPORTS_FIXTURE_H_
