/*
 * Finds fixture files under VELMORA_FIXTURES_DIR and loads their text. CStore creates an engine
 * DataStore from a syntax and destroys it when the CStore goes out of scope; moving a CStore nulls
 * the source, so each handle is destroyed once. Describe copies an engine answer into a
 * std::string before freeing the engine's buffer.
 */
#include "pbrt/dwengine/dw_engine_test_support.h"

#include <gtest/gtest.h>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwsyntax/dw_source_file.h"

namespace dwengine_test {

// Joins with one slash, so FixturePath("") gives the directory followed by "/".
std::string FixturePath(const std::string& name) { return std::string(VELMORA_FIXTURES_DIR) + "/" + name; }

const std::vector<std::string>& WorkingStoreNames() {
  static const std::vector<std::string> names = {
      "font_store.srd",        "num_format_store.srd", "cell_format_store.srd", "font_metrics_store.srd",
      "grid_column_store.srd", "page_break_store.srd", "band_row_store.srd",    "report_order_store.srd"};
  return names;
}

std::string FixtureText(const std::string& name) {
  std::string text, error;
  // A failed load only records a test failure, and the text comes back as LoadDwSourceFile left
  // it.
  EXPECT_TRUE(pbrt::dwsyntax::LoadDwSourceFile(FixturePath(name), text, error)) << name << ": " << error;
  return text;
}

CStore CStore::FromFixture(const std::string& name) { return FromSyntax(FixtureText(name)); }

CStore CStore::FromSyntax(const std::string& syntax) {
  std::string error;
  HWND handle = pbrt::dwengine::CreateDwDataStore(syntax, &error);
  // A null handle is still wrapped; the destructor skips it, and the test has already failed here.
  EXPECT_NE(handle, nullptr) << error;
  return CStore(handle);
}

CStore::~CStore() {
  if (Window != nullptr) pbrt::dwengine::DestroyDwDataStore(Window);
}

std::string Describe(HWND dw, const std::string& property) {
  char* answer = dwDescribe(dw, property.c_str());
  if (answer == nullptr) return "<null>";
  std::string text(answer);
  // The answer belongs to the engine, so it is copied into text before dwStgFree releases it.
  dwStgFree(dw, answer);
  return text;
}

}  // namespace dwengine_test
