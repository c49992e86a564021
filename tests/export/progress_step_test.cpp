#include "export/progress_state.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "code_page_text.h"
#include "dialog_fixture.h"

namespace {

const int kRemainingTime = 1004;

int BarPosition() { return static_cast<int>(SendMessageA(ProgressBarWindow, PBM_GETPOS, 0, 0)); }

void SetBar(int low, int high, int position) {
  SendMessageA(ProgressBarWindow, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  SendMessageA(ProgressBarWindow, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

std::string RemainingLine(HWND dialog) {
  char text[256] = {};
  GetDlgItemTextA(dialog, kRemainingTime, text, sizeof(text));
  return text;
}

TEST(ProgressStepTest, NothingOrLessMovesAndDispatchesNothing) {
  DialogRun run("EN");
  RunInsideDialog(run, [&](HWND) {
    SetBar(0, 40, 5);
    CMessageCounter counter;
    for (int units : {0, -1, -40}) {
      counter.Post();
      run.Progress.Step(units);
      EXPECT_EQ(BarPosition(), 5) << units;
      EXPECT_EQ(counter.Count, 0) << units;
      EXPECT_TRUE(counter.Waiting()) << units;
    }
    run.Progress.Step(1);
    EXPECT_EQ(counter.Count, 3);
    EXPECT_FALSE(counter.Waiting());
  });
}

// Direct mode: UnitsPerStep 0 or 1 moves the bar one position per unit.
TEST(ProgressStepTest, DirectModeMovesOnePositionPerUnit) {
  for (int unitsPerStep : {0, 1}) {
    DialogRun run("EN");
    run.Progress.UnitsPerStep = unitsPerStep;
    run.Progress.TotalUnits = 40;
    RunInsideDialog(run, [&](HWND) {
      SetBar(0, 40, 0);
      const struct {
        int Units;
        int Position;
      } steps[] = {{1, 1}, {1, 2}, {5, 7}, {33, 40}, {3, 40}};
      for (const auto& step : steps) {
        run.Progress.Step(step.Units);
        EXPECT_EQ(BarPosition(), step.Position) << "UnitsPerStep " << unitsPerStep << ", +" << step.Units;
      }
      EXPECT_EQ(run.Progress.DoneUnits, 0);
    });
  }
}

// UnitsPerStep 3: the bar moves by whole positions of 3 units, from where it
// stood, and ends at the top once all the work is done.
TEST(ProgressStepTest, SeveralUnitsPerPositionMoveTheBarOnWholePositions) {
  DialogRun run("EN");
  run.Progress.UnitsPerStep = 3;
  run.Progress.TotalUnits = 250;
  RunInsideDialog(run, [&](HWND) {
    SetBar(0, 100, 2);
    const struct {
      int Units;
      int Position;
      int LastStep;
    } steps[] = {{1, 2, 0}, {1, 2, 0}, {1, 3, 1}, {2, 3, 1}, {7, 6, 4}, {1, 6, 4}, {234, 84, 82}, {3, 100, 82}};
    int done = 0;
    for (const auto& step : steps) {
      run.Progress.Step(step.Units);
      done += step.Units;
      EXPECT_EQ(BarPosition(), step.Position) << "after " << done << " units";
      EXPECT_EQ(run.Progress.LastStep, step.LastStep) << "after " << done << " units";
      EXPECT_EQ(run.Progress.DoneUnits, done);
    }
  });
}

TEST(ProgressStepTest, StepDispatchesEveryWaitingMessage) {
  DialogRun run("EN");
  RunInsideDialog(run, [&](HWND) {
    SetBar(0, 40, 0);
    CMessageCounter counter;
    for (int i = 0; i < 3; ++i) counter.Post();
    run.Progress.Step(1);
    EXPECT_EQ(counter.Count, 3);
  });
}

// The host's loop must still get its quit message.
TEST(ProgressStepTest, QuitMessageStopsTheDispatchingAndStaysForTheHost) {
  DialogRun run("EN");
  RunInsideDialog(run, [&](HWND) {
    SetBar(0, 40, 0);
    CMessageCounter counter;
    counter.Post();
    PostQuitMessage(7);
    run.Progress.Step(1);
    EXPECT_EQ(counter.Count, 1);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
  });
}

// Progress off: no bar, so the step does nothing until the conversion ends.
TEST(ProgressStepTest, WithoutABarStepDoesNothing) {
  DialogRun run("EN");
  run.Run.ShowProgress = false;
  RunInsideDialog(run, [&](HWND dialog) {
    CMessageCounter counter;
    counter.Post();
    run.Progress.Step(5);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_TRUE(counter.Waiting());
    PumpMessages(dialog);
    EXPECT_EQ(counter.Count, 1);
  });
}

// Time-estimate set-up as the writer makes it: range 0 to 100, the clock
// started `elapsed` seconds ago, last looked at `sinceLast` seconds ago.
void StartEstimate(CProgressState& progress, int elapsed, int sinceLast, int position) {
  const std::int64_t now = CurrentTimeSeconds();
  progress.TimeEstimate = true;
  progress.UnitsPerStep = 3;
  progress.TotalUnits = 1000;
  progress.StartPosition = 0;
  progress.StartTime = now - elapsed;
  progress.LastTime = now - sinceLast;
  SetBar(0, 100, position);
}

// The clock may tick while a case runs: at 80 % done the estimate grows by a
// quarter second per second, well inside its rounding to 5 seconds.
TEST(RemainingTimeTest, LineShowsTheEstimateAfterMoreThanFiveSeconds) {
  const struct {
    const char* Language;
    int Elapsed;
    std::string Line;
  } cases[] = {
      {"EN", 400, "Remaining times:  1 Minute 40 Seconds"},
      {"EN", 1080, "Remaining times:  4 Minutes 30 Seconds"},
      // 102.5 s rounds up to 103, and 103 to the nearer 105; 102 to 100.
      {"EN", 410, "Remaining times:  1 Minute 45 Seconds"},
      {"EN", 408, "Remaining times:  1 Minute 40 Seconds"},
      {"EN", 14400, "Remaining times:  1 Hour 0 Minutes "},
      {"EN", 2 * 14400 + 4 * 240 + 20, "Remaining times:  2 Hours 4 Minutes 5 Seconds"},
      {"CN", 480, InCodePage(CP_ACP, L"大约还需要 2 分钟 ")},
      {"BIG5", 480, InCodePage(CP_ACP, L"大約還需要:  2 分鐘 ")},
  };
  for (const auto& c : cases) {
    DialogRun run(c.Language);
    RunInsideDialog(run, [&](HWND dialog) {
      StartEstimate(run.Progress, c.Elapsed, 10, 80);
      run.Progress.UpdateRemainingTime();
      EXPECT_EQ(RemainingLine(dialog), c.Line) << c.Language << ", " << c.Elapsed << " s";
      EXPECT_GE(run.Progress.LastTime, CurrentTimeSeconds() - 1);
    });
  }
}

// The step that moves the bar to a new position looks at the time first.
TEST(RemainingTimeTest, StepToANewPositionUpdatesTheLine) {
  DialogRun run("EN");
  RunInsideDialog(run, [&](HWND dialog) {
    StartEstimate(run.Progress, 400, 10, 80);
    run.Progress.Step(2);
    EXPECT_EQ(RemainingLine(dialog), "");  // no new position yet
    run.Progress.Step(1);
    EXPECT_EQ(BarPosition(), 81);
    EXPECT_EQ(RemainingLine(dialog), "Remaining times:  1 Minute 40 Seconds");
  });
}

TEST(RemainingTimeTest, LineKeepsItsTextWhenNothingNewCanBeSaid) {
  const struct {
    const char* Why;
    int Elapsed;
    int SinceLast;
    int Position;
    bool LooksAtTheClock;
  } cases[] = {
      {"looked at 3 s ago", 100, 3, 50, false}, {"looked at 4 s ago", 100, 4, 50, false},
      {"3 s of work", 3, 10, 50, true},         {"4 s of work", 4, 10, 50, true},
      {"no progress", 100, 10, 0, true},        {"estimate of 0", 100, 10, 100, true},
      {"estimate of 2 s", 100, 10, 98, true},
  };
  for (const auto& c : cases) {
    DialogRun run("EN");
    RunInsideDialog(run, [&](HWND dialog) {
      SetDlgItemTextA(dialog, kRemainingTime, "previous");
      StartEstimate(run.Progress, c.Elapsed, c.SinceLast, c.Position);
      const std::int64_t lastTime = run.Progress.LastTime;
      run.Progress.UpdateRemainingTime();
      EXPECT_EQ(RemainingLine(dialog), "previous") << c.Why;
      if (c.LooksAtTheClock) {
        EXPECT_GT(run.Progress.LastTime, lastTime) << c.Why;
      } else {
        EXPECT_EQ(run.Progress.LastTime, lastTime) << c.Why;
      }
    });
  }
}

// Where the dialog's pictures go: a folder beside the test program, as the
// workbooks of the export tests go, kept between the program's runs under
// both code pages (each picture is named after its language and code page).
std::string PictureFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string folder(path);
  folder = folder.substr(0, folder.find_last_of('\\') + 1) + "progress_dialog_pictures\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// The window as the screen shows it, saved as a 24-bit BMP; the pixels are
// returned bottom row first, as the file holds them.
std::string SaveWindowPicture(HWND window, const std::string& path, int& width, int& height) {
  RECT rect;
  GetWindowRect(window, &rect);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
  const HDC windowDc = GetWindowDC(window);
  const HDC canvas = CreateCompatibleDC(windowDc);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const HBITMAP picture = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(canvas, picture);
  BitBlt(canvas, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  std::string pixels(static_cast<const char*>(bits), stride * height);
  SelectObject(canvas, previous);
  DeleteObject(picture);
  DeleteDC(canvas);
  ReleaseDC(window, windowDc);

  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return pixels;
}

// Pixels of a window's picture inside a rectangle of its screen
// coordinates whose colour is pure blue.
int BluePixels(const std::string& pixels, int width, int height, const RECT& window, const RECT& area) {
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  int blue = 0;
  for (int y = area.top - window.top; y < area.bottom - window.top; ++y) {
    for (int x = area.left - window.left; x < area.right - window.left; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const unsigned char* pixel =
          reinterpret_cast<const unsigned char*>(pixels.data()) + (height - 1 - y) * stride + x * 3;
      blue += pixel[0] == 0xFF && pixel[1] == 0 && pixel[2] == 0 ? 1 : 0;
    }
  }
  return blue;
}

// The dialog as the user sees it in each language, with a remaining time
// that needs hours, minutes and seconds: the line reads as the texts say,
// it is drawn in blue, and a picture of the dialog is kept for people to
// look at.
TEST(RemainingTimeTest, PictureOfTheDialogInEachLanguage) {
  for (const char* language : {"EN", "CN", "BIG5"}) {
    DialogRun run(language);
    run.Run.CompanyName = "Acme Trading Ltd";
    RunInsideDialog(run, [&](HWND dialog) {
      // 80 % done in 14,900 s: 3,725 s to go.
      StartEstimate(run.Progress, 14900, 10, 80);
      run.Progress.UpdateRemainingTime();
      const CLanguageTexts& t = run.Texts;
      const std::string expected = t.Get(ELanguageText::RemainingPrefix) + " 1 " + t.Get(ELanguageText::HourWord) +
                                   " 2 " + t.Get(ELanguageText::MinutesWord) + " 5 " +
                                   t.Get(ELanguageText::SecondsWord);
      EXPECT_EQ(RemainingLine(dialog), expected) << language;
      if (std::string(language) == "EN") {
        EXPECT_EQ(expected, "Remaining times:  1 Hour 2 Minutes 5 Seconds");
      }

      SetForegroundWindow(dialog);
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      PumpMessages(dialog);
      int width = 0, height = 0;
      const std::string path =
          PictureFolder() + "progress_dialog-" + language + "-cp" + std::to_string(GetACP()) + ".bmp";
      const std::string pixels = SaveWindowPicture(dialog, path, width, height);
      RECT window, line;
      GetWindowRect(dialog, &window);
      GetWindowRect(GetDlgItem(dialog, kRemainingTime), &line);
      EXPECT_GT(BluePixels(pixels, width, height, window, line), 20) << language << ": the line is not drawn in blue";
    });
  }
}

TEST(RemainingTimeTest, WordsNameHoursMinutesAndSeconds) {
  CLanguageTexts english;
  english.SetLanguage("EN");
  const struct {
    std::int64_t Seconds;
    const char* Words;
  } cases[] = {
      {3725, "1 Hour 2 Minutes 5 Seconds"},
      {3600, "1 Hour 0 Minutes "},
      {7260, "2 Hours 1 Minute "},
      {7201, "2 Hours 0 Minutes 1 Second"},
      {45, "45 Seconds"},
      {1, "1 Second"},
      {60, "1 Minute "},
      {125, "2 Minutes 5 Seconds"},
      {0, ""},
      {-5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RemainingTimeWords(c.Seconds, english), c.Words) << c.Seconds;
}

// StepBar only asks whether there is a job; any address will do.
CExportJob* SomeJob() {
  static char job;
  return reinterpret_cast<CExportJob*>(&job);
}

TEST(StepBarTest, AdvancesTheBarByTheControlsStepInTheTimeEstimateMode) {
  const struct {
    const char* Why;
    bool HasJob;
    bool TimeEstimate;
    int Position;
    int After;
  } cases[] = {
      {"time estimate", true, true, 20, 30}, {"near the top", true, true, 95, 100},
      {"at the top", true, true, 100, 100},  {"direct mode", true, false, 20, 20},
      {"no job", false, true, 20, 20},
  };
  for (const auto& c : cases) {
    DialogRun run("EN");
    RunInsideDialog(run, [&](HWND) {
      SetBar(0, 100, c.Position);
      run.Progress.TimeEstimate = c.TimeEstimate;
      run.Progress.Job = c.HasJob ? SomeJob() : nullptr;
      CMessageCounter counter;
      counter.Post();
      run.Progress.StepBar();
      EXPECT_EQ(BarPosition(), c.After) << c.Why;
      EXPECT_TRUE(counter.Waiting()) << c.Why << ": StepBar dispatched messages";
    });
  }
}

}  // namespace
