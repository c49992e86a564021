// PBDWE90.DLL exports the engine's entry points under their runtime names,
// found the way the library finds them: LoadLibrary and GetProcAddress.
#include <gtest/gtest.h>

#include <cstring>

#include "abi/pb_entry_point_types.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

// Signatures for the two host exports the second test calls. Create takes the syntax text, an
// error buffer and its size, and returns the store's window handle. Destroy takes that handle and
// returns a status, which the test expects to be 1.
typedef HWND(__stdcall* FDwHostCreateDataStore)(const char*, char*, long);
typedef long(__stdcall* FDwHostDestroyDataStore)(HWND);

class ModuleTest : public testing::Test {
 protected:
  // Each test loads the DLL afresh. A null module is a fatal failure in SetUp, so the test body
  // never runs against a missing library, and the message carries the Windows error code.
  void SetUp() override {
    Module = LoadLibraryA("PBDWE90.DLL");
    ASSERT_NE(Module, nullptr) << GetLastError();
  }
  void TearDown() override {
    // The null check is needed because SetUp may have failed and left Module null.
    if (Module != nullptr) FreeLibrary(Module);
  }
  template <typename T>
  T Get(const char* name) {
    auto address = reinterpret_cast<PbGenericEntryPoint>(GetProcAddress(Module, name));
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<T>(address);
  }
  HMODULE Module = nullptr;
};

TEST_F(ModuleTest, ExportsEveryEngineEntryPoint) {
  const char* const names[] = {"dwCompile",
                               "dwDescribe",
                               "dwStgFree",
                               "dwModify",
                               "dwFind",
                               "dwFindGroupChange",
                               "dwGroupCalc",
                               "dwGetColumnNumber",
                               "dwGetItemLength",
                               "dwGetItemString",
                               "dwGetItemDouble",
                               "dwGetItemDateTime",
                               "dwSetItemLong",
                               "dwSetItemString",
                               "dwSendMessage",
                               "FNX_DataWindowGetRowCount",
                               "FNX_DataWindowGetChild",
                               "FN_ConvertUnits"};
  // Every listed name must resolve, and each missing one is reported by name.
  for (const char* name : names) EXPECT_NE(GetProcAddress(Module, name), nullptr) << name;
  // A name the module must not export: resolving it here would mean the lookup reached some other
  // module's symbol.
  EXPECT_EQ(GetProcAddress(Module, "ob_dup_string"), nullptr) << "not the engine's";
}

TEST_F(ModuleTest, WorkingStoreLifeThroughTheModule) {
  auto compile = Get<PbFn_dwCompile>("dwCompile");
  auto create = Get<FDwHostCreateDataStore>("DwHostCreateDataStore");
  auto destroy = Get<FDwHostDestroyDataStore>("DwHostDestroyDataStore");
  auto setLong = Get<PbFn_dwSetItemLong>("dwSetItemLong");
  auto find = Get<PbFn_dwFind>("dwFind");
  auto getDouble = Get<PbFn_dwGetItemDouble>("dwGetItemDouble");
  auto columnNumber = Get<PbFn_dwGetColumnNumber>("dwGetColumnNumber");
  auto describe = Get<PbFn_dwDescribe>("dwDescribe");
  auto freeText = Get<PbFn_dwStgFree>("dwStgFree");
  auto rowCount = Get<PbFn_FNX_DataWindowGetRowCount>("FNX_DataWindowGetRowCount");
  // Stops before any call, since a failed lookup left a null function pointer.
  ASSERT_FALSE(HasFailure());

  std::string syntax = dwengine_test::FixtureText("working_stores/cell_format_store.srd");
  char errors[1024] = {};
  // The return value is not checked here; an empty first byte of the buffer is taken as success.
  compile(syntax.c_str(), errors, nullptr, 0);
  ASSERT_EQ(errors[0], '\0');
  HWND h = create(syntax.c_str(), errors, sizeof errors);
  ASSERT_NE(h, nullptr) << errors;

  // As the library fills a cache row: insert, then set the items by name.
  long row = static_cast<long>(SendMessageA(h, 1312, 0, 0));
  // A new store starts with no rows, so the first insert returns row 1.
  ASSERT_EQ(row, 1);
  // 0xC0000000 has the high bit set, so as a signed long it is negative. The find and getDouble
  // checks below expect the column to give back 3221225472, the unsigned reading of the same bits.
  long address = static_cast<long>(0xC0000000u);
  short xlfont = columnNumber(h, "XLFONT");
  ASSERT_EQ(xlfont, 2);
  EXPECT_EQ(setLong(h, row, xlfont, &address), 1);
  EXPECT_EQ(find(h, "xlFont=3221225472", 1, rowCount(h)), 1);
  // The AND fails because xlNumFormat was never set and a comparison with null is not true, so
  // find reports 0, no match.
  EXPECT_EQ(find(h, "xlFont=3221225472 and xlNumFormat=0", 1, rowCount(h)), 0) << "xlNumFormat is null";
  double value = 0;
  EXPECT_EQ(getDouble(h, row, xlfont, &value, 0, 0), 1);
  EXPECT_EQ(value, 3221225472.0);
  char* processing = describe(h, "DataWindow.Processing");
  ASSERT_NE(processing, nullptr);
  EXPECT_STREQ(processing, "1");
  // The text describe returned goes back through dwStgFree with the same handle.
  freeText(h, processing);
  EXPECT_EQ(destroy(h), 1);
  // After destroy the handle names no store, and the row count for it is 0.
  EXPECT_EQ(rowCount(h), 0);

  // Cleared so the next check sees only what the failed create writes.
  std::memset(errors, 0, sizeof errors);
  EXPECT_EQ(create("datawindow(", errors, sizeof errors), nullptr);
  EXPECT_NE(errors[0], '\0');
}

}  // namespace
