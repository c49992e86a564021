// Calls of PowerScript functions by name: global or system functions, and
// object functions of an instance, with an array of PbValue arguments.
//
// An invoker lives on its caller's stack for one call: the constructor
// prepares it (raises the runtime context's call counter, then allocates the
// argument slots, which are NOT cleared: the caller fills every one), the
// caller optionally binds argument 0 by reference and runs one call, and the
// destructor releases it (frees the slots, lowers the counter). Invokers may
// nest; after any sequence of calls the counter is back where it started.
//
// Every failure is reported by the result false only; a runtime lacking an
// entry point that a call needs makes that call fail instead of calling
// through null.
#ifndef VELMORA_CONTEXT_PB_INVOKER_H_
#define VELMORA_CONTEXT_PB_INVOKER_H_

#include <cstdint>

#include "abi/pb_handles.h"
#include "abi/pb_value.h"

class CPbInvoker {
 public:
  CPbInvoker(PbObThis session, int argumentCount);
  ~CPbInvoker();

  CPbInvoker(const CPbInvoker&) = delete;
  CPbInvoker& operator=(const CPbInvoker&) = delete;

  // The argument slots; null when none could be allocated (every call then
  // fails) or when the call takes no arguments.
  PbValue* Arguments() { return ArgumentValues; }
  int ArgumentCount() const { return ArgumentValueCount; }

  // Binds argument 0 to `variable` as a reference to an object of the named
  // class; after a successful call the runtime has written the instance into
  // variable.Value. The binding is released by the caller with
  // rtReferenceArgFree(session), not here.
  void SetClassRefArg(PbValue& variable, const char* className);

  // Runs a global function (or, when the name is no global, a system
  // function); true when it was found and ran, with its return value in
  // `out`. On false `out` is untouched.
  bool CallGlobalFunction(const char* name, PbValue& out);

  // Runs an object function on `instance`; true when it was found and ran.
  // "__get_attribute" and "__get_attribute_item" fall back to their names
  // without the leading underscores. The runtime writes the return value
  // into `out`.
  bool CallObjectFunction(PbObjectInstance instance, PbValue& out, const char* name);

 private:
  bool HasArgumentsFor() const { return ArgumentValueCount == 0 || ArgumentValues != nullptr; }

  PbObThis Session;
  int ArgumentValueCount;
  PbValue* ArgumentValues;
};

// Argument values as the runtime passes them.
// A runtime copy of text; false when the runtime gives none that a 32-bit
// slot can carry.
bool PbStringValue(PbObThis session, const char* text, PbValue& value);
PbValue PbFlagValue(bool flag);
PbValue PbLongValue(std::int32_t value);
// The object instance a value (an object or an object variable) holds.
PbObjectInstance PbInstanceOf(const PbValue& value);

#endif  // VELMORA_CONTEXT_PB_INVOKER_H_
