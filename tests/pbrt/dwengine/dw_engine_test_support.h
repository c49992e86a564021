// Helpers of the DataWindow engine tests: fixture paths, DataStores that
// clean up after themselves, Describe as a plain string.
#ifndef VELMORA_TESTS_PBRT_DWENGINE_DW_ENGINE_TEST_SUPPORT_H_
#define VELMORA_TESTS_PBRT_DWENGINE_DW_ENGINE_TEST_SUPPORT_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace dwengine_test {

std::string FixturePath(const std::string& name);
// The eight working-store syntaxes (file names under working_stores/).
const std::vector<std::string>& WorkingStoreNames();
// The decoded text of a fixture (name relative to tests/fixtures/).
std::string FixtureText(const std::string& name);

// A DataStore of the engine, destroyed with the object. Fails the test when
// the source does not compile.
class CStore {
 public:
  static CStore FromFixture(const std::string& name);
  static CStore FromSyntax(const std::string& syntax);
  CStore(CStore&& other) noexcept : Window(other.Window) { other.Window = nullptr; }
  CStore(const CStore&) = delete;
  CStore& operator=(const CStore&) = delete;
  ~CStore();
  HWND Handle() const { return Window; }

 private:
  explicit CStore(HWND handle) : Window(handle) {}
  HWND Window = nullptr;
};

// dwDescribe's answer, "<null>" for a null answer.
std::string Describe(HWND dw, const std::string& property);

}  // namespace dwengine_test

#endif  // VELMORA_TESTS_PBRT_DWENGINE_DW_ENGINE_TEST_SUPPORT_H_
