/*
 * Tests the export progress dialog from outside: its template and bitmap in the resource DLL,
 * where its controls sit, the texts and font of each language, the colours of the remaining-time
 * line, how often the conversion runs, how Cancel, Escape and the close box are answered, and the
 * hidden mode without progress. Each dialog test builds a DialogRun for a language and gives
 * RunInsideDialog a callback that acts as the conversion inside the open dialog. The globals
 * ProgressDialogWindow and ProgressBarWindow are checked while it runs and after it ends.
 */
#include "export/progress_dialog.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_page_text.h"
#include "dialog_fixture.h"

namespace {

// Control IDs of the template; the placement test below checks that 1001 is the bar, 1002 the
// bitmap and 1003 and 1004 static texts.
const int kStatusText = 1003;
const int kRemainingTime = 1004;
const int kProgressBar = 1001;
const int kFileIcon = 1002;

// The ANSI call returns the text as code-page bytes, which are compared with the bytes of the
// language texts; anything past 511 characters would be cut.
std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The same text as UTF-16, which is what the user reads.
std::wstring WideTextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// The control's rectangle in the dialog's client area.
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // Two points convert both corners of the screen rectangle to client coordinates, which is also
  // where MapDialogRect results are measured from.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(ProgressDialogResourceTest, TemplateIsTheExtendedProgressDialog) {
  // Type 5 is the standard dialog resource type; the extended template starts with version,
  // signature, a four-byte help ID, extended style, style, item count, then x, y, cx and cy in
  // dialog units.
  const HRSRC resource = FindResourceA(VelmoraResources(), MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(5));
  ASSERT_NE(resource, nullptr) << "velmora.dll has no dialog 101";
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(VelmoraResources(), resource)));
  ASSERT_NE(bytes, nullptr);
  WORD version, signature, count;
  DWORD extendedStyle, style;
  short position[4];
  std::memcpy(&version, bytes, 2);
  std::memcpy(&signature, bytes + 2, 2);
  // Offset 8 skips the help ID held at offsets 4 to 7.
  std::memcpy(&extendedStyle, bytes + 8, 4);
  std::memcpy(&style, bytes + 12, 4);
  std::memcpy(&count, bytes + 16, 2);
  std::memcpy(position, bytes + 18, 8);
  // Version 1 with signature 0xFFFF marks the extended template rather than a plain one.
  EXPECT_EQ(version, 1);
  EXPECT_EQ(signature, 0xFFFF);
  EXPECT_EQ(extendedStyle, 0u);
  EXPECT_EQ(style, 0x80C808C8u);
  // Five items: Cancel, the bar, two static texts and the bitmap, as the placement test lists
  // them.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(position[0], 0);
  EXPECT_EQ(position[1], 0);
  EXPECT_EQ(position[2], 283);
  EXPECT_EQ(position[3], 75);
}

TEST(ProgressDialogResourceTest, BitmapIsFortyPixelsSquareInTwentyFourBits) {
  // Type 2 is the bitmap type; its data begins with the BITMAPINFOHEADER and has no file header.
  const HRSRC resource = FindResourceA(VelmoraResources(), MAKEINTRESOURCEA(103), MAKEINTRESOURCEA(2));
  ASSERT_NE(resource, nullptr) << "velmora.dll has no bitmap 103";
  BITMAPINFOHEADER header;
  std::memcpy(&header, LockResource(LoadResource(VelmoraResources(), resource)), sizeof(header));
  EXPECT_EQ(header.biWidth, 40);
  EXPECT_EQ(header.biHeight, 40);
  EXPECT_EQ(header.biBitCount, 24);
}

// The controls where the template puts them, in dialog units.
TEST(ProgressDialogTest, ControlsStandWhereTheTemplatePutsThem) {
  DialogRun run("EN");
  const struct {
    int Id;
    const char* Class;
    RECT Units;  // left, top, right, bottom
  } controls[] = {
      {IDCANCEL, "Button", {225, 56, 275, 70}},     {kProgressBar, "msctls_progress32", {8, 32, 275, 44}},
      {kStatusText, "Static", {38, 16, 275, 28}},   {kFileIcon, "Static", {8, 6, 35, 31}},
      {kRemainingTime, "Static", {8, 48, 209, 60}},
  };
  RunInsideDialog(run, [&](HWND dialog) {
    for (const auto& control : controls) {
      const HWND window = GetDlgItem(dialog, control.Id);
      ASSERT_NE(window, nullptr) << control.Id;
      EXPECT_EQ(lstrcmpiA(ClassOf(window).c_str(), control.Class), 0) << control.Id << ": " << ClassOf(window);
      EXPECT_TRUE(IsWindowVisible(window)) << control.Id;
      RECT expected = control.Units;
      // The template rectangle is in dialog units; MapDialogRect turns it into pixels with this
      // dialog's own font, so the check holds whatever font the language brings.
      MapDialogRect(dialog, &expected);
      const RECT actual = ClientRectOf(dialog, window);
      EXPECT_EQ(actual.left, expected.left) << control.Id;
      EXPECT_EQ(actual.top, expected.top) << control.Id;
      // The bitmap control takes the picture's size.
      if (control.Id != kFileIcon) {
        EXPECT_EQ(actual.right, expected.right) << control.Id;
        EXPECT_EQ(actual.bottom, expected.bottom) << control.Id;
      }
    }
    const HWND icon = GetDlgItem(dialog, kFileIcon);
    // SS_BITMAP makes the static show a bitmap, which STM_GETIMAGE then hands back; its size must
    // match the 40 by 40 resource.
    EXPECT_TRUE(GetWindowLongA(icon, GWL_STYLE) & SS_BITMAP);
    const HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessageA(icon, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(picture, nullptr);
    BITMAP size;
    ASSERT_NE(GetObjectA(picture, sizeof(size), &size), 0);
    EXPECT_EQ(size.bmWidth, 40);
    EXPECT_EQ(size.bmHeight, 40);
    const LONG style = GetWindowLongA(dialog, GWL_STYLE);
    // The mask makes the check require all three bits at once, not just any one of them.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_POPUP), WS_CAPTION | WS_SYSMENU | WS_POPUP);
  });
}

struct LanguageCase {
  const char* Code;
  const wchar_t* Working;
  const wchar_t* Cancel;
  const wchar_t* Face;
};

// The texts of each language on the dialog, as bytes and as what the user
// reads: the texts themselves where the ANSI code page holds them (English
// everywhere, traditional Chinese under 950 and 936, simplified Chinese
// under 936), elsewhere what the system makes of the characters it lacks.
TEST(ProgressDialogTest, ShowsTheCompanyNameAndTheTextsOfTheLanguage) {
  // Each case gives a language code, the status and Cancel texts the user should read, and the
  // font face expected for it.
  const LanguageCase cases[] = {
      {"EN", L"Work in processing .....", L"Cancel", L"Arial"},
      {"BIG5", L"正在生成Excel文件,請稍侯..... ", L"取消", L"細明體"},
      {"CN", L"正在生成Excel文件,请稍侯..... ", L"取消", L"宋体"},
  };
  for (const LanguageCase& c : cases) {
    DialogRun run(c.Code);
    run.Run.CompanyName = "Acme Trading Ltd";
    HFONT font = nullptr;
    int conversions = 0;
    const INT_PTR result = RunInsideDialog(run, [&](HWND dialog) {
      ++conversions;
      EXPECT_EQ(ProgressDialogWindow, dialog);
      EXPECT_EQ(ProgressBarWindow, GetDlgItem(dialog, kProgressBar));
      EXPECT_EQ(TextOf(dialog), "Acme Trading Ltd");
      EXPECT_EQ(TextOf(GetDlgItem(dialog, kStatusText)), run.Texts.Get(ELanguageText::WorkingText)) << c.Code;
      EXPECT_EQ(TextOf(GetDlgItem(dialog, IDCANCEL)), run.Texts.Get(ELanguageText::CancelCaption)) << c.Code;
      EXPECT_EQ(TextOf(GetDlgItem(dialog, kRemainingTime)), "");
      for (const wchar_t* text : {c.Working, c.Cancel, c.Face}) {
        // Only where the code page holds the language must these texts come through unchanged;
        // elsewhere the dialog's texts are still compared with the same conversion below.
        if (CodePageHoldsLanguage(c.Code)) {
          EXPECT_EQ(ThroughAnsiCodePage(text), text) << c.Code << " under " << GetACP();
        }
      }
      EXPECT_EQ(WideTextOf(GetDlgItem(dialog, kStatusText)), ThroughAnsiCodePage(c.Working)) << c.Code;
      EXPECT_EQ(WideTextOf(GetDlgItem(dialog, IDCANCEL)), ThroughAnsiCodePage(c.Cancel)) << c.Code;
      // Status, remaining time and Cancel share one font: a negative height asks for a character
      // height of 13 pixels, and DEFAULT_CHARSET leaves the charset to the face name.
      font = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, kStatusText, WM_GETFONT, 0, 0));
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, kRemainingTime, WM_GETFONT, 0, 0)), font);
      EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDCANCEL, WM_GETFONT, 0, 0)), font);
      LOGFONTA description;
      ASSERT_NE(GetObjectA(font, sizeof(description), &description), 0);
      EXPECT_EQ(description.lfHeight, -13);
      EXPECT_EQ(description.lfWidth, 0);
      EXPECT_EQ(description.lfWeight, 0);
      EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
      // The ANSI face name equals the language text byte for byte, and the wide one equals its
      // trip through the code page.
      EXPECT_EQ(std::string(description.lfFaceName), run.Texts.Get(ELanguageText::DialogFont)) << c.Code;
      LOGFONTW wideDescription;
      ASSERT_NE(GetObjectW(font, sizeof(wideDescription), &wideDescription), 0);
      EXPECT_EQ(std::wstring(wideDescription.lfFaceName), ThroughAnsiCodePage(c.Face)) << c.Code;
    });
    // A conversion that simply returns leaves a result of 0 and ran exactly once.
    EXPECT_EQ(result, 0) << c.Code;
    EXPECT_EQ(conversions, 1) << c.Code;
    // GetObjectType returns 0 once a handle no longer names a GDI object, so the font must be
    // deleted when the dialog closes.
    EXPECT_EQ(GetObjectType(font), 0u) << c.Code << ": the dialog's font outlives it";
    EXPECT_EQ(ProgressDialogWindow, nullptr);
    EXPECT_EQ(ProgressBarWindow, nullptr);
  }
}

TEST(ProgressDialogTest, NoCompanyNameGivesAnEmptyCaption) {
  DialogRun run("EN");
  // With no company name set the caption is emptied, not left as the template's.
  RunInsideDialog(run, [&](HWND dialog) { EXPECT_EQ(TextOf(dialog), ""); });
}

TEST(ProgressDialogTest, RemainingTimeLineIsBlueOnTransparent) {
  DialogRun run("EN");
  RunInsideDialog(run, [&](HWND dialog) {
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    SetTextColor(canvas, RGB(1, 2, 3));
    SetBkMode(canvas, OPAQUE);
    // The message is sent as the static would send it while painting, to a memory DC preset to
    // another colour and opaque mode, so any change the handler makes shows.
    const LRESULT line = SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas),
                                      reinterpret_cast<LPARAM>(GetDlgItem(dialog, kRemainingTime)));
    // The null stock brush leaves the background unpainted; in a COLORREF red is the low byte, so
    // 0xFF0000 is pure blue.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(line), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetTextColor(canvas), 0xFF0000u);
    EXPECT_EQ(GetBkMode(canvas), TRANSPARENT);

    SetTextColor(canvas, RGB(1, 2, 3));
    const LRESULT status = SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas),
                                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, kStatusText)));
    // The status text keeps the default colouring: only the remaining-time line is turned blue.
    EXPECT_NE(reinterpret_cast<HGDIOBJ>(status), GetStockObject(NULL_BRUSH));
    EXPECT_NE(GetTextColor(canvas), 0xFF0000u);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
  });
}

// A conversion that ends the dialog as the workbook writer does.
TEST(ProgressDialogTest, ConversionThatEndsTheDialogReturnsOnce) {
  DialogRun run("EN");
  int conversions = 0;
  EXPECT_EQ(RunInsideDialog(run,
                            [&](HWND dialog) {
                              ++conversions;
                              // Clearing the globals after EndDialog mirrors the writer; the
                              // conversion must still run once and the result stay 0.
                              EndDialog(dialog, 0);
                              ProgressBarWindow = nullptr;
                              ProgressDialogWindow = nullptr;
                            }),
            0);
  EXPECT_EQ(conversions, 1);
}

// Hiding and showing the dialog again (the owner minimised and restored)
// while the conversion runs must not start it a second time.
TEST(ProgressDialogTest, ConversionRunsOncePerDialog) {
  DialogRun run("EN");
  int conversions = 0;
  RunInsideDialog(run, [&](HWND dialog) {
    ++conversions;
    ShowWindow(dialog, SW_HIDE);
    ShowWindow(dialog, SW_SHOW);
    run.Progress.Step(1);  // dispatches what is waiting
    // Whatever the hide and show left queued is dispatched here, before the count is read.
    PumpMessages(dialog);
  });
  EXPECT_EQ(conversions, 1);
}

TEST(ProgressDialogTest, WithoutTheResourceNothingRuns) {
  DialogRun run("EN");
  int conversions = 0;
  run.Run.RunConversion = [&](HWND) { ++conversions; };
  // The test program's own module lacks dialog 101, so opening fails with -1 before any conversion
  // or window exists.
  EXPECT_EQ(OpenProgressDialog(GetModuleHandleA(nullptr), nullptr, run.Run), -1);
  EXPECT_EQ(conversions, 0);
  EXPECT_EQ(ProgressDialogWindow, nullptr);

  // A run whose RunConversion was never set also gets -1, even with the right resources.
  CProgressDialogRun noConversion;
  noConversion.Progress = &run.Progress;
  EXPECT_EQ(OpenProgressDialog(VelmoraResources(), nullptr, noConversion), -1);
}

// Cancel, Escape and the close box, each answered No and then Yes, while the
// conversion dispatches its messages through the progress step.
TEST(ProgressDialogTest, CancelAsksAndCancelsOnlyOnYes) {
  const struct {
    const char* Way;
    void (*Press)(HWND dialog);
  } ways[] = {
      {"Cancel button", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
      {"Escape", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
      {"close box", [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const char* language : {"EN", "CN"}) {
    for (const auto& way : ways) {
      DialogRun run(language);
      bool stillOpenAfterNo = false;
      RunInsideDialog(run, [&](HWND dialog) {
        // With a range of 40 each Step(1) moves the bar one place, so after the two steps that
        // follow the No answer the bar reads 2.
        SendMessageA(ProgressBarWindow, PBM_SETRANGE, 0, MAKELPARAM(0, 40));
        {
          CMessageBoxAnswerer answer(IDNO);
          way.Press(dialog);
          // The press is only posted; this Step dispatches it, and the question box's own modal
          // loop lets the answerer's timer answer it.
          run.Progress.Step(1);
          EXPECT_EQ(answer.Boxes, 1) << way.Way;
          EXPECT_EQ(answer.Text, run.Texts.Get(ELanguageText::CancelQuestion)) << way.Way;
          EXPECT_EQ(answer.Caption, run.Texts.Get(ELanguageText::TipsCaption)) << way.Way;
          EXPECT_TRUE(answer.YesNo) << way.Way;
          EXPECT_TRUE(answer.QuestionIcon) << way.Way;
          EXPECT_FALSE(run.Progress.Cancelled) << way.Way;
        }
        // No changed nothing: the conversion goes on.
        run.Progress.Step(1);
        // Visible with the bar at 2 means the dialog stayed and both steps still moved the bar.
        stillOpenAfterNo = IsWindowVisible(dialog) && SendMessageA(ProgressBarWindow, PBM_GETPOS, 0, 0) == 2;
        {
          CMessageBoxAnswerer answer(IDYES);
          way.Press(dialog);
          run.Progress.Step(1);
          EXPECT_EQ(answer.Boxes, 1) << way.Way;
          EXPECT_TRUE(run.Progress.Cancelled) << way.Way;
          // A second press after Yes asks nothing more.
          way.Press(dialog);
          run.Progress.Step(1);
          EXPECT_EQ(answer.Boxes, 1) << way.Way;
        }
      });
      EXPECT_TRUE(stillOpenAfterNo) << language << ", " << way.Way;
      // The cancellation chosen with Yes is still set after the dialog has closed.
      EXPECT_TRUE(run.Progress.Cancelled) << language << ", " << way.Way;
    }
  }
}

TEST(ProgressDialogTest, HiddenWhenProgressIsOffAndCancelIsIgnored) {
  const struct {
    const char* Way;
    void (*Press)(HWND dialog);
  } ways[] = {
      {"Cancel button", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
      {"Escape", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
      {"close box", [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& way : ways) {
    DialogRun run("EN");
    // Without progress the dialog is sized to nothing, no bar is published and none of the
    // language's texts or the company name is applied.
    run.Run.ShowProgress = false;
    run.Run.CompanyName = "Acme Trading Ltd";
    int conversions = 0;
    const INT_PTR result = RunInsideDialog(run, [&](HWND dialog) {
      ++conversions;
      EXPECT_EQ(ProgressDialogWindow, dialog);
      EXPECT_EQ(ProgressBarWindow, nullptr);
      RECT rect;
      GetWindowRect(dialog, &rect);
      EXPECT_EQ(rect.right - rect.left, 0) << way.Way;
      EXPECT_EQ(rect.bottom - rect.top, 0) << way.Way;
      // Nothing of the chosen language or the company is set: the template's
      // texts stay (readable where the ANSI code page holds them: Wine makes
      // an ANSI dialog's texts ANSI).
      EXPECT_NE(TextOf(dialog), "Acme Trading Ltd");
      EXPECT_NE(TextOf(GetDlgItem(dialog, IDCANCEL)), "Cancel");
      EXPECT_NE(TextOf(GetDlgItem(dialog, kStatusText)), "Work in processing .....");
      if (GetACP() == 936) {
        EXPECT_EQ(WideTextOf(dialog), L"进度条");
        EXPECT_EQ(WideTextOf(GetDlgItem(dialog, IDCANCEL)), L"取消");
        EXPECT_EQ(WideTextOf(GetDlgItem(dialog, kStatusText)), L"正在生成Excel文件,请稍侯.....");
      }
      // The status text keeps the dialog's own font, so no language font was given to it.
      EXPECT_EQ(SendDlgItemMessageA(dialog, kStatusText, WM_GETFONT, 0, 0), SendMessageA(dialog, WM_GETFONT, 0, 0));

      CMessageBoxAnswerer answer(IDYES);
      way.Press(dialog);
      PumpMessages(dialog);
      // WM_TIMER is only produced when the queue is read, so the pump after this wait, longer than
      // two 50 ms ticks, gives a box the chance to be found.
      Sleep(120);  // time for the answerer to find a box, were there one
      PumpMessages(dialog);
      EXPECT_EQ(answer.Boxes, 0) << way.Way;
      // No question and no cancellation: in this mode every way of closing is ignored and the
      // dialog stays open.
      EXPECT_FALSE(run.Progress.Cancelled) << way.Way;
      EXPECT_TRUE(IsWindow(dialog));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(conversions, 1) << way.Way;
  }
}

}  // namespace
