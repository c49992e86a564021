// velmora.dll's setters and its main export, called as a PowerScript program
// calls them: arguments, sheet names, the target file, the progress dialog
// and the options that last for one conversion.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "exports_fixture.h"

namespace exportstest {
namespace {

// The integers a PowerScript program compares a converter's result with;
// the tests below use their names.
static_assert(velmoraexports::kSaved == 1 && velmoraexports::kCancelled == 0 && velmoraexports::kFailed == -1,
              "the converters' results as PowerScript sees them");

// What a conversion left at its target.
enum class EOutcome { Missing, Empty, Xls, Xlsx, Other };

void PrintTo(EOutcome outcome, std::ostream* out) {
  static const char* const kNames[] = {"missing", "empty", ".xls", ".xlsx", "other bytes"};
  *out << kNames[static_cast<int>(outcome)];
}

EOutcome OutcomeAt(const std::string& path) {
  if (!FileExists(path)) return EOutcome::Missing;
  const std::string bytes = FileBytes(path);
  if (bytes.empty()) return EOutcome::Empty;
  if (bytes.compare(0, 4, "\xD0\xCF\x11\xE0") == 0) return EOutcome::Xls;
  if (bytes.compare(0, 2, "PK") == 0) return EOutcome::Xlsx;
  return EOutcome::Other;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : "|") + parts[i];
  return text;
}

class VelmoraTest : public CExportsTest {
 protected:
  // n small DataStores of one style.
  std::vector<PbObjectInstance> DataStores(size_t count) {
    std::vector<PbObjectInstance> stores;
    for (size_t i = 0; i < count; ++i) stores.push_back(FromSource(SmallDataWindow(1, 0)));
    return stores;
  }
};

// --- arguments ---

struct LengthCase {
  size_t DataWindows;
  size_t SheetNames;
};

class ArrayLengthTest : public VelmoraTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ArrayLengthTest, DifferentLengthsFailBeforeAnyDataWindowIsTouched) {
  const std::vector<PbObjectInstance> stores = DataStores(GetParam().DataWindows);
  std::vector<std::string> names;
  for (size_t i = 0; i < GetParam().SheetNames; ++i) names.push_back("Sheet" + std::to_string(i + 1));
  const std::string target = Target(".xlsx");
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Velmora(stores, names, target), velmoraexports::kFailed);
  EXPECT_EQ(OutcomeAt(target), EOutcome::Missing);
  EXPECT_EQ(answerer.Boxes, 0);
  for (PbObjectInstance store : stores) EXPECT_EQ(Describe(store, "DataWindow.NoUserPrompt"), "no");
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayLengthTest,
                         ::testing::Values(LengthCase{2, 1}, LengthCase{1, 2}, LengthCase{0, 1}, LengthCase{1, 0}));

TEST_F(VelmoraTest, NullDataWindowFailsAfterTheOnesBeforeItWereTouched) {
  std::vector<PbObjectInstance> stores = DataStores(3);
  stores[1] = nullptr;
  const std::string target = Target(".xlsx");
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Velmora(stores, {"One", "Two", "Three"}, target), velmoraexports::kFailed);
  EXPECT_EQ(OutcomeAt(target), EOutcome::Missing);
  EXPECT_EQ(answerer.Boxes, 0);
  EXPECT_EQ(Describe(stores[0], "DataWindow.NoUserPrompt"), "yes");
  EXPECT_EQ(Describe(stores[2], "DataWindow.NoUserPrompt"), "no");
}

TEST_F(VelmoraTest, ConvertedDataWindowsKeepNoUserPrompt) {
  const std::vector<PbObjectInstance> stores = DataStores(2);
  const std::string target = Target(".xlsx");
  EXPECT_EQ(Velmora(stores, {"One", "Two"}, target), velmoraexports::kSaved);
  for (PbObjectInstance store : stores) EXPECT_EQ(Describe(store, "DataWindow.NoUserPrompt"), "yes");
  ExpectWorkbookFact(target, "sheets", "One|Two");
}

// --- sheet names ---

// Refused: the check fails, no file. Unsaved: the check passes but the
// workbook format does not take the name; the conversion fails and leaves
// no file either.
enum class ENameOutcome { Saved, Refused, Unsaved };

struct SheetNameCase {
  const char* Label;
  std::vector<std::string> Names;
  ENameOutcome Outcome;
};

void PrintTo(const SheetNameCase& value, std::ostream* out) { *out << value.Label; }

class SheetNameTest : public VelmoraTest,
                      public ::testing::WithParamInterface<std::tuple<SheetNameCase, const char*>> {};

TEST_P(SheetNameTest, NamesAreCheckedBeforeTheTargetIsTouched) {
  const SheetNameCase& rule = std::get<0>(GetParam());
  const std::string suffix = std::get<1>(GetParam());
  const std::string target = Target(suffix);
  CMessageBoxAnswerer answerer(IDYES);
  const short result = Velmora(DataStores(rule.Names.size()), rule.Names, target);
  EXPECT_EQ(answerer.Boxes, 0);
  switch (rule.Outcome) {
    case ENameOutcome::Saved:
      EXPECT_EQ(result, velmoraexports::kSaved);
      EXPECT_EQ(OutcomeAt(target), suffix == ".xls" ? EOutcome::Xls : EOutcome::Xlsx);
      ExpectWorkbookFact(target, "sheets", Join(rule.Names));
      break;
    case ENameOutcome::Refused:
      EXPECT_EQ(result, velmoraexports::kFailed);
      EXPECT_EQ(OutcomeAt(target), EOutcome::Missing);
      break;
    case ENameOutcome::Unsaved:
      EXPECT_EQ(result, velmoraexports::kFailed);
      EXPECT_EQ(OutcomeAt(target), EOutcome::Missing) << "never a half-written workbook";
      break;
  }
}

// "销售额统计报表分析数据明细汇总表" in code page 936: 16 characters, 32 bytes.
const char kSixteenWideCharacters[] =
    "\xcf\xfa\xca\xdb\xb6\xee\xcd\xb3\xbc\xc6\xb1\xa8\xb1\xed\xb7\xd6"
    "\xce\xf6\xca\xfd\xbe\xdd\xc3\xf7\xcf\xb8\xbb\xe3\xd7\xdc\xb1\xed";

INSTANTIATE_TEST_SUITE_P(
    Rules, SheetNameTest,
    ::testing::Combine(
        ::testing::Values(SheetNameCase{"31 bytes", {std::string(31, 'a')}, ENameOutcome::Saved},
                          SheetNameCase{"32 bytes", {std::string(32, 'a')}, ENameOutcome::Refused},
                          SheetNameCase{"empty", {""}, ENameOutcome::Refused},
                          SheetNameCase{"16 double-byte characters", {kSixteenWideCharacters}, ENameOutcome::Refused},
                          SheetNameCase{"slash", {"Sales/2024"}, ENameOutcome::Refused},
                          SheetNameCase{"colon", {"Sales:2024"}, ENameOutcome::Refused},
                          SheetNameCase{"asterisk", {"Sales*"}, ENameOutcome::Refused},
                          SheetNameCase{"question mark", {"Sales?"}, ENameOutcome::Refused},
                          SheetNameCase{"a bad name after a good one", {"Good", "Bad?"}, ENameOutcome::Refused},
                          SheetNameCase{"backslash", {"Sales\\2024"}, ENameOutcome::Unsaved},
                          SheetNameCase{"brackets", {"[Sales]"}, ENameOutcome::Unsaved},
                          SheetNameCase{"the same name twice", {"Sales", "Costs", "Sales"}, ENameOutcome::Refused},
                          // Different names to the check; the workbook formats compare
                          // sheet names without letter case and refuse the second.
                          SheetNameCase{"names differing in case", {"Sales", "SALES"}, ENameOutcome::Unsaved},
                          SheetNameCase{"blanks and punctuation", {"Sales 2024 (East) - v1.2"}, ENameOutcome::Saved}),
        ::testing::Values(".xlsx", ".xls")));

class EmptyArraysTest : public VelmoraTest, public ::testing::WithParamInterface<const char*> {};

// The book holds no sheet of ours; a format that cannot be saved without a
// sheet may get an empty one from the writer.
TEST_P(EmptyArraysTest, GiveABookWithoutCells) {
  const std::string target = Target(GetParam());
  EXPECT_EQ(Velmora({}, {}, target), velmoraexports::kSaved);
  EXPECT_EQ(OutcomeAt(target), std::string(GetParam()) == ".xls" ? EOutcome::Xls : EOutcome::Xlsx);
  ExpectWorkbookFact(target, "cells", "0");
}

INSTANTIATE_TEST_SUITE_P(Formats, EmptyArraysTest, ::testing::Values(".xlsx", ".xls"));

// --- the target file ---

struct SuffixCase {
  const char* Name;  // relative to the output folder
  EOutcome Format;
};

class TargetSuffixTest : public VelmoraTest, public ::testing::WithParamInterface<SuffixCase> {};

TEST_P(TargetSuffixTest, XlsSuffixInAnyLetterCaseGivesTheXlsFormat) {
  // Relative names: the four-byte name ".xls" itself is a target.
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(OutputFolder().c_str()));
  const std::string name = GetParam().Name;
  DeleteFileA(name.c_str());
  const short result = Velmora(DataStores(1), {"Data"}, name);
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(result, velmoraexports::kSaved);
  EXPECT_EQ(OutcomeAt(OutputFolder() + name), GetParam().Format);
  DeleteFileA((OutputFolder() + name).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSuffixTest,
    ::testing::Values(SuffixCase{"suffix.xls", EOutcome::Xls}, SuffixCase{"suffix.XLS", EOutcome::Xls},
                      SuffixCase{"suffix.Xls", EOutcome::Xls}, SuffixCase{"suffix.xlsx", EOutcome::Xlsx},
                      SuffixCase{"suffix.XLSX", EOutcome::Xlsx}, SuffixCase{"suffix.ods", EOutcome::Xlsx},
                      SuffixCase{"suffix.xls.txt", EOutcome::Xlsx}, SuffixCase{".xls", EOutcome::Xls}));

// An upper-case name is an .xls workbook that xlrd reads, not .xlsx bytes
// under an .xls name.
TEST_F(VelmoraTest, UpperCaseXlsNameIsReadAsAnXlsWorkbook) {
  const std::string target = TargetFolder() + "OUT.XLS";
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kSaved);
  EXPECT_EQ(FileBytes(target).compare(0, 4, "\xD0\xCF\x11\xE0"), 0) << "the compound file's signature";
  ExpectWorkbookFact(target, "sheets", "Data");
}

class ShortNameTest : public VelmoraTest, public ::testing::WithParamInterface<bool> {};

// A name of three bytes names no format: the conversion fails before any
// book exists, and the file of that name is as it was.
TEST_P(ShortNameTest, NameShorterThanFourBytesFailsAndLeavesTheFileAsItWas) {
  const bool existed = GetParam();
  const std::string path = OutputFolder() + "xls";
  DeleteFileA(path.c_str());
  if (existed) WriteFileBytes(path, "an earlier file");
  Set(velmoraexports::kSetIgnoreExists, true);
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(OutputFolder().c_str()));
  const short result = Velmora(DataStores(1), {"Data"}, "xls");
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(result, velmoraexports::kFailed);
  if (existed) {
    EXPECT_EQ(FileBytes(path), "an earlier file");
  } else {
    EXPECT_EQ(OutcomeAt(path), EOutcome::Missing);
  }
  DeleteFileA(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortNameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Existing" : "Missing");
                         });

TEST_F(VelmoraTest, EmptyFileNameFailsSilently) {
  CMessageBoxAnswerer answerer(IDOK);
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, ""), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 0);
}

struct ExistingCase {
  const char* Label;
  bool IgnoreExists;
  int Answer;
  short Result;
  int Boxes;
  bool Untouched;
};

void PrintTo(const ExistingCase& value, std::ostream* out) { *out << value.Label; }

class ExistingTargetTest : public VelmoraTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingTargetTest, IsOverwrittenOnlyWhenAllowed) {
  const ExistingCase& existing = GetParam();
  const std::string target = Target(".xlsx");
  const std::string earlier = "an earlier workbook, kept unless the user agrees";
  WriteFileBytes(target, earlier);
  if (existing.IgnoreExists) Set(velmoraexports::kSetIgnoreExists, true);
  CMessageBoxAnswerer answerer(existing.Answer);
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), existing.Result);
  EXPECT_EQ(answerer.Boxes, existing.Boxes);
  if (existing.Boxes > 0) {
    EXPECT_EQ(answerer.Caption, "Warning");
    EXPECT_EQ(answerer.Text, "The file " + target + " already exists,\nDo you wish to overwrite it?");
    EXPECT_TRUE(answerer.YesNo);
    EXPECT_TRUE(answerer.QuestionIcon);
  }
  if (existing.Untouched) {
    EXPECT_EQ(FileBytes(target), earlier);
  } else {
    EXPECT_EQ(OutcomeAt(target), EOutcome::Xlsx);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingTargetTest,
                         ::testing::Values(ExistingCase{"answered No", false, IDNO, velmoraexports::kFailed, 1, true},
                                           ExistingCase{"answered Yes", false, IDYES, velmoraexports::kSaved, 1, false},
                                           ExistingCase{"ignored", true, IDNO, velmoraexports::kSaved, 0, false}));

TEST_F(VelmoraTest, TargetThatCannotBeCreatedIsReported) {
  const std::string target = OutputFolder() + "no such folder\\book.xlsx";
  CMessageBoxAnswerer answerer(IDOK);
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Warning");
  EXPECT_EQ(answerer.Text,
            "Could not create file " + target + " .\nPlease verify that the correct path and file name!");
  EXPECT_TRUE(answerer.OkOnly);
  EXPECT_FALSE(answerer.QuestionIcon);
  EXPECT_EQ(OutcomeAt(target), EOutcome::Missing);
}

// --- the progress dialog ---

struct CancelCase {
  const char* Label;
  bool ShowProgress;
  int Answer;
  short Result;
  int Boxes;
};

void PrintTo(const CancelCase& value, std::ostream* out) { *out << value.Label; }

class CancelTest : public VelmoraTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, CancelIsAskedAndHonouredOnlyWithProgressShown) {
  const CancelCase& cancel = GetParam();
  const std::string target = Target(".xlsx");
  if (!cancel.ShowProgress) Set(velmoraexports::kSetShowProgress, false);
  CDialogWatcher watcher(/*pressCancel=*/true);
  CMessageBoxAnswerer answerer(cancel.Answer);
  EXPECT_EQ(Velmora(DataStores(2), {"One", "Two"}, target), cancel.Result);
  EXPECT_EQ(watcher.Conversions, 1);
  EXPECT_EQ(answerer.Boxes, cancel.Boxes);
  if (cancel.Boxes > 0) {
    EXPECT_EQ(answerer.Caption, "Tips");
    EXPECT_EQ(answerer.Text, "Do you want to Cancel generate file?");
    EXPECT_TRUE(answerer.YesNo);
  }
  EXPECT_EQ(OutcomeAt(target), cancel.Result == velmoraexports::kCancelled ? EOutcome::Missing : EOutcome::Xlsx);
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelTest,
                         ::testing::Values(CancelCase{"confirmed", true, IDYES, velmoraexports::kCancelled, 1},
                                           CancelCase{"not confirmed", true, IDNO, velmoraexports::kSaved, 1},
                                           CancelCase{"progress off", false, IDYES, velmoraexports::kSaved, 0}));

// Counts the progress bar's moves (every progress step moves it once, and
// the writer moves it to the end once when it ends) and, when asked, presses
// Cancel at the chosen move: posted, so the step that moved the bar hands it
// to the dialog at once, as it would a user's click at that moment.
class CBarWatch {
 public:
  explicit CBarWatch(int cancelAtMove = 0) : CancelAtMove(cancelAtMove) {
    Active = this;
    Hook = SetWindowsHookExA(WH_CALLWNDPROC, SeeSentMessage, nullptr, GetCurrentThreadId());
  }
  ~CBarWatch() {
    UnhookWindowsHookEx(Hook);
    Active = nullptr;
  }
  CBarWatch(const CBarWatch&) = delete;
  CBarWatch& operator=(const CBarWatch&) = delete;

  int Moves = 0;
  int MovesAfterCancel = 0;

 private:
  static LRESULT CALLBACK SeeSentMessage(int code, WPARAM sentByThread, LPARAM message) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(message);
    if (code == HC_ACTION && Active != nullptr && sent->message == PBM_SETPOS) {
      if (Active->CancelAtMove > 0 && Active->Moves >= Active->CancelAtMove) ++Active->MovesAfterCancel;
      if (++Active->Moves == Active->CancelAtMove) PostMessageA(GetParent(sent->hwnd), WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, sentByThread, message);
  }

  static CBarWatch* Active;
  int CancelAtMove;
  HHOOK Hook = nullptr;
};

CBarWatch* CBarWatch::Active = nullptr;

const std::vector<std::string> kTwoSheets = {"One", "Two"};

// Cancel confirmed after each progress step in turn, from the first sheet's
// header to the second sheet's last step: whichever check comes next stops
// the writing (the sheet writer's inside a sheet, the workbook writer's
// between sheets and at the end), and no result or file claims a saved
// workbook. The target held a workbook before: it keeps it, byte for byte.
TEST_F(VelmoraTest, CancelAfterAnyProgressStepSavesNothing) {
  // The second is a crosstab: it steps after each header level, written or
  // not, so once started it would move the bar after a cancel; only the
  // workbook writer's check before the sheet keeps it from starting.
  auto twoSheets = [this] {
    return std::vector<PbObjectInstance>{FromSource(SmallDataWindow(1, 0)), Fixture("sales_crosstab.srd")};
  };
  auto stepsOf = [this](const std::vector<PbObjectInstance>& dataWindows, const std::vector<std::string>& names) {
    CBarWatch count;
    EXPECT_EQ(Velmora(dataWindows, names, Target("-whole-" + std::to_string(names.size()) + ".xlsx")),
              velmoraexports::kSaved);
    return count.Moves - 1;  // the last move is the writer's own, at its end
  };
  const int firstSheetSteps = stepsOf({FromSource(SmallDataWindow(1, 0))}, {"One"});
  const int steps = stepsOf(twoSheets(), kTwoSheets);
  ASSERT_EQ(firstSheetSteps, 4) << "a header and three detail blocks";
  ASSERT_GE(steps, firstSheetSteps + 2) << "and the crosstab's two header levels";
  for (int step = 1; step <= steps; ++step) {
    const std::string target = Target("-" + std::to_string(step) + ".xlsx");
    WriteFileBytes(target, "PK an older workbook");
    Set(velmoraexports::kSetIgnoreExists, true);
    Set(velmoraexports::kSetOpenExcelFile, true);
    CBarWatch watch(step);
    CMessageBoxAnswerer answerer(IDYES);
    EXPECT_EQ(Velmora(twoSheets(), kTwoSheets, target), velmoraexports::kCancelled) << "step " << step;
    // The writer's final move is the only one after the cancel, but for the
    // step that the crosstab's second header level takes, written or not.
    const int crosstabLevelsLeft = step == firstSheetSteps + 1 ? 1 : 0;
    EXPECT_EQ(watch.MovesAfterCancel, 1 + crosstabLevelsLeft) << "step " << step;
    // One question, the cancel's: no offer to open a file that was not saved.
    EXPECT_EQ(answerer.Boxes, 1) << "step " << step;
    EXPECT_EQ(answerer.Caption, "Tips") << "step " << step;
    EXPECT_EQ(answerer.Text, "Do you want to Cancel generate file?") << "step " << step;
    EXPECT_EQ(FileBytes(target), "PK an older workbook") << "step " << step;
  }
}

TEST_F(VelmoraTest, CompanyNameIsTheDialogCaptionOfOneConversion) {
  CDialogWatcher watcher;
  Set(velmoraexports::kSetCompanyName, std::string("Northwind Traders"));
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, Target("-first.xlsx")), velmoraexports::kSaved);
  EXPECT_EQ(watcher.Caption, "Northwind Traders");
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, Target("-second.xlsx")), velmoraexports::kSaved);
  EXPECT_EQ(watcher.Conversions, 2);
  EXPECT_EQ(watcher.Caption, "");
}

TEST_F(VelmoraTest, OpenFileQuestionFollowsASavedBookWhenAsked) {
  const std::string target = Target(".xlsx");
  Set(velmoraexports::kSetOpenExcelFile, true);
  CMessageBoxAnswerer answerer(IDNO);
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kSaved);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Tips");
  EXPECT_EQ(answerer.Text, "The file " + target + " generated success!\nDo you want to open it?");
  EXPECT_TRUE(answerer.YesNo);
  EXPECT_TRUE(answerer.QuestionIcon);
  // The next conversion asks nothing.
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, Target("-again.xlsx")), velmoraexports::kSaved);
  EXPECT_EQ(answerer.Boxes, 1);
}

TEST_F(VelmoraTest, OpenFileQuestionNeverFollowsAFailure) {
  Set(velmoraexports::kSetOpenExcelFile, true);
  CMessageBoxAnswerer answerer(IDNO);
  EXPECT_EQ(Velmora(DataStores(1), {"[Data]"}, Target(".xlsx")), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 0);
}

// --- options last one conversion ---

struct ResetCase {
  const char* Label;
  bool FirstSucceeds;
};

void PrintTo(const ResetCase& value, std::ostream* out) { *out << value.Label; }

class OptionResetTest : public VelmoraTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(OptionResetTest, TheNextConversionAsksAgainAboutAnExistingFile) {
  const std::string target = Target(".xlsx");
  WriteFileBytes(target, "earlier");
  Set(velmoraexports::kSetIgnoreExists, true);
  CMessageBoxAnswerer answerer(IDNO);
  if (GetParam().FirstSucceeds) {
    EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kSaved);
  } else {
    EXPECT_EQ(Velmora(DataStores(1), {"Data", "More"}, target), velmoraexports::kFailed);
  }
  EXPECT_EQ(answerer.Boxes, 0);
  const std::string before = FileBytes(target);
  EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(FileBytes(target), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionResetTest,
                         ::testing::Values(ResetCase{"after a saved book", true},
                                           ResetCase{"after a failed call", false}));

struct SheetOptionCase {
  const char* Label;
  std::vector<std::pair<const char*, bool>> Setters;
  const char* Fact;
  const char* Value;  // of the option's conversion's sheet
  const char* Default;
};

void PrintTo(const SheetOptionCase& value, std::ostream* out) { *out << value.Label; }

class SheetOptionTest : public VelmoraTest,
                        public ::testing::WithParamInterface<std::tuple<SheetOptionCase, const char*>> {};

// The option shows on the sheets of its conversion; the next conversion
// shows the default.
TEST_P(SheetOptionTest, AppliesToOneConversion) {
  const SheetOptionCase& option = std::get<0>(GetParam());
  const std::string suffix = std::get<1>(GetParam());
  for (const auto& setter : option.Setters) Set(setter.first, setter.second);
  const std::string withOption = Target("-option" + suffix);
  const std::string after = Target("-after" + suffix);
  // A tabular report with a header: its sheets have cells and frozen titles.
  const std::string source = "order_tabular.srd";
  EXPECT_EQ(Velmora({Fixture(source), Fixture(source)}, {"One", "Two"}, withOption), velmoraexports::kSaved);
  EXPECT_EQ(Velmora({Fixture(source)}, {"One"}, after), velmoraexports::kSaved);
  ExpectWorkbookFact(withOption, option.Fact, std::string(option.Value) + "|" + option.Value);
  ExpectWorkbookFact(after, option.Fact, option.Default);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetOptionTest,
    ::testing::Combine(
        ::testing::Values(
            SheetOptionCase{"no setter", {}, "first_column", "A", "A"},
            SheetOptionCase{"start in column B", {{velmoraexports::kSetStartColB, true}}, "first_column", "B", "A"},
            SheetOptionCase{"false after true keeps column B",
                            {{velmoraexports::kSetStartColB, true}, {velmoraexports::kSetStartColB, false}},
                            "first_column",
                            "B",
                            "A"},
            SheetOptionCase{"false alone", {{velmoraexports::kSetStartColB, false}}, "first_column", "A", "A"},
            SheetOptionCase{"grid lines shown", {{velmoraexports::kSetShowGridLines, true}}, "gridlines", "1", "0"},
            SheetOptionCase{"grid lines hidden", {{velmoraexports::kSetShowGridLines, false}}, "gridlines", "0", "0"},
            SheetOptionCase{"titles frozen", {{velmoraexports::kSetFreezeTitles, true}}, "frozen", "1", "1"},
            SheetOptionCase{"titles not frozen", {{velmoraexports::kSetFreezeTitles, false}}, "frozen", "0", "1"}),
        ::testing::Values(".xlsx", ".xls")));

// --- language ---

struct LanguageCase {
  const char* Lower;
  const char* Upper;
};

// The caption and text of the question about an existing target.
struct AskedBox {
  std::string Caption;
  std::string Text;
};

class LanguageTest : public VelmoraTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // The question about an existing target, under the language code given.
  AskedBox Ask(const std::string& code) {
    const std::string target = Target(".xlsx");
    WriteFileBytes(target, "earlier");
    Set(velmoraexports::kSetLanguage, code);
    CMessageBoxAnswerer answerer(IDNO);
    EXPECT_EQ(Velmora(DataStores(1), {"Data"}, target), velmoraexports::kFailed);
    EXPECT_EQ(answerer.Boxes, 1);
    return AskedBox{answerer.Caption, answerer.Text};
  }
};

TEST_P(LanguageTest, LowerCaseCodeSelectsTheSameTexts) {
  const AskedBox lower = Ask(GetParam().Lower);
  const AskedBox upper = Ask(GetParam().Upper);
  EXPECT_EQ(lower.Text, upper.Text);
  EXPECT_EQ(lower.Caption, upper.Caption);
  EXPECT_NE(upper.Text.find(Target(".xlsx")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTest,
                         ::testing::Values(LanguageCase{"en", "EN"}, LanguageCase{"big5", "BIG5"},
                                           LanguageCase{"cn", "CN"}));

TEST_P(LanguageTest, EachLanguageHasItsOwnTexts) {
  const AskedBox english = Ask("EN");
  EXPECT_EQ(english.Caption, "Warning");
  EXPECT_EQ(english.Text, "The file " + Target(".xlsx") + " already exists,\nDo you wish to overwrite it?");
  const AskedBox chosen = Ask(GetParam().Upper);
  if (std::string(GetParam().Upper) != "EN") {
    EXPECT_NE(chosen.Caption, english.Caption);
    EXPECT_NE(chosen.Text, english.Text);
  }
}

}  // namespace
}  // namespace exportstest
