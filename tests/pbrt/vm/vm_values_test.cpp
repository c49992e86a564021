// Runtime contexts, texts, date records and arrays, as the library uses them.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "vm_test_support.h"

namespace {

using pbrt::host::CPbrtSession;
using vmtest::Ep;
using vmtest::Runtime;

// PrintTo makes each test instance show its label rather than the text itself, which can be 20000
// characters long.
struct CTextCase {
  const char* Label;
  std::string Text;
};
void PrintTo(const CTextCase& c, std::ostream* os) { *os << c.Label; }

class VmDupStringTest : public testing::TestWithParam<CTextCase> {};

// Besides the copy's content, this checks that the copy is a separate buffer whose address fits a
// 32-bit word. It also checks that both readers return that same pointer and that the session
// counts exactly one string.
TEST_P(VmDupStringTest, CopiesIntoRuntimeStorageBelow4GiB) {
  CPbrtSession session(Runtime());
  const std::string& text = GetParam().Text;
  char* copy = Ep().DupString(session.Context(), text.c_str());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text.c_str());
  EXPECT_EQ(std::string(copy), text);
  EXPECT_TRUE(PbWordFits(copy));
  // The copy is a string value the runtime reads back.
  PbValue value = {PbWordFromAddress(copy), 0x0D00, 6};
  EXPECT_EQ(Ep().ValPtr(session.Context(), &value), copy);
  EXPECT_EQ(Ep().StringValue(session.Context(), &value), copy);
  EXPECT_EQ(session.Count("strings"), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, VmDupStringTest,
                         testing::Values(CTextCase{"empty", ""}, CTextCase{"plain", "Sheet1"},
                                         CTextCase{"double-byte", "\xCB\xCE\xCC\xE5"},
                                         CTextCase{"long", std::string(20000, 'x')}));

// A null source still yields a non-null buffer, holding an empty string.
TEST(VmValuesTest, NullTextGivesAnEmptyCopy) {
  CPbrtSession session(Runtime());
  char* copy = Ep().DupString(session.Context(), nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
}

// Zero, an arbitrary number and the address of a local buffer were not made by the runtime, so
// each reads as "". So does a null value pointer.
TEST(VmValuesTest, ValueThatIsNoStringOfTheRuntimeReadsEmpty) {
  CPbrtSession session(Runtime());
  const char local[] = "not the runtime's";
  PbValue values[] = {{0, 0x0D00, 6}, {12345, 0x0D00, 6}, {PbWordFromAddress(local), 0x0D00, 6}};
  for (PbValue& value : values) EXPECT_STREQ(Ep().ValPtr(session.Context(), &value), "");
  EXPECT_STREQ(Ep().ValPtr(session.Context(), nullptr), "");
}

// Freeing a record lowers the count from 2 to 1. Freeing it a second time, or freeing memory the
// runtime didn't allocate, leaves the count at 1.
TEST(VmValuesTest, TimeRecordsAreOwnedByTheCallerUntilFreed) {
  CPbrtSession session(Runtime());
  PbDateTime* a = Ep().AllocTime(session.Context());
  PbDateTime* b = Ep().AllocTime(session.Context());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  a->Year = -32767;  // the library writes the null marker into it
  a->Hour = 255;
  EXPECT_EQ(session.Count("times"), 2);
  Ep().FreeMemory(session.Context(), a);
  EXPECT_EQ(session.Count("times"), 1);
  Ep().FreeMemory(session.Context(), a);  // twice: ignored
  char foreign[16];
  Ep().FreeMemory(session.Context(), foreign);  // not the runtime's: ignored
  EXPECT_EQ(session.Count("times"), 1);
}

// The same steps that ReportOfRow takes: create the array, read its storage word, grow it, then
// write element 0.
TEST(VmValuesTest, DynamicArrayAsTheLibraryBuildsIt) {
  CPbrtSession session(Runtime());
  PbObThis obthis = session.Context();
  PbArrayDescriptor* array =
      Ep().CreateDynamic(obthis, session.Word(kPbContextArrayWord), 0x20000, 8, 0, 0, 1, Ep().ItemInit);
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(PbWordFits(array));
  std::uint32_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(array) + kPbArrayStorageWord, 4);
  ASSERT_NE(word, 0u);
  auto storage = AddressFromPbWord<PbDynArrayData>(word);
  EXPECT_EQ(Ep().NumItems(obthis, array), 0);
  EXPECT_GT(Ep().Grow(obthis, storage, 1, 0), 0);
  PbValue* element = Ep().Index(obthis, storage, 0, 1);
  ASSERT_NE(element, nullptr);
  *element = PbValue{7, 0x1D00, 2};
  EXPECT_EQ(Ep().NumItems(obthis, array), 1);
  EXPECT_EQ(Ep().ArrayIndex(obthis, array, 0)->Value, 7u);
  // Past the end: a zeroed scratch value, the array unchanged.
  EXPECT_EQ(Ep().ArrayIndex(obthis, array, 1)->Value, 0u);
  // An index of -1 is also answered with the zeroed scratch value.
  EXPECT_EQ(Ep().ArrayIndex(obthis, array, -1)->Value, 0u);
  EXPECT_EQ(Ep().NumItems(obthis, array), 1);
}

// The three strings come back through ArrayIndex in the order they were given.
TEST(VmValuesTest, HostArraysKeepTheirElementsInOrder) {
  CPbrtSession session(Runtime());
  PbValue value = session.StringArray({"one", "two", "three"});
  auto* array = AddressFromPbWord<PbArrayDescriptor>(value.Value);
  ASSERT_EQ(Ep().NumItems(session.Context(), array), 3);
  const char* expected[] = {"one", "two", "three"};
  for (long i = 0; i < 3; ++i) {
    EXPECT_STREQ(Ep().ValPtr(session.Context(), Ep().ArrayIndex(session.Context(), array, i)), expected[i]);
  }
}

TEST(VmValuesTest, ContextWordsStartAsTheLibraryExpects) {
  CPbrtSession session(Runtime());
  ASSERT_NE(session.Context(), nullptr);
  EXPECT_NE(session.Word(kPbContextArrayWord), 0u);
  EXPECT_EQ(session.Word(kPbContextCallCounter), 0u);
  EXPECT_EQ(session.Word(kPbContextIgnoreFailure), 0u);
}

// Creating a datastore, calling Create by name and going through Attribute and ReportOfRow must
// all leave the preset value 5 unchanged.
TEST(VmValuesTest, RuntimeNeverTouchesTheCallCounter) {
  CPbrtSession session(Runtime());
  session.SetWord(kPbContextCallCounter, 5);  // as after five prepared invokers
  PbObjectInstance ds = session.CreateDataStoreFromFile(vmtest::VmFixturePath("nested_depts.srd"));
  ASSERT_NE(ds, nullptr);
  PbObjectInstance store = nullptr;
  ASSERT_EQ(Ep().CreateInstance(session.Context(), "datastore", &store), 1);
  PbValue out = {};
  EXPECT_TRUE(vmtest::CallObjectFunction(session.Context(), store, "Create",
                                         {session.String(vmtest::FixtureText("working_stores/font_store.srd"))}, out));
  EXPECT_NE(vmtest::ReportOfRow(session, vmtest::Attribute(session, ds, "object"), "dw_staff", 1), nullptr);
  EXPECT_EQ(session.Word(kPbContextCallCounter), 5u);
}

TEST(VmValuesTest, UnknownContextGetsHarmlessAnswers) {
  // A zeroed buffer that the runtime never issued is used as the context.
  alignas(16) char bogus[1024] = {};
  auto obthis = reinterpret_cast<PbObThis>(bogus);
  // Loads the runtime before the expectations, so each call below reaches the runtime with the
  // unknown context.
  Runtime();
  EXPECT_EQ(Ep().DupString(obthis, "x"), nullptr);
  EXPECT_EQ(Ep().AllocTime(obthis), nullptr);
  EXPECT_EQ(Ep().NextArg(obthis)->Value, 0u);
  EXPECT_EQ(Ep().CreateDynamic(obthis, 0, 0x20000, 8, 0, 0, 1, Ep().ItemInit), nullptr);
  PbObjectInstance instance = nullptr;
  EXPECT_EQ(Ep().CreateInstance(obthis, "datastore", &instance), -1);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(Ep().ReturnVal(obthis)->Value, 0u);
}

// After the context is destroyed, its instances no longer yield a handle, and a second destroy
// returns 0.
TEST(VmValuesTest, DestroyingTheContextReleasesWhatItHeld) {
  PbObThis obthis = Runtime().CreateContext();
  ASSERT_NE(obthis, nullptr);
  PbObjectInstance ds = nullptr;
  ASSERT_EQ(Ep().CreateInstance(obthis, "datastore", &ds), 1);
  EXPECT_EQ(Runtime().DestroyContext(obthis), 1);
  EXPECT_EQ(Ep().GetHandle(obthis, ds), nullptr);
  EXPECT_EQ(Runtime().DestroyContext(obthis), 0);
}

}  // namespace
