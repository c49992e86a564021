// Runs a program as a child process and collects what it writes to its
// standard output, for tests that need a process of their own.
#ifndef VELMORA_TESTS_SUPPORT_CHILD_PROCESS_H_
#define VELMORA_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace testsupport {

struct ChildResult {
  bool Started = false;
  unsigned long ExitCode = 0;
  std::string Output;  // standard output and standard error, interleaved
};

// Runs `program` with `arguments` (each quoted for the command line) and
// waits for it to end.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments);

// Directory of the running test program, ending in a backslash.
std::string ProgramDirectory();

// A new empty directory under the system's temporary folder, ending in a
// backslash; removed with everything in it by RemoveTree.
std::string MakeTempDirectory();
void RemoveTree(const std::string& directory);

}  // namespace testsupport

#endif  // VELMORA_TESTS_SUPPORT_CHILD_PROCESS_H_
