// The converter context on the stand-in's object runtime: DataStores made
// through CreateDataStore and destroyed with the context, the by-name calls,
// and the runtime's date records. The runtime's own counts show what was
// made and released.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "abi/pb_context_words.h"
#include "abi/pb_ref_packet.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/pb_invoker.h"
#include "host/pbrt_host.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// Reads a working-store syntax as raw bytes, so its CRLF line ends stay as written. A missing file
// gives an empty string, which the first test asserts against.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/working_stores/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two columns, a long "a" and a datetime "d"; the datetime column is the one the date-record test
// reads back.
const char kTwoColumns[] =
    "release 9;\r\ndatawindow(units=0 processing=1)\r\nheader(height=0)\r\ndetail(height=0)\r\n"
    "summary(height=0)\r\ntable(column=(type=long updatewhereclause=no name=a dbname='a')\r\n"
    " column=(type=datetime updatewhereclause=no name=d dbname='d'))";

// Each test gets a fresh runtime load and session. Instances and Counter read the session's own
// tallies, so checks compare against counts taken inside the test rather than fixed totals.
class ObjectRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::BindStandInRuntime());
    ASSERT_TRUE(Runtime.Load());
    PbrtSession = std::make_unique<pbrt::host::CPbrtSession>(Runtime);
    ASSERT_NE(PbrtSession->Context(), nullptr);
  }
  PbObThis Session() const { return PbrtSession->Context(); }
  long Instances() const { return PbrtSession->Count("instances"); }
  // Reads the context's call-counter word; every test expects it back at 0 once its calls are
  // done.
  std::uint32_t Counter() const { return PbrtSession->Word(kPbContextCallCounter); }

  pbrt::host::CPbrtRuntime Runtime;
  std::unique_ptr<pbrt::host::CPbrtSession> PbrtSession;
};

TEST_F(ObjectRuntimeTest, TheEightWorkingSyntaxesGiveWorkingStores) {
  const char* names[] = {"band_row_store.srd",   "cell_format_store.srd", "font_metrics_store.srd",
                         "font_store.srd",       "grid_column_store.srd", "num_format_store.srd",
                         "page_break_store.srd", "report_order_store.srd"};
  CConverterContext context(Session());
  for (const char* name : names) {
    const std::string syntax = ReadFixture(name);
    ASSERT_FALSE(syntax.empty()) << name;
    HWND store = context.CreateDataStore(syntax);
    ASSERT_NE(store, nullptr) << name;
    EXPECT_EQ(DsRowCount(store), 0) << name;
    // Inserting at 0 appends, so on an empty store the new row is row 1.
    EXPECT_EQ(DsInsertRow(store, 0), 1) << name;
  }
  // Twelve instances: the context's four caches made in its constructor, plus one for each of the
  // eight syntaxes.
  EXPECT_EQ(context.CreatedInstances.size(), 12u);
  EXPECT_EQ(Counter(), 0u);
}

TEST_F(ObjectRuntimeTest, ContextMakesItsFourCachesAndDestroysEverythingItMade) {
  // Taken before the context exists, so the final check also covers the caches the constructor
  // makes.
  const long before = Instances();
  {
    CConverterContext context(Session());
    EXPECT_NE(context.FontMetricsStore, nullptr);
    EXPECT_NE(context.FontStore, nullptr);
    EXPECT_NE(context.NumFormatStore, nullptr);
    EXPECT_NE(context.CellFormatStore, nullptr);
    EXPECT_NE(context.CreateDataStore(kTwoColumns), nullptr);
    // Four caches plus the store just made, hence five more than before.
    EXPECT_EQ(Instances(), before + 5);

    LOGFONTA font = {};
    font.lfHeight = 9;
    font.lfWeight = FW_NORMAL;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    int w = 0, h = 0, cw = 0, ch = 0;
    bool multi = false;
    // The first measurement with a font adds that font's row to the font-metrics cache, so the
    // cache then holds one row.
    context.MeasureText(font, 400, 100, 0, false, w, h, cw, ch, multi, "measured");
    EXPECT_GT(w, 0);
    EXPECT_EQ(DsRowCount(context.FontMetricsStore), 1);

    libxl::IBookT<char>* book = xlCreateXMLBook();
    ASSERT_NE(book, nullptr);
    CFontSpec spec;
    spec.Face = "Arial";
    libxl::IFontT<char>* kitFont = context.GetExcelFont(book, spec);
    // Asking again with the same book and spec must give back the cached font object rather than a
    // new one. The same check follows for cell formats keyed on font and number format.
    EXPECT_EQ(context.GetExcelFont(book, spec), kitFont);
    CFormatKey key;
    key.Font = kitFont;
    key.NumFormat = context.GetNumFormat(book, "0.00");
    libxl::IFormatT<char>* format = context.GetCellFormat(book, key);
    EXPECT_EQ(context.GetCellFormat(book, key), format);
    // The book is destroyed inside the scope, before the context goes.
    book->Destroy();
  }
  // Leaving the scope destroys the context, which must release all five instances it made.
  EXPECT_EQ(Instances(), before);
  EXPECT_EQ(Counter(), 0u);
}

TEST_F(ObjectRuntimeTest, SyntaxThatDoesNotCompileMakesNoInstance) {
  CConverterContext context(Session());
  // Counted after construction, so only the failed create is measured; the created list still
  // holds just the four caches.
  const long before = Instances();
  EXPECT_EQ(context.CreateDataStore("release 9; datawindow(units=0 table(column=(type=long"), nullptr);
  EXPECT_EQ(Instances(), before);
  EXPECT_EQ(context.CreatedInstances.size(), 4u);
}

TEST_F(ObjectRuntimeTest, FailedCreateGivesZeroAndTheInstanceGoesWithTheContext) {
  const long before = Instances();
  {
    CConverterContext context(Session());
    // The next Create call fails once. The instance already exists by then, so it stays in the
    // context's list and goes with the context. The following create works again and adds a sixth
    // instance.
    PbrtSession->InjectFailure("create", 1);
    EXPECT_EQ(context.CreateDataStore(kTwoColumns), nullptr);
    EXPECT_EQ(context.CreatedInstances.size(), 5u);
    EXPECT_EQ(Instances(), before + 5);
    EXPECT_NE(context.CreateDataStore(kTwoColumns), nullptr);
  }
  EXPECT_EQ(Instances(), before);
}

TEST_F(ObjectRuntimeTest, RefusedInstanceGivesZeroAndNothingToDestroy) {
  CConverterContext context(Session());
  // Here the instance request itself fails, so the context has nothing to keep or destroy.
  PbrtSession->InjectFailure("rt_create_obinst", 1);
  EXPECT_EQ(context.CreateDataStore(kTwoColumns), nullptr);
  EXPECT_EQ(context.CreatedInstances.size(), 4u);
}

TEST_F(ObjectRuntimeTest, DateRecordsComeFromTheRuntimeAndGoBackToIt) {
  CConverterContext context(Session());
  HWND store = context.CreateDataStore(kTwoColumns);
  ASSERT_NE(store, nullptr);
  const long row = DsInsertRow(store, 0);
  // Count of the date records the runtime has handed out.
  const long before = PbrtSession->Count("times");
  // The inserted row's datetime is null, so the record carries the null year and hour markers. The
  // caller owns the record and gives it back with ob_free_memory, which brings the count down
  // again.
  PbDateTime* value = DsGetItemDateTime(context, store, row, "d");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Year, PbDateTimeNullYear);
  EXPECT_EQ(value->Hour, PbDateTimeNullHour);
  EXPECT_EQ(PbrtSession->Count("times"), before + 1);
  ob_free_memory(Session(), value);
  EXPECT_EQ(PbrtSession->Count("times"), before);
}

// Registered under both names below: writes 7 into the result's value word and reports success
// with 0.
long __stdcall AnswerSeven(void*, PbObThis, PbValue*, long, PbValue* result) {
  *result = PbValue{7, 0x1D00, 2};
  return 0;
}

TEST_F(ObjectRuntimeTest, GlobalAndSystemFunctionsRunByName) {
  // An empty class name registers a global function; the "systemfunctions" registration is one the
  // invoker has to find among the system functions.
  ASSERT_TRUE(Runtime.Register("", "ctx_global", &AnswerSeven, nullptr));
  ASSERT_TRUE(Runtime.Register("systemfunctions", "ctx_system", &AnswerSeven, nullptr));
  {
    CPbInvoker invoker(Session(), 1);
    invoker.Arguments()[0] = pbrt::host::CPbrtSession::Long(1);
    PbValue out = {};
    EXPECT_TRUE(invoker.CallGlobalFunction("ctx_global", out));
    EXPECT_EQ(out.Value, 7u);
    PbValue system = {};
    EXPECT_TRUE(invoker.CallGlobalFunction("ctx_system", system));
    EXPECT_EQ(system.Value, 7u);
    // A failed call must leave the result as it was, so it starts at 99 and is checked afterwards.
    PbValue untouched = {99, 0, 0};
    EXPECT_FALSE(invoker.CallGlobalFunction("ctx_nowhere", untouched));
    EXPECT_EQ(untouched.Value, 99u);
    // The next routine execution fails once and the call reports false. The counter reads 1 while
    // this invoker lives and 0 once it is gone.
    PbrtSession->InjectFailure("rtRoutineExec", 1);
    EXPECT_FALSE(invoker.CallGlobalFunction("ctx_global", untouched));
    EXPECT_EQ(untouched.Value, 99u);
    EXPECT_EQ(Counter(), 1u);
  }
  EXPECT_EQ(Counter(), 0u);
  // Registering null takes both names back off, so later tests do not see them.
  Runtime.Register("", "ctx_global", nullptr, nullptr);
  Runtime.Register("systemfunctions", "ctx_system", nullptr, nullptr);
}

TEST_F(ObjectRuntimeTest, AttributeCallFallsBackToTheShorterNameOnly) {
  // Three cases: nothing hidden; only the long name hidden, where the call falls back to
  // get_attribute; both hidden, which leaves no fallback and gives false.
  const struct {
    const char* Hidden[2];
    bool Expected;
  } cases[] = {
      {{nullptr, nullptr}, true}, {{"__get_attribute", nullptr}, true}, {{"__get_attribute", "get_attribute"}, false}};
  for (const auto& c : cases) {
    // A separate session per case, so routines hidden in one case are visible again in the next.
    pbrt::host::CPbrtSession session(Runtime);
    PbObjectInstance store = session.CreateDataStore(kTwoColumns);
    ASSERT_NE(store, nullptr);
    for (const char* name : c.Hidden) {
      if (name != nullptr) session.HideRoutine(name);
    }
    CPbInvoker invoker(session.Context(), 2);
    invoker.Arguments()[0] = session.String("object");
    invoker.Arguments()[1] = pbrt::host::CPbrtSession::Boolean(false);
    PbValue out = {};
    EXPECT_EQ(invoker.CallObjectFunction(store, out, "__get_attribute"), c.Expected)
        << (c.Hidden[0] != nullptr ? c.Hidden[0] : "none hidden");
    if (c.Expected) {
      // Only checked when the call succeeded, since a failed call leaves out untouched.
      EXPECT_NE(out.Value, 0u);
    }
  }
}

// The library's way to draw a nested graph: a hidden window opened by name,
// put out of sight through a field update packet, a DataWindow control on it
// made from syntax, then both closed; every call through the library's
// invoker and entry-point table.
TEST_F(ObjectRuntimeTest, HiddenWindowAndItsControlComeAndGoThroughTheInvoker) {
  PbObThis obthis = Session();
  // Turns a value's 32-bit word back into the instance address it carries.
  auto instanceOf = [](const PbValue& value) { return AddressFromPbWord<PbObjectInstanceData>(value.Value); };
  PbValue out = {};
  PbValue window = {};
  {
    CPbInvoker open(obthis, 2);
    // The window argument is a class reference. window itself is read afterwards, so the open call
    // must leave the new instance in its value word.
    open.SetClassRefArg(window, "window");
    open.Arguments()[0] = window;
    open.Arguments()[1] = PbrtSession->String("window");
    ASSERT_TRUE(open.CallGlobalFunction("open", out));
    // Releases the reference arguments the call set up, still inside the invoker's scope.
    rtReferenceArgFree(obthis);
  }
  ASSERT_NE(instanceOf(window), nullptr);

  PbFieldInfo* field = ob_named_field_info(obthis, instanceOf(window), "x");
  ASSERT_NE(field, nullptr);
  // Gets an update packet for field x of the window instance; the assignment into it returns 1 on
  // success.
  PbRefPacket* packet = ob_instance_fldupdate_refpkt(obthis, instanceOf(window), field->FieldId);
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(ot_assign_ref_int(obthis, packet, -2400), 1);
  // If the packet took a reference to an instance, that reference is cleared before the packet
  // goes back to the context's storage heap. The packet and reference counts back at zero show
  // that nothing was left behind.
  if (PbRefPacketHoldsInstance(*packet))
    ob_clear_instance_ref(obthis, AddressFromPbWord<PbObjectInstanceData>(packet->Instance));
  pbstg_fee(AddressFromPbWord<PbStorageHeap>(ReadContextWord(obthis, kPbContextStorageHeap)), packet);
  EXPECT_EQ(PbrtSession->Count("packets"), 0);
  EXPECT_EQ(PbrtSession->Count("instancerefs"), 0);
  // Reads the field's live value, cut to short, to confirm that the update landed.
  EXPECT_EQ(static_cast<short>(ob_instance_lv(obthis, instanceOf(window), field->FieldId)->Value), -2400);

  PbValue control = {};
  {
    CPbInvoker openUserObject(obthis, 2);
    openUserObject.SetClassRefArg(control, "datawindow");
    openUserObject.Arguments()[0] = control;
    openUserObject.Arguments()[1] = PbrtSession->String("datawindow");
    ASSERT_TRUE(openUserObject.CallObjectFunction(instanceOf(window), out, "openuserobject"));
    rtReferenceArgFree(obthis);
  }
  // Gets the control's DataWindow handle from the instance that the openuserobject call filled in.
  HWND dw = FN_DWGetHandle(obthis, instanceOf(control));
  ASSERT_NE(dw, nullptr);
  {
    CPbInvoker create(obthis, 1);
    create.Arguments()[0] = PbrtSession->String(kTwoColumns);
    ASSERT_TRUE(create.CallObjectFunction(instanceOf(control), out, "create"));
    // Create's result is judged by its low 16 bits, where 1 means the control got its syntax.
    EXPECT_EQ(static_cast<short>(out.Value), 1);
  }
  EXPECT_EQ(DsInsertRow(dw, 0), 1);
  EXPECT_EQ(FNX_DataWindowGetRowCount(dw), 1);
  // Rows work on the control even though its window is not visible.
  EXPECT_FALSE(IsWindowVisible(dw));
  {
    CPbInvoker closeUserObject(obthis, 1);
    closeUserObject.Arguments()[0] = pbrt::host::CPbrtSession::Object(instanceOf(control));
    ASSERT_TRUE(closeUserObject.CallObjectFunction(instanceOf(window), out, "CloseUserObject"));
    CPbInvoker close(obthis, 1);
    close.Arguments()[0] = pbrt::host::CPbrtSession::Object(instanceOf(window));
    ASSERT_TRUE(close.CallGlobalFunction("close", out));
  }
  // Closing the control and then the window destroys the handle and leaves no windows or bindings
  // counted.
  EXPECT_FALSE(IsWindow(dw));
  EXPECT_EQ(PbrtSession->Count("windows"), 0);
  EXPECT_EQ(PbrtSession->Count("bindings"), 0);
  EXPECT_EQ(Counter(), 0u);
}

}  // namespace
