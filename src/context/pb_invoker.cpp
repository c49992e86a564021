#include "context/pb_invoker.h"

#include <cstring>
#include <new>

#include "abi/pb_context_words.h"
#include "abi/pb_words.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

void AddToCallCounter(PbObThis session, std::uint32_t delta) {
  WriteContextWord(session, kPbContextCallCounter, ReadContextWord(session, kPbContextCallCounter) + delta);
}

}  // namespace

CPbInvoker::CPbInvoker(PbObThis session, int argumentCount)
    : Session(session), ArgumentValueCount(argumentCount > 0 ? argumentCount : 0), ArgumentValues(nullptr) {
  // The counter goes up before the slots exist, so the release that lowers
  // it must run whatever the allocation gives.
  AddToCallCounter(Session, 1);
  if (ArgumentValueCount > 0) ArgumentValues = new (std::nothrow) PbValue[ArgumentValueCount];
}

CPbInvoker::~CPbInvoker() {
  delete[] ArgumentValues;
  AddToCallCounter(Session, static_cast<std::uint32_t>(-1));
}

void CPbInvoker::SetClassRefArg(PbValue& variable, const char* className) {
  if (ArgumentValues == nullptr) return;
  if (ob_get_class_from_name == nullptr || ob_get_parent_class == nullptr || rtReferenceArgCreate == nullptr) return;
  std::uint32_t scratch = 0;
  PbClassHandle cls = ob_get_class_from_name(Session, className, &scratch);
  if ((cls & 0xFFFFu) != 0) cls = ob_get_parent_class(Session, cls);
  variable.Kind = static_cast<std::uint16_t>(cls >> 16);
  rtReferenceArgCreate(Session, ArgumentValues, PbRefBinding{0, &variable});
}

bool CPbInvoker::CallGlobalFunction(const char* name, PbValue& out) {
  if (!HasArgumentsFor()) return false;
  if (ob_global_reference == nullptr || rtRoutineSearch == nullptr || rtRoutineExec == nullptr ||
      rtReturnValGet == nullptr) {
    return false;
  }
  std::uint32_t status = 0;
  PbGroupHandle group = ob_global_reference(Session, name, &status);
  if ((status & 0xFFFFu) == 0xFFFFu) group = ob_global_reference(Session, "systemfunctions", &status);

  PbRoutine routine = nullptr;
  if (rtRoutineSearch(Session, group, nullptr, 1, 1, name, ArgumentValues, ArgumentValueCount, 0, &routine) == 0) {
    return false;
  }
  if (rtRoutineExec(Session, group, nullptr, 1, 1, ArgumentValues, ArgumentValueCount, routine, 0, 1) != 0)
    return false;
  const PbValue* result = rtReturnValGet(Session);
  if (result == nullptr) return false;
  std::memcpy(&out, result, sizeof out);
  return true;
}

bool CPbInvoker::CallObjectFunction(PbObjectInstance instance, PbValue& out, const char* name) {
  if (instance == nullptr) return false;
  if (!HasArgumentsFor()) return false;
  if (ob_get_obinst_class_hndl == nullptr || rtRoutineSearch == nullptr || ob_invoke_static == nullptr) return false;

  const PbClassHandle cls = ob_get_obinst_class_hndl(Session, instance);
  PbRoutine routine = nullptr;
  PbStatus found = rtRoutineSearch(Session, cls, instance, 0, 1, name, ArgumentValues, ArgumentValueCount, 0, &routine);
  // Some objects answer the dynamic attribute calls only under the names
  // without the leading underscores.
  if (found == 0 && (std::strcmp(name, "__get_attribute") == 0 || std::strcmp(name, "__get_attribute_item") == 0)) {
    found = rtRoutineSearch(Session, cls, instance, 0, 1, name + 2, ArgumentValues, ArgumentValueCount, 0, &routine);
  }
  if (found == 0) return false;

  const PbStatus status =
      ob_invoke_static(instance, 0, routine, static_cast<short>(ArgumentValueCount), ArgumentValues, &out);
  return status >= 0 || ReadContextWord(Session, kPbContextIgnoreFailure) != 0;
}

bool PbStringValue(PbObThis session, const char* text, PbValue& value) {
  if (ob_dup_string == nullptr) return false;
  char* copy = ob_dup_string(session, text);
  if (copy == nullptr || !PbWordFits(copy)) return false;
  value = PbValue{PbWordFromAddress(copy), kPbInfoString, kPbKindString};
  return true;
}

PbValue PbFlagValue(bool flag) { return PbValue{flag ? 1u : 0u, kPbInfoInteger, kPbKindBoolean}; }

PbValue PbLongValue(std::int32_t value) { return PbValue{static_cast<std::uint32_t>(value), kPbInfoLong, kPbKindLong}; }

PbObjectInstance PbInstanceOf(const PbValue& value) { return AddressFromPbWord<PbObjectInstanceData>(value.Value); }
