// A host calls exports of a library DLL with PowerScript-typed arguments
// and reads their results, everything through the runtime's entry points.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vm_test_support.h"

namespace {

using pbrt::host::CPbrtSession;
using vmtest::Ep;
using vmtest::Runtime;

// Each test loads vm_test_export.dll and two DataWindows: nested_depts.srd as a control and
// composite_orders_report.srd as a store. TearDown frees the DLL only if it was loaded.
class VmExportCallTest : public testing::Test {
 protected:
  void SetUp() override {
    Runtime();
    Library = LoadLibraryA("vm_test_export.dll");
    ASSERT_NE(Library, nullptr);
    Depts = Session.CreateDataWindowControlFromFile(vmtest::VmFixturePath("nested_depts.srd"));
    Composite = Session.CreateDataStoreFromFile(vmtest::FixturePath("composite_orders_report.srd"));
    ASSERT_NE(Depts, nullptr);
    ASSERT_NE(Composite, nullptr);
  }
  void TearDown() override {
    if (Library != nullptr) FreeLibrary(Library);
  }
  // GetProcAddress returns null for a name the DLL does not export.
  FARPROC Export(const char* name) { return GetProcAddress(Library, name); }

  CPbrtSession Session{Runtime()};
  HMODULE Library = nullptr;
  PbObjectInstance Depts = nullptr;
  PbObjectInstance Composite = nullptr;
};

// The DataWindows, names and file passed to TestExport, and the 16-bit integer it must return.
struct CArgumentsCase {
  std::vector<int> Dws;  // 0 Depts (3 rows), 1 Composite (1 row), -1 null
  std::vector<std::string> Names;
  std::string File;
  short Result;
};

void PrintTo(const CArgumentsCase& c, std::ostream* os) {
  *os << c.Dws.size() << " DataWindows";
  for (int which : c.Dws) *os << (which < 0 ? " null" : which == 0 ? " depts" : " composite");
  *os << ", " << c.Names.size() << " names, file " << (c.File.empty() ? "(empty)" : c.File);
}

class VmExportArgumentsTest : public VmExportCallTest, public testing::WithParamInterface<CArgumentsCase> {};

// The three arguments are an object array, a string array and a string, in that order. The result
// must be declared with kind 1 and info 0x0500, with the upper 16 bits of Value clear, before
// Integer() is compared.
TEST_P(VmExportArgumentsTest, ArraysAndStringReachTheExportInOrder) {
  const CArgumentsCase& c = GetParam();
  std::vector<PbObjectInstance> dws;
  for (int which : c.Dws) dws.push_back(which < 0 ? nullptr : which == 0 ? Depts : Composite);
  auto result = Session.Call(Export("TestExport"),
                             {Session.ObjectArray(dws), Session.StringArray(c.Names), Session.String(c.File)});
  ASSERT_TRUE(result.Called);
  EXPECT_EQ(result.ExportReturn, 1);
  ASSERT_TRUE(result.ValueSet);
  EXPECT_EQ(result.Value.Kind, 1);
  EXPECT_EQ(result.Value.Info, 0x0500);
  EXPECT_EQ(result.Value.Value >> 16, 0u) << "a 16-bit result";
  EXPECT_EQ(result.Integer(), c.Result);
}

// A names array that does not match the DataWindows in length, a null DataWindow, or an empty name
// each give -1. Empty inputs give 0.
INSTANTIATE_TEST_SUITE_P(Arguments, VmExportArgumentsTest,
                         testing::Values(CArgumentsCase{{0, 1}, {"Depts", "Report"}, "out.xlsx", 3 + 1 + 800},
                                         CArgumentsCase{{1}, {"Report"}, "a.xls", 1 + 500},
                                         CArgumentsCase{{}, {}, "", 0},
                                         CArgumentsCase{{0, 1}, {"Depts"}, "out.xlsx", -1},
                                         CArgumentsCase{{0, -1}, {"Depts", "Null"}, "out.xlsx", -1},
                                         CArgumentsCase{{0}, {""}, "out.xlsx", -1}));

// The setter reports NoReturnValue and no value, and the getter returns the flag as 1 or 0.
// Running true before false shows the stored flag really changes.
TEST_F(VmExportCallTest, BooleanSetterDeclaresNoValue) {
  for (bool flag : {true, false}) {
    auto set = Session.Call(Export("TestSetFlag"), {CPbrtSession::Boolean(flag)});
    EXPECT_TRUE(set.NoReturnValue);
    EXPECT_FALSE(set.ValueSet);
    auto get = Session.Call(Export("TestGetFlag"), {});
    ASSERT_TRUE(get.ValueSet);
    EXPECT_EQ(get.Integer(), flag ? 1 : 0);
  }
}

// The returned string is read back through ValPtr rather than from the PbValue's raw word.
TEST_F(VmExportCallTest, StringResultReadsBackThroughTheRuntime) {
  auto result = Session.Call(Export("TestReverse"), {Session.String("Velmora")});
  ASSERT_TRUE(result.ValueSet);
  EXPECT_STREQ(Ep().ValPtr(Session.Context(), &result.Value), "aromleV");
}

// An export that declares nothing leaves both ValueSet and NoReturnValue false. This is distinct
// from the setter, which declares that it has no value.
TEST_F(VmExportCallTest, ExportThatDeclaresNothing) {
  auto result = Session.Call(Export("TestSilent"), {Session.String("ignored")});
  EXPECT_TRUE(result.Called);
  EXPECT_FALSE(result.ValueSet);
  EXPECT_FALSE(result.NoReturnValue);
}

TEST_F(VmExportCallTest, MissingArgumentsReadAsNullValues) {
  // Called with fewer arguments than it fetches: null arrays and an empty file name.
  auto result = Session.Call(Export("TestExport"), {});
  ASSERT_TRUE(result.ValueSet);
  EXPECT_EQ(result.Integer(), 0);
}

// A null export is never called. CallExport given a zeroed, aligned block as context instead of a
// real session context returns -1.
TEST_F(VmExportCallTest, NoCallWithoutAContextOrExport) {
  EXPECT_FALSE(Session.Call(static_cast<FARPROC>(nullptr), {}).Called);
  PbValue result = {};
  long returned = 0;
  alignas(16) char bogus[1024] = {};
  EXPECT_EQ(Runtime().CallExport(
                reinterpret_cast<PbObThis>(bogus),
                reinterpret_cast<pbrt::host::FHostExport>(reinterpret_cast<PbGenericEntryPoint>(Export("TestSilent"))),
                nullptr, 0, &result, &returned),
            -1);
}

}  // namespace
