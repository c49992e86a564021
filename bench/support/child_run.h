// Measuring in a process of its own: a benchmark runs itself again with
// other arguments, so that each measurement's peak memory is its own.
#ifndef VELMORA_BENCH_SUPPORT_CHILD_RUN_H_
#define VELMORA_BENCH_SUPPORT_CHILD_RUN_H_

#include <string>
#include <vector>

// Runs this program with `--run mode rows "file"` and collects what it
// writes to standard output; true when it ran and exited with 0.
bool RunSelf(const std::string& mode, int rows, const std::string& file, std::string* output);

// The median of the values (the upper one of an even count); values must not
// be empty.
double MedianOf(std::vector<double> values);

#endif  // VELMORA_BENCH_SUPPORT_CHILD_RUN_H_
