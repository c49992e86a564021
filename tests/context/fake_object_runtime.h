// A scripted stand-in for the object runtime's part of DataStore creation:
// rt_create_obinst, the "Create" call by name, FN_DWGetHandle and
// ob_destroy_obinst, with the DataStore itself made by the DataWindow
// engine's host interface. Installed into the entry-point table for the life
// of the object (the table is restored afterwards).
#ifndef VELMORA_TESTS_CONTEXT_FAKE_OBJECT_RUNTIME_H_
#define VELMORA_TESTS_CONTEXT_FAKE_OBJECT_RUNTIME_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/runtime_fixture.h"

namespace contexttest {

class CFakeObjectRuntime {
 public:
  CFakeObjectRuntime();
  ~CFakeObjectRuntime();
  CFakeObjectRuntime(const CFakeObjectRuntime&) = delete;
  CFakeObjectRuntime& operator=(const CFakeObjectRuntime&) = delete;

  // Scripted answers.
  short CreateInstanceStatus = 1;  // what rt_create_obinst returns
  bool GiveNullInstance = false;   // rt_create_obinst leaves the instance null
  long CreateResult = 1;           // low word of Create's return value when it made the store
  short InvokeStatus = 1;          // status of ob_invoke_static

  // What happened.
  std::vector<std::string> CreateSyntaxes;  // the syntax of every Create call
  int InstancesCreated = 0;
  std::vector<int> DestroyedInstances;  // instance numbers (from 1) in order of destruction
  // Called on each destruction, before the store goes (may be empty).
  void (*OnDestroy)(void* data) = nullptr;
  void* OnDestroyData = nullptr;

 private:
  testsupport::CEntryPointSnapshot Snapshot;
};

}  // namespace contexttest

#endif  // VELMORA_TESTS_CONTEXT_FAKE_OBJECT_RUNTIME_H_
