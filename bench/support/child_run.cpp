/*
 * Runs this executable again as a child process with `--run mode rows "file"` and collects the
 * child's standard output through an anonymous pipe, while the child writes its errors straight to
 * the parent's standard error. RunSelf succeeds only when the child started and exited with 0.
 * MedianOf sorts its own copy of the values and takes the middle one.
 */
#include "support/child_run.h"

#include <windows.h>

#include <algorithm>

bool RunSelf(const std::string& mode, int rows, const std::string& file, std::string* output) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command =
      std::string("\"") + self + "\" --run " + mode + " " + std::to_string(rows) + " \"" + file + "\"";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  // Only the write end is inherited, so the child holds no copy of the read end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  const bool started =
      CreateProcessA(self, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  // The parent's copy of the write end is closed right after the start, so ReadFile fails or reads
  // 0 once the child exits; without this close the loop would wait for ever.
  CloseHandle(writeEnd);
  char buffer[256];
  DWORD got;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) output->append(buffer, got);
  CloseHandle(readEnd);
  if (!started) return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code == 0;
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // The index size / 2 picks the upper middle of an even count: four values give index 2.
  return values[values.size() / 2];
}
