#include "context/pb_invoker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "abi/pb_context_words.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using testsupport::CEntryPointSnapshot;
using testsupport::CFakeSession;

constexpr PbGroupHandle kUserGroup = 0x00110000;
constexpr PbGroupHandle kSystemGroup = 0x00220000;
constexpr PbClassHandle kInstanceClass = 0x00330000;

// A scripted object runtime: which names exist where, and a log of calls.
struct FakeRuntime {
  std::set<std::string> Globals;         // known to ob_global_reference
  std::set<std::string> GroupRoutines;   // found by rtRoutineSearch in a group
  std::set<std::string> ObjectRoutines;  // found by rtRoutineSearch on an instance
  PbStatus ExecStatus = 0;
  PbStatus InvokeStatus = 1;
  PbValue ReturnValue = {0x12345678, 0x1D00, 2};
  std::vector<std::string> Calls;
  std::vector<PbClassHandle> SearchClasses;
  PbRefBinding LastBinding = {};
};
FakeRuntime* fake = nullptr;

PbGroupHandle __stdcall FakeGlobalReference(PbObThis, const char* name, std::uint32_t* status) {
  fake->Calls.push_back(std::string("global:") + name);
  if (std::strcmp(name, "systemfunctions") == 0) return kSystemGroup;
  if (fake->Globals.count(name) == 0) {
    *status = 0xFFFF;
    return 0;
  }
  return kUserGroup;
}

PbStatus __stdcall FakeRoutineSearch(PbObThis, PbClassHandle cls, PbObjectInstance instance, short, short,
                                     const char* name, PbValue*, long, long, PbRoutine* routine) {
  fake->Calls.push_back(std::string("search:") + name);
  fake->SearchClasses.push_back(cls);
  const auto& names = instance != nullptr ? fake->ObjectRoutines : fake->GroupRoutines;
  if (names.count(name) == 0) return 0;
  *routine = reinterpret_cast<PbRoutine>(0x1000);
  return 1;
}

PbStatus __stdcall FakeRoutineExec(PbObThis, PbClassHandle, PbObjectInstance, short, short, PbValue*, long, PbRoutine,
                                   long, short) {
  fake->Calls.push_back("exec");
  return fake->ExecStatus;
}

PbValue* __stdcall FakeReturnValGet(PbObThis) { return &fake->ReturnValue; }

PbClassHandle __stdcall FakeClassOfInstance(PbObThis, PbObjectInstance) {
  fake->Calls.push_back("class");
  return kInstanceClass;
}

PbStatus __stdcall FakeInvokeStatic(PbObjectInstance, long, PbRoutine, short, PbValue*, PbValue* result) {
  fake->Calls.push_back("invoke");
  *result = fake->ReturnValue;
  return fake->InvokeStatus;
}

PbClassHandle __stdcall FakeClassFromName(PbObThis, const char* name, std::uint32_t*) {
  fake->Calls.push_back(std::string("classname:") + name);
  return 0x00440001;  // low word set: the parent class is taken
}

PbClassHandle __stdcall FakeParentClass(PbObThis, PbClassHandle) { return 0x00550000; }

PbStatus __stdcall FakeReferenceArgCreate(PbObThis, PbValue*, PbRefBinding binding) {
  fake->LastBinding = binding;
  return 0;
}

class InvokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &Runtime;
    ob_global_reference = &FakeGlobalReference;
    rtRoutineSearch = &FakeRoutineSearch;
    rtRoutineExec = &FakeRoutineExec;
    rtReturnValGet = &FakeReturnValGet;
    ob_get_obinst_class_hndl = &FakeClassOfInstance;
    ob_invoke_static = &FakeInvokeStatic;
    ob_get_class_from_name = &FakeClassFromName;
    ob_get_parent_class = &FakeParentClass;
    rtReferenceArgCreate = &FakeReferenceArgCreate;
    WriteContextWord(FakeSession.Session(), kPbContextCallCounter, 7);
  }
  void TearDown() override { fake = nullptr; }

  std::uint32_t Counter() { return ReadContextWord(FakeSession.Session(), kPbContextCallCounter); }
  PbObjectInstance SomeInstance() { return reinterpret_cast<PbObjectInstance>(InstanceBytes); }

  CEntryPointSnapshot Snapshot;
  CFakeSession FakeSession;
  FakeRuntime Runtime;
  alignas(8) unsigned char InstanceBytes[16] = {};
};

TEST_F(InvokerTest, CounterRisesPerLiveInvokerAndReturnsAfterNestedAndFailingCalls) {
  {
    CPbInvoker outer(FakeSession.Session(), 2);
    EXPECT_EQ(Counter(), 8u);
    PbValue out = {};
    EXPECT_FALSE(outer.CallGlobalFunction("missing", out));
    {
      CPbInvoker inner(FakeSession.Session(), 0);
      EXPECT_EQ(Counter(), 9u);
      EXPECT_FALSE(inner.CallObjectFunction(nullptr, out, "Create"));
      CPbInvoker third(FakeSession.Session(), 1);
      EXPECT_EQ(Counter(), 10u);
    }
    EXPECT_EQ(Counter(), 8u);
  }
  EXPECT_EQ(Counter(), 7u);
}

TEST_F(InvokerTest, GlobalFunctionRunsInItsGroupAndCopiesTheReturnValue) {
  Runtime.Globals = {"open"};
  Runtime.GroupRoutines = {"open"};
  CPbInvoker invoker(FakeSession.Session(), 1);
  PbValue out = {};
  ASSERT_TRUE(invoker.CallGlobalFunction("open", out));
  EXPECT_EQ(out.Value, 0x12345678u);
  EXPECT_EQ(out.Kind, 2);
  EXPECT_EQ(Runtime.SearchClasses, std::vector<PbClassHandle>{kUserGroup});
  EXPECT_EQ(Runtime.Calls, (std::vector<std::string>{"global:open", "search:open", "exec"}));
}

TEST_F(InvokerTest, UnknownGlobalIsLookedUpAmongTheSystemFunctions) {
  Runtime.GroupRoutines = {"close"};
  CPbInvoker invoker(FakeSession.Session(), 1);
  PbValue out = {};
  ASSERT_TRUE(invoker.CallGlobalFunction("close", out));
  EXPECT_EQ(Runtime.Calls,
            (std::vector<std::string>{"global:close", "global:systemfunctions", "search:close", "exec"}));
  EXPECT_EQ(Runtime.SearchClasses, std::vector<PbClassHandle>{kSystemGroup});
}

TEST_F(InvokerTest, FailedGlobalCallsLeaveTheOutValueUnchanged) {
  struct Case {
    bool Found;
    PbStatus ExecStatus;
  } cases[] = {{false, 0}, {true, -1}, {true, 1}};
  for (const Case& c : cases) {
    Runtime.GroupRoutines.clear();
    if (c.Found) Runtime.GroupRoutines = {"open"};
    Runtime.ExecStatus = c.ExecStatus;
    CPbInvoker invoker(FakeSession.Session(), 1);
    PbValue out = {0xAAAA, 0xBB, 0xCC};
    EXPECT_FALSE(invoker.CallGlobalFunction("open", out));
    EXPECT_EQ(out.Value, 0xAAAAu);
    EXPECT_EQ(out.Info, 0xBB);
    EXPECT_EQ(out.Kind, 0xCC);
  }
}

TEST_F(InvokerTest, NullInstanceFailsWithoutAnyRuntimeCall) {
  CPbInvoker invoker(FakeSession.Session(), 1);
  PbValue out = {};
  EXPECT_FALSE(invoker.CallObjectFunction(nullptr, out, "Create"));
  EXPECT_TRUE(Runtime.Calls.empty());
}

struct ObjectNameCase {
  const char* Called;
  const char* Answered;  // the name the object knows
  bool Expected;
  std::vector<std::string> Searches;
};

TEST_F(InvokerTest, OnlyTheTwoAttributeFunctionsFallBackToTheirShorterNames) {
  const ObjectNameCase cases[] = {
      {"__get_attribute", "get_attribute", true, {"search:__get_attribute", "search:get_attribute"}},
      {"__get_attribute_item",
       "get_attribute_item",
       true,
       {"search:__get_attribute_item", "search:get_attribute_item"}},
      {"__get_attribute", "__get_attribute", true, {"search:__get_attribute"}},
      {"__get_attribute", "other", false, {"search:__get_attribute", "search:get_attribute"}},
      {"__resize", "resize", false, {"search:__resize"}},
      {"__get_attributes", "get_attributes", false, {"search:__get_attributes"}},
      {"Create", "create", false, {"search:Create"}},
  };
  for (const ObjectNameCase& c : cases) {
    Runtime.Calls.clear();
    Runtime.ObjectRoutines = {c.Answered};
    CPbInvoker invoker(FakeSession.Session(), 1);
    PbValue out = {};
    EXPECT_EQ(invoker.CallObjectFunction(SomeInstance(), out, c.Called), c.Expected) << c.Called;
    std::vector<std::string> searches;
    for (const std::string& call : Runtime.Calls) {
      if (call.rfind("search:", 0) == 0) searches.push_back(call);
    }
    EXPECT_EQ(searches, c.Searches) << c.Called;
  }
}

TEST_F(InvokerTest, NegativeInvokeStatusCountsAsSuccessOnlyWhenTheContextSaysSo) {
  struct Case {
    PbStatus Status;
    std::uint32_t Word588;
    bool Expected;
  } cases[] = {{0, 0, true}, {5, 0, true}, {-1, 0, false}, {-1, 1, true}, {-3, 0x100, true}};
  Runtime.ObjectRoutines = {"Create"};
  for (const Case& c : cases) {
    Runtime.InvokeStatus = c.Status;
    WriteContextWord(FakeSession.Session(), kPbContextIgnoreFailure, c.Word588);
    CPbInvoker invoker(FakeSession.Session(), 1);
    PbValue out = {};
    EXPECT_EQ(invoker.CallObjectFunction(SomeInstance(), out, "Create"), c.Expected) << c.Status << " " << c.Word588;
    EXPECT_EQ(out.Value, 0x12345678u);
  }
  EXPECT_EQ(Counter(), 7u);
}

TEST_F(InvokerTest, ClassReferenceBindsArgumentZeroToTheVariable) {
  CPbInvoker invoker(FakeSession.Session(), 2);
  PbValue variable = {0, 0, 0};
  invoker.SetClassRefArg(variable, "window");
  EXPECT_EQ(variable.Kind, 0x0055);  // high word of the parent class
  EXPECT_EQ(Runtime.LastBinding.Reserved, 0u);
  EXPECT_EQ(Runtime.LastBinding.Variable, &variable);
  EXPECT_EQ(Runtime.Calls, std::vector<std::string>{"classname:window"});
}

TEST_F(InvokerTest, ClassReferenceWithoutArgumentsDoesNothing) {
  CPbInvoker invoker(FakeSession.Session(), 0);
  PbValue variable = {0, 0, 0x77};
  invoker.SetClassRefArg(variable, "window");
  EXPECT_EQ(variable.Kind, 0x77);
  EXPECT_TRUE(Runtime.Calls.empty());
}

TEST_F(InvokerTest, MissingEntryPointsMakeCallsFailInsteadOfCallingThroughNull) {
  Runtime.Globals = {"open"};
  Runtime.GroupRoutines = {"open"};
  Runtime.ObjectRoutines = {"Create"};
  rtRoutineExec = nullptr;
  ob_invoke_static = nullptr;
  CPbInvoker invoker(FakeSession.Session(), 1);
  PbValue out = {};
  EXPECT_FALSE(invoker.CallGlobalFunction("open", out));
  EXPECT_FALSE(invoker.CallObjectFunction(SomeInstance(), out, "Create"));
}

}  // namespace
