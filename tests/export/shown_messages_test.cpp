// The library's questions and messages as the user reads them, in each
// language, under the code page of the run: the texts themselves where the
// code page holds them, elsewhere what the system makes of the characters it
// lacks, never a crash.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "code_page_text.h"
#include "dialog_fixture.h"
#include "export/export_job.h"
#include "export/target_file.h"
#include "message_box_answerer.h"

namespace {

struct MessageCase {
  const char* Code;
  const wchar_t* WarningCaption;
  const wchar_t* TipsCaption;
  const wchar_t* FileExistsQuestion;  // %s: the file name
  const wchar_t* CannotCreateMessage;
  const wchar_t* CancelQuestion;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Code; }

const MessageCase kCases[] = {
    {"EN", L"Warning", L"Tips", L"The file %s already exists,\nDo you wish to overwrite it?",
     L"Could not create file %s .\nPlease verify that the correct path and file name!",
     L"Do you want to Cancel generate file?"},
    {"BIG5", L"警告", L"提示", L"文件 %s 已經存在,是否繼續? ", L"文件路徑%s 不能寫入數據,請檢查文件路徑是否有效!",
     L"是否取消生成Excel文件?"},
    {"CN", L"警告", L"提示", L"文件 %s 已经存在,是否继续? ", L"文件路径 %s 不能写入数据,请检查文件路径是否有效!",
     L"是否取消生成Excel文件?"},
};

std::wstring WithName(const wchar_t* format, const std::string& name) {
  std::wstring text = format;
  text.replace(text.find(L"%s"), 2, FromCodePage(CP_ACP, name));
  return text;
}

class ShownMessagesTest : public ::testing::TestWithParam<MessageCase> {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Folder =
        std::string(temp) + "velmora-shown-" + GetParam().Code + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(Folder.c_str(), nullptr);
    CurrentExportJob().Texts.SetLanguage(GetParam().Code);
  }
  void TearDown() override {
    EndExportJob();
    DeleteFileA((Folder + "earlier.xls").c_str());
    RemoveDirectoryA(Folder.c_str());
  }

  // The shown text is what the process's code page makes of `expected`, and
  // that is `expected` itself where the code page holds the language.
  void ExpectShown(const std::wstring& shown, const std::wstring& expected, const char* what) const {
    EXPECT_EQ(shown, ThroughAnsiCodePage(expected)) << what;
    if (CodePageHoldsLanguage(GetParam().Code)) {
      EXPECT_EQ(ThroughAnsiCodePage(expected), expected) << what << ": the code page " << GetACP() << " holds it";
    }
  }

  std::string Folder;
};

INSTANTIATE_TEST_SUITE_P(Languages, ShownMessagesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.Code; });

// The target-file check's question about an existing file, answered No,
// and its message about a file that cannot be created.
TEST_P(ShownMessagesTest, TargetFileQuestionAndMessage) {
  const std::string existing = Folder + "earlier.xls";
  const HANDLE file = CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const struct {
    const char* What;
    std::string Target;
    int Button;
    const wchar_t* Format;
  } boxes[] = {
      {"an existing file", existing, IDNO, GetParam().FileExistsQuestion},
      {"a file in a missing folder", Folder + "missing\\out.xls", IDOK, GetParam().CannotCreateMessage},
  };
  for (const auto& box : boxes) {
    CMessageBoxAnswerer answer(box.Button);
    EXPECT_FALSE(CheckTargetFile(box.Target)) << box.What;
    ASSERT_EQ(answer.Boxes, 1) << box.What;
    ExpectShown(answer.WideCaption, GetParam().WarningCaption, box.What);
    ExpectShown(answer.WideText, WithName(box.Format, box.Target), box.What);
  }
}

TEST_P(ShownMessagesTest, QuestionWhetherToCancel) {
  DialogRun run(GetParam().Code);
  RunInsideDialog(run, [&](HWND dialog) {
    SendMessageA(ProgressBarWindow, PBM_SETRANGE, 0, MAKELPARAM(0, 40));
    CMessageBoxAnswerer answer(IDNO);
    PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    run.Progress.Step(1);
    ASSERT_EQ(answer.Boxes, 1);
    ExpectShown(answer.WideCaption, GetParam().TipsCaption, "caption");
    ExpectShown(answer.WideText, GetParam().CancelQuestion, "question");
  });
}

}  // namespace
