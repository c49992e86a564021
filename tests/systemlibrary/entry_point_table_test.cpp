/*
 * Checks the shape of the entry-point table and its bind-once rule. Each row pairs a runtime
 * export name with the global it fills, and the rows stand at the runtime's positions.
 * BindEntryPoint refuses a null address and never replaces a bound one.
 */
#include "systemlibrary/pb_entry_points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using systemlibrary::BindEntryPoint;
using systemlibrary::GetEntryPoint;
using systemlibrary::PbEntryPointCount;
using systemlibrary::PbEntryPoints;

// Distinct globals mean no two names fill the same pointer; with distinct names, the set's size
// matching PbEntryPointCount shows the count equals the rows.
TEST(EntryPointTableTest, NamesAndGlobalsAreAllDistinct) {
  std::set<std::string> names;
  std::set<void*> globals;
  for (const auto& row : PbEntryPoints) {
    ASSERT_NE(row.Name, nullptr);
    ASSERT_NE(row.Global, nullptr);
    EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
    EXPECT_TRUE(globals.insert(row.Global).second) << row.Name;
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(PbEntryPointCount));
}

// Positions are 1-based, as the runtime's table counts them.
TEST(EntryPointTableTest, RowsStandInTheRuntimeOrder) {
  struct Row {
    int Position;
    const char* Name;
    void* Global;
  };
  const Row rows[] = {
      {1, "pbstg_fee", &pbstg_fee},
      {2, "pbstg_alc", &pbstg_alc},
      {290, "shdtParseToString", &shdtParseToString},
      {614, "ot_get_next_evaled_arg", &ot_get_next_evaled_arg},
      {1035, "dwCompile", &dwCompile},
      {1039, "dwDescribe", &dwDescribe},
      {1275, "FN_DWGetHandle", &FN_DWGetHandle},
      {1296, "FN_ConvertUnits", &FN_ConvertUnits},
      {1322, "rt_dbg_outfile", &rt_dbg_outfile},
  };
  for (const Row& row : rows) {
    // The positions are 1-based and the array is 0-based, hence the minus one.
    const auto& entry = PbEntryPoints[row.Position - 1];
    EXPECT_STREQ(entry.Name, row.Name);
    EXPECT_EQ(entry.Global, row.Global) << row.Name;
  }
}

TEST(EntryPointTableTest, ABoundEntryPointIsNeverReplaced) {
  // The last row is rt_dbg_outfile, as the final check shows. It must start null, and this test
  // leaves it bound.
  const auto& row = PbEntryPoints[PbEntryPointCount - 1];
  ASSERT_EQ(GetEntryPoint(row), nullptr);
  // Two distinct real kernel32 addresses serve as exports, since the table only stores them here.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  FARPROC first = GetProcAddress(kernel, "GetTickCount");
  FARPROC second = GetProcAddress(kernel, "GetCurrentProcessId");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(BindEntryPoint(row, nullptr));
  EXPECT_EQ(GetEntryPoint(row), nullptr);
  EXPECT_TRUE(BindEntryPoint(row, first));
  EXPECT_FALSE(BindEntryPoint(row, second));
  EXPECT_EQ(GetEntryPoint(row), first);
  EXPECT_EQ(reinterpret_cast<FARPROC>(rt_dbg_outfile), first);
}

}  // namespace
