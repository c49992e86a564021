// Hidden windows and the DataWindow controls opened on them, reached as the
// library reaches them to draw a nested graph: by-name calls, instance fields
// set through field update packets, the packets freed on the context's heap.
#include <gtest/gtest.h>

#include <string>

#include "abi/dw_messages.h"
#include "abi/pb_ref_packet.h"
#include "vm_test_support.h"

namespace {

using pbrt::host::CPbrtSession;
using vmtest::AsInstance;
using vmtest::CallGlobalFunction;
using vmtest::CallObjectFunction;
using vmtest::CByNameCall;
using vmtest::Ep;
using vmtest::Runtime;

constexpr long kWidth = 1200;  // PowerBuilder units
constexpr long kHeight = 800;  // PowerBuilder units

short IntegerOf(const PbValue& value) { return static_cast<short>(value.Value & 0xFFFFu); }

short UnitsToPixels(long units, short mode) {
  static auto convert = Runtime().Get<PbFn_FN_ConvertUnits>("FN_ConvertUnits");
  return convert(units, mode);
}

std::string Describe(HWND dw, const char* property) {
  char* text = Ep().Describe(dw, property);
  if (text == nullptr) return "(none)";
  std::string answer = text;
  Ep().StgFree(dw, text);
  return answer;
}

// Open(ref window, className) as the library calls it; null when it fails.
PbObjectInstance OpenWindow(CPbrtSession& session, const char* className = "window") {
  PbValue window = {};
  CByNameCall call(session.Context(), {PbValue{}, session.String(className)});
  call.BindReference(window, "window");
  PbValue out = {};
  bool called = call.Global("open", out);
  Ep().RefFree(session.Context());
  if (!called) return nullptr;
  EXPECT_EQ(IntegerOf(out), 1);
  return AsInstance(window.Value);
}

// window.OpenUserObject(ref datawindow, className); null when it fails.
PbObjectInstance OpenControl(CPbrtSession& session, PbObjectInstance window, const char* className = "datawindow") {
  PbValue control = {};
  CByNameCall call(session.Context(), {PbValue{}, session.String(className)});
  call.BindReference(control, "datawindow");
  PbValue out = {};
  bool called = call.Object(window, "openuserobject", out);
  Ep().RefFree(session.Context());
  if (!called) return nullptr;
  EXPECT_EQ(IntegerOf(out), 1);
  return AsInstance(control.Value);
}

// Handle(object): the window handle, null when the call fails.
HWND HandleOf(CPbrtSession& session, PbObjectInstance object) {
  PbValue out = {};
  if (!CallGlobalFunction(session.Context(), "handle", {CPbrtSession::Object(object)}, out)) return nullptr;
  return static_cast<HWND>(HandleFromPbWord(out.Value));
}

// Sets an integer field through a packet, as the library does; the status of
// the assignment, or 0 when the object has no such field.
PbStatus SetField(CPbrtSession& session, PbObjectInstance object, const char* name, short value) {
  PbObThis obthis = session.Context();
  PbFieldInfo* field = Ep().NamedFieldInfo(obthis, object, name);
  if (field == nullptr) return 0;
  PbRefPacket* packet = Ep().FieldPacket(obthis, object, field->FieldId);
  if (packet == nullptr) return 0;
  PbStatus status = Ep().AssignRefInt(obthis, packet, value);
  if (PbRefPacketHoldsInstance(*packet)) Ep().ClearInstanceRef(obthis, AsInstance(packet->Instance));
  Ep().StgFee(AddressFromPbWord<PbStorageHeap>(ReadContextWord(obthis, kPbContextStorageHeap)), packet);
  return status;
}

short FieldValue(CPbrtSession& session, PbObjectInstance object, const char* name) {
  PbFieldInfo* field = Ep().NamedFieldInfo(session.Context(), object, name);
  return field ? IntegerOf(*Ep().InstanceLv(session.Context(), object, field->FieldId)) : 0;
}

long ImportText(HWND dw, const char* text) {
  DwImportTextRequest request = {};
  request.Text = text;
  request.Flags = kDwImportTextFlags;
  return static_cast<long>(SendMessageA(dw, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)));
}

TEST(VmWindowsTest, NestedGraphIsDrawnInAHiddenWindowAndEverythingGoesAtClose) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbObjectInstance source = session.CreateDataStoreFromFile(vmtest::FixturePath("sales_graph.srd"));
  ASSERT_NE(source, nullptr);
  std::string syntax = Describe(session.Handle(source), "DataWindow.Syntax");
  std::string data = Describe(session.Handle(source), "DataWindow.Data");
  long instancesBefore = session.Count("instances");

  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  HWND windowHandle = HandleOf(session, window);
  ASSERT_TRUE(IsWindow(windowHandle));
  EXPECT_EQ(session.Count("windows"), 1);

  // Out of sight: x = -(2000 + H) through a packet, then the size.
  const short x = static_cast<short>(-(2000 + kHeight));
  EXPECT_EQ(SetField(session, window, "x", x), 1);
  EXPECT_EQ(FieldValue(session, window, "x"), x);
  EXPECT_EQ(session.Count("packets"), 0);
  EXPECT_EQ(session.Count("instancerefs"), 0);
  PbValue out = {};
  ASSERT_TRUE(
      CallObjectFunction(obthis, window, "resize", {CPbrtSession::Long(kWidth), CPbrtSession::Long(kHeight)}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  RECT box = {};
  ASSERT_TRUE(GetWindowRect(windowHandle, &box));
  EXPECT_EQ(box.left, UnitsToPixels(x, 3));
  EXPECT_EQ(box.right - box.left, UnitsToPixels(kWidth, 3));
  EXPECT_EQ(box.bottom - box.top, UnitsToPixels(kHeight, 4));
  EXPECT_LT(box.right, 0) << "left of the screen";

  PbObjectInstance control = OpenControl(session, window);
  ASSERT_NE(control, nullptr);
  std::uint32_t scratch = 0;
  EXPECT_EQ(Ep().InstanceClass(obthis, control), Ep().ClassFromName(obthis, "datawindow", &scratch));
  HWND dw = Ep().GetHandle(obthis, control);
  ASSERT_NE(dw, nullptr);
  EXPECT_EQ(GetParent(dw), windowHandle);
  EXPECT_EQ(Ep().RowCount(dw), 0);

  ASSERT_TRUE(CallObjectFunction(obthis, control, "create", {session.String(syntax)}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  EXPECT_EQ(Ep().GetHandle(obthis, control), dw) << "a control keeps its handle";
  EXPECT_EQ(Describe(dw, "DataWindow.Processing"), "3");
  long created = Ep().RowCount(dw);
  long imported = ImportText(dw, data.c_str());
  EXPECT_EQ(imported, 8);
  EXPECT_EQ(Ep().RowCount(dw), created + 8);
  ASSERT_TRUE(
      CallObjectFunction(obthis, control, "resize", {CPbrtSession::Long(kWidth), CPbrtSession::Long(kHeight)}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  RECT client = {};
  ASSERT_TRUE(GetClientRect(dw, &client));
  EXPECT_EQ(client.right, UnitsToPixels(kWidth, 3));
  EXPECT_EQ(client.bottom, UnitsToPixels(kHeight, 4));
  EXPECT_FALSE(IsWindowVisible(windowHandle));
  EXPECT_FALSE(IsWindowVisible(dw));

  ASSERT_TRUE(CallObjectFunction(obthis, window, "CloseUserObject", {CPbrtSession::Object(control)}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  EXPECT_FALSE(IsWindow(dw));
  EXPECT_EQ(Ep().GetHandle(obthis, control), nullptr);
  EXPECT_EQ(session.Count("controls"), 0);
  EXPECT_EQ(Describe(dw, "DataWindow.Processing"), "(none)");

  ASSERT_TRUE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(window)}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  EXPECT_FALSE(IsWindow(windowHandle));
  EXPECT_EQ(session.Count("windows"), 0);
  EXPECT_EQ(session.Count("instances"), instancesBefore);
  EXPECT_EQ(session.Count("bindings"), 0);
}

TEST(VmWindowsTest, NamesAreMatchedInAnyLetterCase) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbValue window = {};
  CByNameCall open(obthis, {PbValue{}, session.String("Window")});
  open.BindReference(window, "window");
  PbValue out = {};
  ASSERT_TRUE(open.Global("OPEN", out));
  Ep().RefFree(obthis);
  PbObjectInstance opened = AsInstance(window.Value);
  ASSERT_NE(opened, nullptr);
  PbValue control = {};
  CByNameCall openControl(obthis, {PbValue{}, session.String("DataWindow")});
  openControl.BindReference(control, "datawindow");
  ASSERT_TRUE(openControl.Object(opened, "OpenUserObject", out));
  Ep().RefFree(obthis);
  ASSERT_NE(control.Value, 0u);
  EXPECT_TRUE(CallObjectFunction(obthis, opened, "RESIZE", {CPbrtSession::Long(10), CPbrtSession::Long(10)}, out));
  EXPECT_TRUE(
      CallObjectFunction(obthis, opened, "closeuserobject", {CPbrtSession::Object(AsInstance(control.Value))}, out));
  EXPECT_EQ(IntegerOf(out), 1);
  EXPECT_TRUE(CallGlobalFunction(obthis, "Close", {CPbrtSession::Object(opened)}, out));
  EXPECT_EQ(session.Count("windows"), 0);
}

TEST(VmWindowsTest, FieldsStartAtTheDefaultsAndFollowResize) {
  CPbrtSession session(Runtime());
  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  PbObjectInstance control = OpenControl(session, window);
  ASSERT_NE(control, nullptr);
  const struct {
    const char* Name;
    short Window;
    short Control;
  } fields[] = {{"x", 0, 0},           {"Y", 0, 0},       {"width", 1600, 800},
                {"HEIGHT", 1200, 600}, {"visible", 0, 1}, {"enabled", 1, 1}};
  for (const auto& field : fields) {
    EXPECT_EQ(FieldValue(session, window, field.Name), field.Window) << field.Name;
    EXPECT_EQ(FieldValue(session, control, field.Name), field.Control) << field.Name;
  }
  PbValue out = {};
  ASSERT_TRUE(CallObjectFunction(session.Context(), control, "resize",
                                 {CPbrtSession::Long(kWidth), CPbrtSession::Long(kHeight)}, out));
  EXPECT_EQ(FieldValue(session, control, "width"), kWidth);
  EXPECT_EQ(FieldValue(session, control, "height"), kHeight);
  // A size that cannot be leaves everything as it was.
  ASSERT_TRUE(
      CallObjectFunction(session.Context(), control, "resize", {CPbrtSession::Long(-1), CPbrtSession::Long(5)}, out));
  EXPECT_EQ(IntegerOf(out), -1);
  EXPECT_EQ(FieldValue(session, control, "width"), kWidth);
  // Moving a control through its y field moves its window inside the window.
  EXPECT_EQ(SetField(session, control, "y", 80), 1);
  RECT box = {};
  HWND dw = Ep().GetHandle(session.Context(), control);
  ASSERT_TRUE(GetWindowRect(dw, &box));
  MapWindowPoints(nullptr, HandleOf(session, window), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.top, UnitsToPixels(80, 4));
  // Booleans take no integer.
  EXPECT_EQ(SetField(session, window, "visible", 1), -1);
  EXPECT_FALSE(IsWindowVisible(HandleOf(session, window)));
}

TEST(VmWindowsTest, FieldsOnlyObjectsThatHaveThem) {
  CPbrtSession session(Runtime());
  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  PbObjectInstance control = OpenControl(session, window);
  ASSERT_NE(control, nullptr);
  PbObjectInstance store = session.CreateDataStoreFromFile(vmtest::FixturePath("sales_graph.srd"));
  ASSERT_NE(store, nullptr);
  PbObThis obthis = session.Context();
  const struct {
    PbObjectInstance Object;
    const char* Name;
  } missing[] = {{window, "xx"},     {window, ""}, {window, "object"}, {control, "object"},
                 {control, "title"}, {store, "x"}, {store, "object"}};
  for (const auto& c : missing) EXPECT_EQ(Ep().NamedFieldInfo(obthis, c.Object, c.Name), nullptr) << c.Name;
  EXPECT_EQ(Ep().NamedFieldInfo(obthis, window, nullptr), nullptr);
  EXPECT_EQ(Ep().FieldPacket(obthis, window, 0), nullptr);
  EXPECT_EQ(Ep().FieldPacket(obthis, store, 1), nullptr);
  EXPECT_EQ(Ep().InstanceLv(obthis, store, 1)->Value, 0u);
  // Another context's window is not this context's to reach.
  CPbrtSession other(Runtime());
  EXPECT_EQ(Ep().NamedFieldInfo(other.Context(), window, "x"), nullptr);
  EXPECT_EQ(Ep().FieldPacket(other.Context(), window, 1), nullptr);
}

struct COpenCase {
  const char* ClassName;
  bool Opens;
};

void PrintTo(const COpenCase& c, std::ostream* os) { *os << c.ClassName; }

class VmOpenWindowTest : public testing::TestWithParam<COpenCase> {};

TEST_P(VmOpenWindowTest, OpensWindowsOnly) {
  CPbrtSession session(Runtime());
  PbObjectInstance window = OpenWindow(session, GetParam().ClassName);
  EXPECT_EQ(window != nullptr, GetParam().Opens);
  EXPECT_EQ(session.Count("windows"), GetParam().Opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, VmOpenWindowTest,
                         testing::Values(COpenCase{"window", true}, COpenCase{"WINDOW", true},
                                         COpenCase{"w_nowhere", false}, COpenCase{"datawindow", false},
                                         COpenCase{"datastore", false}, COpenCase{"", false}));

class VmOpenUserObjectTest : public testing::TestWithParam<COpenCase> {};

TEST_P(VmOpenUserObjectTest, OpensDataWindowControlsOnly) {
  CPbrtSession session(Runtime());
  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  PbObjectInstance control = OpenControl(session, window, GetParam().ClassName);
  EXPECT_EQ(control != nullptr, GetParam().Opens);
  EXPECT_EQ(session.Count("controls"), GetParam().Opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, VmOpenUserObjectTest,
                         testing::Values(COpenCase{"datawindow", true}, COpenCase{"u_nowhere", false},
                                         COpenCase{"window", false}, COpenCase{"datastore", false}));

TEST(VmWindowsTest, OpenNeedsAClassName) {
  CPbrtSession session(Runtime());
  PbValue out = {};
  EXPECT_FALSE(CallGlobalFunction(session.Context(), "open", {}, out));
  EXPECT_FALSE(CallGlobalFunction(session.Context(), "open", {PbValue{}, CPbrtSession::Long(1)}, out));
  EXPECT_EQ(session.Count("windows"), 0);
}

TEST(VmWindowsTest, BadSyntaxLeavesTheControlAsItWas) {
  CPbrtSession session(Runtime());
  PbObjectInstance window = OpenWindow(session);
  PbObjectInstance control = OpenControl(session, window);
  ASSERT_NE(control, nullptr);
  PbObThis obthis = session.Context();
  HWND dw = Ep().GetHandle(obthis, control);
  PbValue out = {};
  ASSERT_TRUE(
      CallObjectFunction(obthis, control, "create", {session.String(vmtest::FixtureText("sales_graph.srd"))}, out));
  ASSERT_EQ(IntegerOf(out), 1);
  long rows = Ep().RowCount(dw);
  ASSERT_TRUE(CallObjectFunction(obthis, control, "create", {session.String("datawindow(units=0 table(")}, out));
  EXPECT_EQ(IntegerOf(out), -1);
  EXPECT_EQ(Ep().GetHandle(obthis, control), dw);
  EXPECT_EQ(Ep().RowCount(dw), rows);
  EXPECT_EQ(Describe(dw, "DataWindow.Processing"), "3");
  // An injected refusal leaves it alike.
  session.InjectFailure("create", 1);
  ASSERT_TRUE(
      CallObjectFunction(obthis, control, "create", {session.String(vmtest::FixtureText("sales_graph.srd"))}, out));
  EXPECT_EQ(IntegerOf(out), -1);
  EXPECT_EQ(Ep().RowCount(dw), rows);
}

TEST(VmWindowsTest, PacketOfAClosedWindowAssignsNothing) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  PbFieldInfo* field = Ep().NamedFieldInfo(obthis, window, "x");
  ASSERT_NE(field, nullptr);
  PbRefPacket* packet = Ep().FieldPacket(obthis, window, field->FieldId);
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->RefKind, kPbRefKindInstance);
  EXPECT_EQ(AsInstance(packet->Instance), window);
  EXPECT_EQ(session.Count("instancerefs"), 1);
  PbValue out = {};
  ASSERT_TRUE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(window)}, out));
  EXPECT_EQ(Ep().AssignRefInt(obthis, packet, -2400), -1);
  Ep().ClearInstanceRef(obthis, window);
  auto heap = AddressFromPbWord<PbStorageHeap>(ReadContextWord(obthis, kPbContextStorageHeap));
  ASSERT_NE(heap, nullptr);
  Ep().StgFee(heap, packet);
  EXPECT_EQ(session.Count("packets"), 0);
  // A freed packet is no packet any more.
  EXPECT_EQ(Ep().AssignRefInt(obthis, packet, -2400), -1);
}

TEST(VmWindowsTest, PacketsAreFreedOnlyOnTheirOwnHeap) {
  CPbrtSession session(Runtime());
  CPbrtSession other(Runtime());
  PbObThis obthis = session.Context();
  PbObjectInstance window = OpenWindow(session);
  ASSERT_NE(window, nullptr);
  PbRefPacket* packet = Ep().FieldPacket(obthis, window, Ep().NamedFieldInfo(obthis, window, "x")->FieldId);
  ASSERT_NE(packet, nullptr);
  Ep().StgFee(AddressFromPbWord<PbStorageHeap>(ReadContextWord(other.Context(), kPbContextStorageHeap)), packet);
  Ep().StgFee(nullptr, packet);
  EXPECT_EQ(session.Count("packets"), 1);
  EXPECT_EQ(Ep().AssignRefInt(obthis, packet, 12), 1);
  EXPECT_EQ(Ep().AssignRefInt(other.Context(), packet, 12), -1) << "another context's packet";
  Ep().StgFee(AddressFromPbWord<PbStorageHeap>(ReadContextWord(obthis, kPbContextStorageHeap)), packet);
  EXPECT_EQ(session.Count("packets"), 0);
  EXPECT_EQ(session.Count("instancerefs"), 1) << "the reference the caller did not clear";
  Ep().ClearInstanceRef(obthis, window);
  Ep().ClearInstanceRef(obthis, window);
  EXPECT_EQ(session.Count("instancerefs"), 0);
}

TEST(VmWindowsTest, CallsOnAClosedWindowFail) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbObjectInstance window = OpenWindow(session);
  PbObjectInstance control = OpenControl(session, window);
  ASSERT_NE(control, nullptr);
  PbValue out = {};
  ASSERT_TRUE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(window)}, out));
  PbValue untouched = {99, 0, 0};
  EXPECT_FALSE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(window)}, untouched));
  EXPECT_FALSE(CallObjectFunction(obthis, window, "resize", {CPbrtSession::Long(1), CPbrtSession::Long(1)}, untouched));
  EXPECT_EQ(OpenControl(session, window), nullptr);
  EXPECT_FALSE(CallObjectFunction(obthis, window, "CloseUserObject", {CPbrtSession::Object(control)}, untouched));
  EXPECT_FALSE(CallObjectFunction(obthis, control, "create", {session.String("x")}, untouched));
  EXPECT_EQ(untouched.Value, 99u);
  EXPECT_EQ(Ep().GetHandle(obthis, control), nullptr);
  EXPECT_EQ(HandleOf(session, window), nullptr);
  EXPECT_EQ(Ep().NamedFieldInfo(obthis, window, "x"), nullptr);
  EXPECT_EQ(Ep().InstanceLv(obthis, window, 1)->Value, 0u);
  // Close takes windows only.
  PbObjectInstance store = session.CreateDataStoreFromFile(vmtest::FixturePath("sales_graph.srd"));
  EXPECT_FALSE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(store)}, untouched));
  EXPECT_FALSE(CallGlobalFunction(obthis, "close", {}, untouched));
}

TEST(VmWindowsTest, CloseUserObjectTakesOnlyTheWindowsOwnControls) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbObjectInstance first = OpenWindow(session);
  PbObjectInstance second = OpenWindow(session);
  PbObjectInstance control = OpenControl(session, first);
  ASSERT_NE(control, nullptr);
  PbValue out = {};
  ASSERT_TRUE(CallObjectFunction(obthis, second, "CloseUserObject", {CPbrtSession::Object(control)}, out));
  EXPECT_EQ(IntegerOf(out), -1);
  ASSERT_TRUE(CallObjectFunction(obthis, first, "CloseUserObject", {CPbrtSession::Object(second)}, out));
  EXPECT_EQ(IntegerOf(out), -1);
  EXPECT_NE(Ep().GetHandle(obthis, control), nullptr);
  EXPECT_EQ(session.Count("windows"), 2);
  // Closing a window closes its controls.
  HWND dw = Ep().GetHandle(obthis, control);
  ASSERT_TRUE(CallGlobalFunction(obthis, "close", {CPbrtSession::Object(first)}, out));
  EXPECT_FALSE(IsWindow(dw));
  EXPECT_EQ(session.Count("controls"), 0);
  EXPECT_EQ(session.Count("windows"), 1);
}

TEST(VmWindowsTest, TheContextsEndClosesWhatIsLeftOpen) {
  HWND windowHandle = nullptr;
  HWND dw = nullptr;
  {
    CPbrtSession session(Runtime());
    PbObjectInstance window = OpenWindow(session);
    PbObjectInstance control = OpenControl(session, window);
    ASSERT_NE(control, nullptr);
    windowHandle = HandleOf(session, window);
    dw = Ep().GetHandle(session.Context(), control);
    PbObThis obthis = session.Context();
    ASSERT_NE(Ep().FieldPacket(obthis, window, Ep().NamedFieldInfo(obthis, window, "x")->FieldId), nullptr);
    ASSERT_TRUE(IsWindow(windowHandle));
    ASSERT_TRUE(IsWindow(dw));
  }
  EXPECT_FALSE(IsWindow(windowHandle));
  EXPECT_FALSE(IsWindow(dw));
  EXPECT_EQ(Describe(dw, "DataWindow.Processing"), "(none)");
}

long __stdcall AnswerSeventySeven(void*, PbObThis, PbValue*, long, PbValue* result) {
  *result = CPbrtSession::Long(77);
  return 0;
}

TEST(VmWindowsTest, HandleAnswersWindowsAndDataWindows) {
  CPbrtSession session(Runtime());
  PbObjectInstance store = session.CreateDataStoreFromFile(vmtest::FixturePath("sales_graph.srd"));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(HandleOf(session, store), session.Handle(store));
  EXPECT_EQ(HandleOf(session, nullptr), nullptr);
  // The host's own "handle" comes first.
  ASSERT_TRUE(Runtime().Register("systemfunctions", "handle", &AnswerSeventySeven, nullptr));
  EXPECT_EQ(HandleOf(session, store), static_cast<HWND>(HandleFromPbWord(77)));
  Runtime().Register("systemfunctions", "handle", nullptr, nullptr);
  EXPECT_EQ(HandleOf(session, store), session.Handle(store));
}

}  // namespace
