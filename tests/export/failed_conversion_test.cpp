// What a conversion leaves at its target. One that does not save (cancelled,
// failed, or refused by the target check) leaves the target as it was: an
// earlier workbook byte for byte, a missing target still missing, and no
// file of its own beside it. One that saves replaces the target whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "exports_fixture.h"

namespace exportstest {
namespace {

const char kEarlierWorkbook[] = "PK\x03\x04 an earlier workbook, kept unless a new one is saved";

// While it lives, no dialog box of this thread can be made: the progress
// dialog of a conversion started meanwhile fails to open.
class CDialogRefusal {
 public:
  CDialogRefusal() { Hook = SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId()); }
  ~CDialogRefusal() { UnhookWindowsHookEx(Hook); }
  CDialogRefusal(const CDialogRefusal&) = delete;
  CDialogRefusal& operator=(const CDialogRefusal&) = delete;

 private:
  static LRESULT CALLBACK Refuse(int code, WPARAM window, LPARAM details) {
    char className[16] = {};
    if (code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(window), className, sizeof(className)) > 0 &&
        lstrcmpA(className, "#32770") == 0) {
      return 1;
    }
    return CallNextHookEx(nullptr, code, window, details);
  }

  HHOOK Hook = nullptr;
};

// The ways a conversion ends without a saved workbook (the composite
// export's cancel is among its own tests).
enum class EFailure {
  CancelConfirmed,         // Cancel pressed and confirmed in the progress dialog
  SheetTooWideForXls,      // more columns than an .xls sheet holds
  SheetNameFormatRefuses,  // a name the check passes and the workbook format does not take
  NoProgressDialog,        // the dialog cannot be made, so nothing runs
};

struct FailureCase {
  const char* Label;
  EFailure Failure;
  const char* TargetName;
  short Result;
  int Boxes;  // message boxes shown: the cancel question or the failure's message
};

void PrintTo(const FailureCase& value, std::ostream* out) { *out << value.Label; }

class FailedConversionTest : public CExportsTest, public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {
 protected:
  short Convert(EFailure failure, const std::string& target) {
    switch (failure) {
      case EFailure::CancelConfirmed: {
        CDialogWatcher watcher(/*pressCancel=*/true);
        return Velmora({FromSource(SmallDataWindow(1, 0)), FromSource(SmallDataWindow(1, 0))}, {"One", "Two"}, target);
      }
      case EFailure::SheetTooWideForXls:
        return Velmora({FromSource(GridOfColumns(257))}, {"Wide"}, target);
      case EFailure::SheetNameFormatRefuses:
        return Velmora({FromSource(SmallDataWindow(1, 0))}, {"[Data]"}, target);
      case EFailure::NoProgressDialog: {
        CDialogRefusal refusal;
        return Velmora({FromSource(SmallDataWindow(1, 0))}, {"Data"}, target);
      }
    }
    return velmoraexports::kSaved;
  }
};

TEST_P(FailedConversionTest, LeavesTheTargetAsItWas) {
  const FailureCase& failure = std::get<0>(GetParam());
  const bool earlierWorkbook = std::get<1>(GetParam());
  const std::string folder = TargetFolder();
  const std::string target = folder + failure.TargetName;
  if (earlierWorkbook) WriteFileBytes(target, kEarlierWorkbook);
  Set(velmoraexports::kSetIgnoreExists, true);
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Convert(failure.Failure, target), failure.Result);
  EXPECT_EQ(answerer.Boxes, failure.Boxes) << answerer.Text;
  if (earlierWorkbook) {
    EXPECT_EQ(FileBytes(target), kEarlierWorkbook);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{failure.TargetName}) << "no file left beside the target";
  } else {
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << "neither the target nor a file beside it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedConversionTest,
    ::testing::Combine(::testing::Values(FailureCase{"cancel confirmed", EFailure::CancelConfirmed, "book.xlsx",
                                                     velmoraexports::kCancelled, 1},
                                         FailureCase{"sheet too wide for .xls", EFailure::SheetTooWideForXls,
                                                     "book.xls", velmoraexports::kFailed, 1},
                                         FailureCase{"sheet name the format refuses", EFailure::SheetNameFormatRefuses,
                                                     "book.xlsx", velmoraexports::kFailed, 0},
                                         FailureCase{"no progress dialog", EFailure::NoProgressDialog, "book.xlsx",
                                                     velmoraexports::kFailed, 0}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<FailureCase, bool>>& info) {
      std::string name = std::get<0>(info.param).Label;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name + (std::get<1>(info.param) ? "_over_a_workbook" : "_without_a_target");
    });

class TargetFileTest : public CExportsTest {};

// The book is complete, but it cannot take the target's place: another
// program holds the target open without letting it be replaced.
TEST_F(TargetFileTest, SaveThatCannotReplaceTheTargetLeavesIt) {
  const std::string folder = TargetFolder();
  const std::string target = folder + "book.xlsx";
  WriteFileBytes(target, kEarlierWorkbook);
  HANDLE reader = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  Set(velmoraexports::kSetIgnoreExists, true);
  Set(velmoraexports::kSetOpenExcelFile, true);
  CMessageBoxAnswerer answerer(IDNO);
  const short result = Velmora({FromSource(SmallDataWindow(1, 0))}, {"Data"}, target);
  CloseHandle(reader);
  EXPECT_EQ(result, velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 0) << "no offer to open what was not saved: " << answerer.Text;
  EXPECT_EQ(FileBytes(target), kEarlierWorkbook);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"book.xlsx"});
}

// A file without write permission: refused by the check as one that cannot
// be created, and left as it was.
TEST_F(TargetFileTest, ReadOnlyTargetIsReportedAndKept) {
  const std::string folder = TargetFolder();
  const std::string target = folder + "book.xlsx";
  WriteFileBytes(target, kEarlierWorkbook);
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  Set(velmoraexports::kSetIgnoreExists, true);
  CMessageBoxAnswerer answerer(IDOK);
  const short result = Velmora({FromSource(SmallDataWindow(1, 0))}, {"Data"}, target);
  const DWORD attributes = GetFileAttributesA(target.c_str());
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(result, velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Warning");
  EXPECT_EQ(answerer.Text,
            "Could not create file " + target + " .\nPlease verify that the correct path and file name!");
  EXPECT_TRUE(answerer.OkOnly);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(FileBytes(target), kEarlierWorkbook);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"book.xlsx"});
}

// A saved book takes the earlier workbook's place whole; nothing else is
// left in the folder.
TEST_F(TargetFileTest, SavedBookReplacesAnEarlierWorkbook) {
  const std::string folder = TargetFolder();
  const std::string target = folder + "book.xlsx";
  WriteFileBytes(target, kEarlierWorkbook);
  Set(velmoraexports::kSetIgnoreExists, true);
  EXPECT_EQ(Velmora({FromSource(SmallDataWindow(1, 0))}, {"Replacement"}, target), velmoraexports::kSaved);
  EXPECT_NE(FileBytes(target), kEarlierWorkbook);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"book.xlsx"});
  ExpectWorkbookFact(target, "sheets", "Replacement");
}

}  // namespace
}  // namespace exportstest
