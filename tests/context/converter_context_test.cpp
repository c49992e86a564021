/*
 * Exercises CConverterContext over CFakeObjectRuntime, which scripts the runtime calls behind
 * DataStore creation and records every syntax passed to Create and every instance destroyed. Each
 * test builds the runtime before the context, so the context's constructor makes its four cache
 * stores through it. The context's destructor runs first and destroys them while the scripted
 * functions are still installed. Scripted answers are changed after construction, so the caches
 * are made normally and only the later CreateDataStore call meets the failure. Counter reads the
 * call-counter word from the session, and each test expects it back at zero.
 */
#include "context/converter_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "abi/pb_context_words.h"
#include "abi/pb_words.h"
#include "context/cache_store_syntax.h"
#include "context/datastore_items.h"
#include "fake_object_runtime.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using contexttest::CFakeObjectRuntime;
using testsupport::CFakeSession;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/working_stores/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kGoodSyntax[] =
    "release 9;\r\ndatawindow(units=0 processing=1)\r\nheader(height=0)\r\ndetail(height=0)\r\n"
    "summary(height=0)\r\ntable(column=(type=long updatewhereclause=no name=a dbname='a'))";

class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::BindStandInRuntime()); }
  std::uint32_t Counter() { return ReadContextWord(FakeSession.Session(), kPbContextCallCounter); }
  CFakeSession FakeSession;
};

// A byte-for-byte match with the fixture files keeps the cache syntaxes and the working stores
// from drifting apart.
TEST(CacheStoreSyntaxTest, TheFourCachesUseTheWorkingStoreSyntaxesByteForByte) {
  EXPECT_EQ(kFontMetricsStoreSyntax, ReadFixture("font_metrics_store.srd"));
  EXPECT_EQ(kFontStoreSyntax, ReadFixture("font_store.srd"));
  EXPECT_EQ(kNumFormatStoreSyntax, ReadFixture("num_format_store.srd"));
  EXPECT_EQ(kCellFormatStoreSyntax, ReadFixture("cell_format_store.srd"));
}

TEST_F(ContextTest, ConstructorCreatesTheFourCachesInOrderAndReadsTheScreen) {
  CFakeObjectRuntime runtime;
  CConverterContext context(FakeSession.Session());
  // Creation order is font metrics, font, number format, then cell format.
  EXPECT_EQ(runtime.CreateSyntaxes, (std::vector<std::string>{kFontMetricsStoreSyntax, kFontStoreSyntax,
                                                              kNumFormatStoreSyntax, kCellFormatStoreSyntax}));
  EXPECT_NE(context.FontMetricsStore, nullptr);
  EXPECT_NE(context.FontStore, nullptr);
  EXPECT_NE(context.NumFormatStore, nullptr);
  EXPECT_NE(context.CellFormatStore, nullptr);
  EXPECT_EQ(context.CreatedInstances.size(), 4u);
  EXPECT_EQ(context.DpiX, 96);
  EXPECT_EQ(context.DpiY, 96);
  EXPECT_EQ(context.DigitWidth, 0.0);
  EXPECT_EQ(Counter(), 0u);
}

TEST_F(ContextTest, CreateDataStoreGivesAWorkingStore) {
  CFakeObjectRuntime runtime;
  CConverterContext context(FakeSession.Session());
  HWND store = context.CreateDataStore(kGoodSyntax);
  ASSERT_NE(store, nullptr);
  // Five instances: the four caches plus this store.
  EXPECT_EQ(context.CreatedInstances.size(), 5u);
  EXPECT_EQ(DsRowCount(store), 0);
  EXPECT_EQ(DsInsertRow(store, 0), 1);
  EXPECT_EQ(Counter(), 0u);
}

TEST_F(ContextTest, SyntaxThatDoesNotCompileMakesNoInstance) {
  CFakeObjectRuntime runtime;
  CConverterContext context(FakeSession.Session());
  // Neither bad syntax reaches rt_create_obinst, so the runtime's instance count does not move.
  const int before = runtime.InstancesCreated;
  EXPECT_EQ(context.CreateDataStore("release 9; datawindow(units=0 table(column=(type=long"), nullptr);
  EXPECT_EQ(context.CreateDataStore("this is no syntax"), nullptr);
  EXPECT_EQ(runtime.InstancesCreated, before);
  EXPECT_EQ(context.CreatedInstances.size(), 4u);
}

struct CreateFailureCase {
  const char* Name;
  short InstanceStatus;
  bool NullInstance;
  long CreateResult;
  short InvokeStatus;
  bool InstanceKept;  // made and destroyed with the context
};

TEST_F(ContextTest, FailuresGiveHandleZeroAndKeepEveryInstanceMade) {
  // "Create gives 0x10000" fails because only the low word counts, and that word is 0. In the
  // refused and null-instance cases the context keeps no instance. In the last four cases it keeps
  // the instance and destroys it as the fifth.
  const CreateFailureCase cases[] = {
      {"instance refused", 0, false, 1, 1, false},
      {"no instance", 1, true, 1, 1, false},
      {"Create gives 0", 1, false, 0, 1, true},
      {"Create gives -1", 1, false, -1, 1, true},
      {"Create gives 0x10000", 1, false, 0x10000, 1, true},
      {"Create fails to run", 1, false, 1, -1, true},
  };
  for (const CreateFailureCase& c : cases) {
    // A fresh runtime per case starts the instance numbers and the destroy list empty. The
    // context's inner scope ends before the destroy list is checked.
    CFakeObjectRuntime runtime;
    std::vector<int> kept;
    {
      CConverterContext context(FakeSession.Session());
      runtime.CreateInstanceStatus = c.InstanceStatus;
      runtime.GiveNullInstance = c.NullInstance;
      runtime.CreateResult = c.CreateResult;
      runtime.InvokeStatus = c.InvokeStatus;
      EXPECT_EQ(context.CreateDataStore(kGoodSyntax), nullptr) << c.Name;
      EXPECT_EQ(context.CreatedInstances.size(), c.InstanceKept ? 5u : 4u) << c.Name;
      EXPECT_EQ(Counter(), 0u) << c.Name;
    }
    const std::vector<int> expected = c.InstanceKept ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 2, 3, 4};
    EXPECT_EQ(runtime.DestroyedInstances, expected) << c.Name;
  }
}

TEST_F(ContextTest, FailedObjectCallCountsWhenTheRuntimeContextSaysSo) {
  CFakeObjectRuntime runtime;
  CConverterContext context(FakeSession.Session());
  // The result is written even though the call reports failure. The ignore-failure word set to 1
  // makes the context accept it, so a store still comes back.
  runtime.InvokeStatus = -1;
  WriteContextWord(FakeSession.Session(), kPbContextIgnoreFailure, 1);
  EXPECT_NE(context.CreateDataStore(kGoodSyntax), nullptr);
}

TEST_F(ContextTest, RuntimeWithoutTheObjectRuntimeGivesNoStores) {
  // The snapshot restores the entry-point table at scope end, so clearing rt_create_obinst affects
  // only this test.
  testsupport::CEntryPointSnapshot snapshot;
  rt_create_obinst = nullptr;
  CConverterContext context(FakeSession.Session());
  EXPECT_EQ(context.FontMetricsStore, nullptr);
  EXPECT_EQ(context.CellFormatStore, nullptr);
  EXPECT_TRUE(context.CreatedInstances.empty());
  // The decimal separator is still filled even when no store could be made.
  EXPECT_FALSE(context.DecimalSeparator.empty());
}

struct FontCheck {
  std::vector<HGDIOBJ> Fonts;
  bool AllDeletedBeforeFirstDestroy = false;
  bool Checked = false;
};

// Acts at the first destruction only. GetObjectType gives 0 for a deleted handle, so the flag
// stays true only if every font is gone before any instance is destroyed.
void CheckFontsGone(void* data) {
  auto* check = static_cast<FontCheck*>(data);
  if (check->Checked) return;
  check->Checked = true;
  check->AllDeletedBeforeFirstDestroy = true;
  for (HGDIOBJ font : check->Fonts) {
    if (GetObjectType(font) != 0) check->AllDeletedBeforeFirstDestroy = false;
  }
}

TEST_F(ContextTest, DestructorDeletesTheCachedFontsThenDestroysEveryInstanceInOrder) {
  CFakeObjectRuntime runtime;
  FontCheck check;
  {
    CConverterContext context(FakeSession.Session());
    ASSERT_NE(context.CreateDataStore(kGoodSyntax), nullptr);
    const char* faces[] = {"Arial", "Courier New", "Times New Roman"};
    for (const char* face : faces) {
      LOGFONTA font = {};
      font.lfHeight = 10;
      font.lfWeight = FW_NORMAL;
      lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
      int w = 0, h = 0, cw = 0, ch = 0;
      bool multi = false;
      context.MeasureText(font, 500, 100, 0, false, w, h, cw, ch, multi, "text");
    }
    ASSERT_EQ(DsRowCount(context.FontMetricsStore), 3);
    for (long row = 1; row <= 3; ++row) {
      // The cache holds each font handle as a number; it is narrowed to a 32-bit word and turned
      // back into a handle.
      const auto word = static_cast<std::uint32_t>(DsGetItemNumber(context.FontMetricsStore, row, "hFont"));
      HGDIOBJ font = HandleFromPbWord(word);
      EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
      check.Fonts.push_back(font);
    }
    // The hook is set just before the scope ends, so only the destructions done by the context's
    // destructor reach it.
    runtime.OnDestroy = &CheckFontsGone;
    runtime.OnDestroyData = &check;
  }
  EXPECT_TRUE(check.AllDeletedBeforeFirstDestroy);
  // Instances go in the order they were made: the four caches, then the store.
  EXPECT_EQ(runtime.DestroyedInstances, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
