// What the layout tests stand on: the stand-in runtime bound through the
// library's own load, one runtime session with a converter context, and
// DataWindows made from sources by the host interface.
#ifndef VELMORA_TESTS_LAYOUT_LAYOUT_FIXTURE_H_
#define VELMORA_TESTS_LAYOUT_LAYOUT_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "context/converter_context.h"
#include "host/pbrt_host.h"

namespace layouttest {

class CLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A DataStore made from a fixture file of tests/fixtures, or from source
  // text; its handle, null (with a test failure) when it does not compile.
  HWND LoadFixture(const std::string& fileName);
  HWND FromSource(const std::string& source);
  // The bytes of a fixture file, to be changed before FromSource.
  std::string ReadFixture(const std::string& fileName);

  // Known regional formats, so that expected texts can be worked out.
  void UseTestLocale();

  pbrt::host::CPbrtRuntime Runtime;
  std::unique_ptr<pbrt::host::CPbrtSession> Session;
  std::unique_ptr<CConverterContext> Context;
};

// A small source in the painter's shape: one long column "id" and `rows`
// rows (1, 2, ...), with `globals` added to datawindow(...) and `extra`
// blocks after the table.
std::string SmallSource(const std::string& globals, int rows = 2, const std::string& extra = std::string());

}  // namespace layouttest

#endif  // VELMORA_TESTS_LAYOUT_LAYOUT_FIXTURE_H_
