// Classes, globals and routines by name; the datastore's Create and the
// failures a host can inject.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vm_test_support.h"

namespace {

using pbrt::host::CPbrtSession;
using vmtest::CallGlobalFunction;
using vmtest::CallObjectFunction;
using vmtest::Ep;
using vmtest::Runtime;

// A class name, whether the runtime knows it, and the name of its parent class.
struct CClassCase {
  const char* Name;
  bool Known;
  const char* Parent;  // null: no parent
};

// An empty name is printed as "(empty)" so the case still shows up in test output.
void PrintTo(const CClassCase& c, std::ostream* os) { *os << (*c.Name ? c.Name : "(empty)"); }

class VmClassFromNameTest : public testing::TestWithParam<CClassCase> {};

// The scratch word receives whatever ClassFromName writes beside the handle. A known class must
// have a nonzero handle with a zero low word. Its parent is compared with the handle found for the
// parent's own name.
TEST_P(VmClassFromNameTest, AnswersSystemClassesByName) {
  CPbrtSession session(Runtime());
  const CClassCase& c = GetParam();
  std::uint32_t scratch = 0;
  PbClassHandle cls = Ep().ClassFromName(session.Context(), c.Name, &scratch);
  if (!c.Known) {
    EXPECT_EQ(cls, 0u);
    return;
  }
  EXPECT_NE(cls, 0u);
  EXPECT_EQ(cls & 0xFFFFu, 0u) << "the library then takes it as it is";
  PbClassHandle parent = Ep().ParentClass(session.Context(), cls);
  if (c.Parent == nullptr) {
    EXPECT_EQ(parent, 0u);
  } else {
    EXPECT_EQ(parent, Ep().ClassFromName(session.Context(), c.Parent, &scratch));
  }
}

// Lookup ignores letter case, powerobject has no parent, and both an unknown name and an empty
// name give 0.
INSTANTIATE_TEST_SUITE_P(Names, VmClassFromNameTest,
                         testing::Values(CClassCase{"datastore", true, "nonvisualobject"},
                                         CClassCase{"DataStore", true, "nonvisualobject"},
                                         CClassCase{"datawindow", true, "dragobject"},
                                         CClassCase{"window", true, "graphicobject"},
                                         CClassCase{"powerobject", true, nullptr},
                                         CClassCase{"w_nothing", false, nullptr}, CClassCase{"", false, nullptr}));

// A registered routine that counts its calls through the user pointer. When given arguments, it
// writes 0x1234 into the first one and answers {7, 0x0500, 1}; returning 0 lets the call succeed.
long __stdcall MakeAnswer(void* user, PbObThis, PbValue* args, long argCount, PbValue* result) {
  ++*static_cast<int*>(user);
  if (argCount > 0) args[0].Value = 0x1234;  // what "open" does to its by-reference window
  *result = PbValue{7, 0x0500, 1};
  return 0;
}

// A registered routine that always returns -1, which fails any call made to it.
long __stdcall Refuse(void*, PbObThis, PbValue*, long, PbValue*) { return -1; }

struct CGlobalCase {
  const char* Group;  // where the host registers it
  const char* Name;   // what the library asks for
  bool Global;        // found by ob_global_reference itself
  bool Found;
};

void PrintTo(const CGlobalCase& c, std::ostream* os) { *os << (*c.Group ? c.Group : "global") << " " << c.Name; }

class VmGlobalFunctionTest : public testing::TestWithParam<CGlobalCase> {};

// A routine registered in the global group is found by GlobalReference itself. One registered
// under "systemfunctions" leaves 0xFFFF in the low word of w and is reached only through that
// group. out starts at 99 so a failed call is seen to leave it alone. The test ends by registering
// nullptr under the same group and name.
TEST_P(VmGlobalFunctionTest, FoundDirectlyOrThroughSystemFunctions) {
  CPbrtSession session(Runtime());
  const CGlobalCase& c = GetParam();
  int calls = 0;
  ASSERT_TRUE(Runtime().Register(c.Group, "vm_test_answer", MakeAnswer, &calls));
  std::uint32_t w = 0;
  Ep().GlobalReference(session.Context(), c.Name, &w);
  EXPECT_EQ((w & 0xFFFFu) == 0xFFFFu, !c.Global);
  PbValue out = {99, 0, 0};
  EXPECT_EQ(CallGlobalFunction(session.Context(), c.Name, {CPbrtSession::Long(1)}, out), c.Found);
  EXPECT_EQ(out.Value, c.Found ? 7u : 99u) << "a failed call leaves out alone";
  EXPECT_EQ(calls, c.Found ? 1 : 0);
  Runtime().Register(c.Group, "vm_test_answer", nullptr, nullptr);
}

// Global lookup ignores letter case, and a name nobody registered is not found even through
// "systemfunctions".
INSTANTIATE_TEST_SUITE_P(Groups, VmGlobalFunctionTest,
                         testing::Values(CGlobalCase{"", "vm_test_answer", true, true},
                                         CGlobalCase{"", "VM_Test_Answer", true, true},
                                         CGlobalCase{"systemfunctions", "vm_test_answer", false, true},
                                         CGlobalCase{"systemfunctions", "vm_test_other", false, false}));

// "systemfunctions" is itself a global: its handle is nonzero and the low word of w must be 0
// afterwards. The preset high word 0xABCD is not checked.
TEST(VmRoutinesTest, SystemFunctionsGroupIsAGlobal) {
  CPbrtSession session(Runtime());
  std::uint32_t w = 0xABCD0000u;
  EXPECT_NE(Ep().GlobalReference(session.Context(), "systemfunctions", &w), 0u);
  EXPECT_EQ(w & 0xFFFFu, 0u);
}

// RefCreate binds args[0] to variable, adding one binding. Search finds the routine and Exec runs
// it with both arguments. MakeAnswer's write into args[0] then shows up in variable, and ReturnVal
// holds its 7. RefFree drops the binding count back to 0.
TEST(VmRoutinesTest, ByReferenceArgumentReceivesTheObject) {
  CPbrtSession session(Runtime());
  int calls = 0;
  ASSERT_TRUE(Runtime().Register("systemfunctions", "vm_test_open", MakeAnswer, &calls));
  std::vector<PbValue> args = {PbValue{}, session.String("window")};
  PbValue variable = {0, 0, 0};
  Ep().RefCreate(session.Context(), args.data(), PbRefBinding{0, &variable});
  EXPECT_EQ(session.Count("bindings"), 1);
  std::uint32_t w = 0;
  PbGroupHandle group = Ep().GlobalReference(session.Context(), "systemfunctions", &w);
  PbRoutine routine = nullptr;
  ASSERT_NE(Ep().Search(session.Context(), group, nullptr, 1, 1, "vm_test_open", args.data(), 2, 0, &routine), 0);
  ASSERT_EQ(Ep().Exec(session.Context(), group, nullptr, 1, 1, args.data(), 2, routine, 0, 1), 0);
  EXPECT_EQ(variable.Value, 0x1234u);
  EXPECT_EQ(Ep().ReturnVal(session.Context())->Value, 7u);
  Ep().RefFree(session.Context());
  EXPECT_EQ(session.Count("bindings"), 0);
  Runtime().Register("systemfunctions", "vm_test_open", nullptr, nullptr);
}

// A routine returning -1 fails the call and leaves out at 5. After injecting one "rtRoutineExec"
// failure, the next call fails and the one after it succeeds.
TEST(VmRoutinesTest, FailingGlobalRoutineFailsTheCall) {
  CPbrtSession session(Runtime());
  ASSERT_TRUE(Runtime().Register("", "vm_test_refuse", Refuse, nullptr));
  PbValue out = {5, 0, 0};
  EXPECT_FALSE(CallGlobalFunction(session.Context(), "vm_test_refuse", {}, out));
  EXPECT_EQ(out.Value, 5u);
  int calls = 0;
  ASSERT_TRUE(Runtime().Register("", "vm_test_answer2", MakeAnswer, &calls));
  session.InjectFailure("rtRoutineExec", 1);
  EXPECT_FALSE(CallGlobalFunction(session.Context(), "vm_test_answer2", {}, out));
  EXPECT_TRUE(CallGlobalFunction(session.Context(), "vm_test_answer2", {}, out));
  Runtime().Register("", "vm_test_refuse", nullptr, nullptr);
  Runtime().Register("", "vm_test_answer2", nullptr, nullptr);
}

// A class name and the status CreateInstance must return for it.
struct CCreateInstanceCase {
  const char* ClassName;
  PbStatus Status;
};

void PrintTo(const CCreateInstanceCase& c, std::ostream* os) { *os << c.ClassName; }

class VmCreateInstanceTest : public testing::TestWithParam<CCreateInstanceCase> {};

// instance starts non-null so a failed CreateInstance is seen to set it to null. A created
// instance must be of class datastore, fit PbWordFits, and have no DataWindow until Create runs.
TEST_P(VmCreateInstanceTest, OnlyDataStoresAreMadeByName) {
  CPbrtSession session(Runtime());
  PbObjectInstance instance = reinterpret_cast<PbObjectInstance>(1);
  EXPECT_EQ(Ep().CreateInstance(session.Context(), GetParam().ClassName, &instance), GetParam().Status);
  EXPECT_EQ(instance != nullptr, GetParam().Status == 1);
  if (instance != nullptr) {
    std::uint32_t scratch = 0;
    EXPECT_EQ(Ep().InstanceClass(session.Context(), instance),
              Ep().ClassFromName(session.Context(), "datastore", &scratch));
    EXPECT_TRUE(PbWordFits(instance));
    EXPECT_EQ(Ep().GetHandle(session.Context(), instance), nullptr) << "no DataWindow before Create";
  }
}

// Only "datastore", in either letter case, can be created by name; "window" and "w_main" give -1.
INSTANTIATE_TEST_SUITE_P(Classes, VmCreateInstanceTest,
                         testing::Values(CCreateInstanceCase{"datastore", 1}, CCreateInstanceCase{"DataStore", 1},
                                         CCreateInstanceCase{"window", -1}, CCreateInstanceCase{"w_main", -1}));

// A fixture whose text Create compiles, and the short Create must return for it.
struct CCreateCase {
  const char* Fixture;  // working store or a fixture; empty: text that does not compile
  short Result;
};

void PrintTo(const CCreateCase& c, std::ostream* os) { *os << (*c.Fixture ? c.Fixture : "broken syntax"); }

class VmCreateTest : public testing::TestWithParam<CCreateCase> {};

// Create's result is the low 16 bits of the returned value read as a short, so 0xFFFF compares as
// -1. A DataWindow handle exists only after a successful Create, and it starts with 0 rows.
TEST_P(VmCreateTest, CreateCompilesTheSyntaxIntoTheDataStore) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = nullptr;
  ASSERT_EQ(Ep().CreateInstance(session.Context(), "datastore", &ds), 1);
  // An empty Fixture selects text that stops right after an unclosed "table(", which cannot
  // compile.
  std::string syntax = *GetParam().Fixture ? vmtest::FixtureText(GetParam().Fixture) : "datawindow(units=0 table(";
  ASSERT_FALSE(syntax.empty());
  PbValue result = {};
  ASSERT_TRUE(CallObjectFunction(session.Context(), ds, "Create", {session.String(syntax)}, result));
  EXPECT_EQ(static_cast<short>(result.Value & 0xFFFF), GetParam().Result);
  HWND handle = Ep().GetHandle(session.Context(), ds);
  EXPECT_EQ(handle != nullptr, GetParam().Result == 1);
  if (handle != nullptr) {
    EXPECT_EQ(Ep().RowCount(handle), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, VmCreateTest,
                         testing::Values(CCreateCase{"working_stores/font_store.srd", 1},
                                         CCreateCase{"working_stores/cell_format_store.srd", 1},
                                         CCreateCase{"working_stores/report_order_store.srd", 1}, CCreateCase{"", -1}));

// Create is found under every letter case, and calling it again on the same store still returns 1.
// Retrieve is not offered, so calling it fails.
TEST(VmRoutinesTest, CreateIsFoundUnderEitherLetterCase) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = nullptr;
  ASSERT_EQ(Ep().CreateInstance(session.Context(), "datastore", &ds), 1);
  std::string syntax = vmtest::FixtureText("working_stores/font_store.srd");
  for (const char* name : {"Create", "create", "CREATE"}) {
    PbValue result = {};
    EXPECT_TRUE(CallObjectFunction(session.Context(), ds, name, {session.String(syntax)}, result)) << name;
    EXPECT_EQ(result.Value & 0xFFFF, 1u) << name;
  }
  PbValue result = {};
  EXPECT_FALSE(CallObjectFunction(session.Context(), ds, "Retrieve", {}, result));
}

// Create with text that does not compile returns 0xFFFF and leaves the store's earlier DataWindow
// in place, with its 3 rows.
TEST(VmRoutinesTest, FailedCreateKeepsTheDataStoresDataWindow) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  ASSERT_NE(ds, nullptr);
  HWND before = Ep().GetHandle(session.Context(), ds);
  PbValue result = {};
  ASSERT_TRUE(CallObjectFunction(session.Context(), ds, "Create", {session.String("table(")}, result));
  EXPECT_EQ(result.Value & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(Ep().GetHandle(session.Context(), ds), before);
  EXPECT_EQ(Ep().RowCount(before), 3);
}

// One injected "rt_create_obinst" failure makes the next CreateInstance return -1 and leave ds
// null; the one after succeeds. An injected "create" failure makes Create return 0xFFFF with no
// handle. After the injection is reset with 0, Create returns 1.
TEST(VmRoutinesTest, InjectedFailuresOfInstanceAndCreate) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = nullptr;
  session.InjectFailure("rt_create_obinst", 1);
  EXPECT_EQ(Ep().CreateInstance(session.Context(), "datastore", &ds), -1);
  EXPECT_EQ(ds, nullptr);
  ASSERT_EQ(Ep().CreateInstance(session.Context(), "datastore", &ds), 1);
  session.InjectFailure("create");
  PbValue result = {};
  std::string syntax = vmtest::FixtureText("working_stores/font_store.srd");
  ASSERT_TRUE(CallObjectFunction(session.Context(), ds, "Create", {session.String(syntax)}, result));
  EXPECT_EQ(result.Value & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(Ep().GetHandle(session.Context(), ds), nullptr);
  session.InjectFailure("create", 0);
  ASSERT_TRUE(CallObjectFunction(session.Context(), ds, "Create", {session.String(syntax)}, result));
  EXPECT_EQ(result.Value & 0xFFFF, 1u);
}

// With "ob_invoke_static" failing, the object call returns false. Setting the context word
// kPbContextIgnoreFailure to 1 makes the same failing call report true.
TEST(VmRoutinesTest, FailedObjectCallCountsAsSuccessWhenTheContextSaysSo) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  ASSERT_NE(ds, nullptr);
  session.InjectFailure("ob_invoke_static");
  PbValue out = {};
  EXPECT_FALSE(CallObjectFunction(session.Context(), ds, "__get_attribute",
                                  {session.String("object"), CPbrtSession::Boolean(false)}, out));
  session.SetWord(kPbContextIgnoreFailure, 1);
  EXPECT_TRUE(CallObjectFunction(session.Context(), ds, "__get_attribute",
                                 {session.String("object"), CPbrtSession::Boolean(false)}, out));
}

// Destroy removes the instance from the "instances" count and takes its DataWindow with it, so the
// old handle counts 0 rows. A second Destroy returns -1, and InstanceClass then gives 0.
TEST(VmRoutinesTest, DestroyedInstanceIsGone) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  ASSERT_NE(ds, nullptr);
  HWND handle = Ep().GetHandle(session.Context(), ds);
  EXPECT_EQ(session.Count("instances"), 1);
  EXPECT_EQ(Ep().Destroy(session.Context(), ds), 1);
  EXPECT_EQ(session.Count("instances"), 0);
  EXPECT_EQ(Ep().GetHandle(session.Context(), ds), nullptr);
  EXPECT_EQ(Ep().RowCount(handle), 0) << "its DataWindow went with it";
  EXPECT_EQ(Ep().Destroy(session.Context(), ds), -1);
  EXPECT_EQ(Ep().InstanceClass(session.Context(), ds), 0u);
}

// A control, a store and a nested report each have their own handle, with 3, 3 and 2 rows. The
// control's class is datawindow. GetHandle gives null for an attribute node, for the address of a
// local that is no instance, and for nullptr.
TEST(VmRoutinesTest, HandleOfEveryKindOfDataWindowObject) {
  CPbrtSession session(Runtime());
  PbObjectInstance control = session.CreateDataWindowControlFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  PbObjectInstance store = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  ASSERT_NE(control, nullptr);
  ASSERT_NE(store, nullptr);
  PbObjectInstance object = vmtest::Attribute(session, control, "object");
  PbObjectInstance report = vmtest::ReportOfRow(session, object, "dw_staff", 1);
  ASSERT_NE(report, nullptr);
  HWND controlHandle = Ep().GetHandle(session.Context(), control);
  HWND storeHandle = Ep().GetHandle(session.Context(), store);
  HWND reportHandle = Ep().GetHandle(session.Context(), report);
  EXPECT_EQ(Ep().RowCount(controlHandle), 3);
  EXPECT_EQ(Ep().RowCount(storeHandle), 3);
  EXPECT_EQ(Ep().RowCount(reportHandle), 2);
  EXPECT_NE(controlHandle, storeHandle);
  std::uint32_t scratch = 0;
  EXPECT_EQ(Ep().InstanceClass(session.Context(), control),
            Ep().ClassFromName(session.Context(), "datawindow", &scratch));
  // An attribute node is no DataWindow; neither is a value that is no instance.
  EXPECT_EQ(Ep().GetHandle(session.Context(), object), nullptr);
  EXPECT_EQ(Ep().GetHandle(session.Context(), reinterpret_cast<PbObjectInstance>(&scratch)), nullptr);
  EXPECT_EQ(Ep().GetHandle(session.Context(), nullptr), nullptr);
}

// NamedFieldInfo offers nothing for "object", and InstanceLv with index 1 returns a value of 0.
TEST(VmRoutinesTest, NamedFieldsAreNotOffered) {
  CPbrtSession session(Runtime());
  PbObjectInstance ds = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  EXPECT_EQ(Ep().NamedFieldInfo(session.Context(), ds, "object"), nullptr);
  EXPECT_EQ(Ep().InstanceLv(session.Context(), ds, 1)->Value, 0u);
}

// IsRunningExe follows SetRunningExe in both directions. The test leaves it set to true.
TEST(VmRoutinesTest, RunningExeIsTheHostsChoice) {
  Runtime().SetRunningExe(false);
  EXPECT_EQ(Ep().IsRunningExe(), 0);
  Runtime().SetRunningExe(true);
  EXPECT_NE(Ep().IsRunningExe(), 0);
}

}  // namespace
