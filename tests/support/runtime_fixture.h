// What the tests of the library's code stand on: the stand-in runtime's four modules
// loaded from the test program's folder and bound through the library's own
// load, DataStores made by the stand-in's host interface, and a way to put
// fakes into the entry-point table for one test.
#ifndef VELMORA_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
#define VELMORA_TESTS_SUPPORT_RUNTIME_FIXTURE_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "context/converter_context.h"

namespace testsupport {

// Loads PBVM90, PBSHR90, PBDWE90 and PBSYS90 from the program's folder and
// binds the entry-point table; once per process. False when a module is
// missing.
bool BindStandInRuntime();

// A DataStore made from syntax by the stand-in's host interface (not through
// the library), destroyed with this object.
class CHostStore {
 public:
  explicit CHostStore(const std::string& syntax);
  ~CHostStore();
  CHostStore(const CHostStore&) = delete;
  CHostStore& operator=(const CHostStore&) = delete;
  HWND Handle() const { return Window; }
  const std::string& Error() const { return ErrorText; }

 private:
  HWND Window = nullptr;
  std::string ErrorText;
};

// Saves every entry-point global and puts them back when destroyed, so a
// test may assign fakes freely.
class CEntryPointSnapshot {
 public:
  CEntryPointSnapshot();
  ~CEntryPointSnapshot();
  CEntryPointSnapshot(const CEntryPointSnapshot&) = delete;
  CEntryPointSnapshot& operator=(const CEntryPointSnapshot&) = delete;

 private:
  std::vector<FARPROC> Saved;
};

// A converter context whose caches are DataStores of the host interface
// (the context itself creates none), for tests of what the context does
// with its stores.
class CHostContext {
 public:
  CHostContext();
  CConverterContext& Context() { return *ConverterContext; }

 private:
  CHostStore Metrics;
  CHostStore Fonts;
  CHostStore NumFormats;
  CHostStore CellFormats;
  std::unique_ptr<CConverterContext> ConverterContext;
};

// A runtime context record big enough for every word the library touches.
struct CFakeSession {
  alignas(8) unsigned char Bytes[1024] = {};
  PbObThis Session() { return reinterpret_cast<PbObThis>(Bytes); }
};

}  // namespace testsupport

#endif  // VELMORA_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
