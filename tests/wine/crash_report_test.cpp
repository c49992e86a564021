// A program that crashes in the tests' Wine prefix ends, with Wine's report
// of the crash on its standard error. A crash dialog would wait on the
// project's display, where no one answers it: a test that crashed would
// seem to hang until its time ran out, and say nothing of where it crashed.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"

namespace {

// Room for Wine's debugger to start and write its report on a loaded
// machine, 32-bit Wine through emulation included; a dialog waits for ever.
constexpr DWORD kEndBoundMs = 120 * 1000;

TEST(CrashReportTest, AProgramThatCrashesEndsWithItsReport) {
  const std::string program = testsupport::ProgramDirectory() + "crashing_program.exe";
  const std::string folder = testsupport::MakeTempDirectory();
  ASSERT_FALSE(folder.empty());
  const std::string outputPath = folder + "output.txt";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::string commandLine = "\"" + program + "\"";
  PROCESS_INFORMATION process = {};
  const bool started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process) != FALSE;
  CloseHandle(output);
  ASSERT_TRUE(started) << program;

  const DWORD waited = WaitForSingleObject(process.hProcess, kEndBoundMs);
  DWORD exitCode = 0;
  if (waited == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exitCode);
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ostringstream report;
  report << std::ifstream(outputPath, std::ios::binary).rdbuf();
  testsupport::RemoveTree(folder);

  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the crash waits on a dialog: the prefix lacks the project's settings, which "
                                      "./velmora setup gives it";
  // Ended by its exception: an access violation, though 32-bit Wine under
  // emulation can take the fault for another exception.
  EXPECT_EQ(exitCode & 0xF0000000u, 0xC0000000u) << std::hex << exitCode;
  EXPECT_NE(report.str().find("Backtrace:"), std::string::npos) << report.str();
}

}  // namespace
