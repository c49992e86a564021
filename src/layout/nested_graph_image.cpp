#include "layout/nested_graph_image.h"

#include "abi/pb_context_words.h"
#include "abi/pb_ref_packet.h"
#include "abi/pb_value.h"
#include "abi/pb_words.h"
#include "context/datastore_items.h"
#include "context/pb_invoker.h"
#include "layout/dw_layout.h"
#include "layout/object_bitmap.h"
#include "layout/picture_placement.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// Calls `function` (a global one without an owner) with a variable of
// className bound by reference and the class name as a string: how
// PowerScript opens a window, or a user object on a window. True when the
// call ran and the variable received an instance.
bool OpenInto(PbObThis session, PbObjectInstance owner, const char* function, const char* className,
              PbValue& variable) {
  variable = PbValue{0, 0, 0};
  CPbInvoker invoker(session, 2);
  if (invoker.Arguments() == nullptr) return false;
  invoker.SetClassRefArg(variable, className);
  invoker.Arguments()[0] = variable;
  bool ran = false;
  if (PbStringValue(session, className, invoker.Arguments()[1])) {
    PbValue result = {0, 0, 0};
    ran = owner == nullptr ? invoker.CallGlobalFunction(function, result)
                           : invoker.CallObjectFunction(owner, result, function);
  }
  if (rtReferenceArgFree != nullptr) rtReferenceArgFree(session);
  return ran && variable.Value != 0;
}

bool Resize(PbObThis session, PbObjectInstance instance, std::int32_t width, std::int32_t height) {
  CPbInvoker invoker(session, 2);
  if (invoker.Arguments() == nullptr) return false;
  invoker.Arguments()[0] = PbLongValue(width);
  invoker.Arguments()[1] = PbLongValue(height);
  PbValue result = {0, 0, 0};
  return invoker.CallObjectFunction(instance, result, "resize");
}

// Calls a function that takes one object (the instance a variable holds),
// on owner or globally without one.
bool CallWithObject(PbObThis session, PbObjectInstance owner, const char* function, const PbValue& object) {
  CPbInvoker invoker(session, 1);
  if (invoker.Arguments() == nullptr) return false;
  invoker.Arguments()[0] = PbValue{object.Value, 0, 0};
  PbValue result = {0, 0, 0};
  return owner == nullptr ? invoker.CallGlobalFunction(function, result)
                          : invoker.CallObjectFunction(owner, result, function);
}

// Sets the window's "x" far to the left, through a field update packet, so
// that it never shows; false when the window has no such field.
bool MoveOutOfSight(PbObThis session, PbObjectInstance window, std::int32_t height) {
  if (ob_named_field_info == nullptr || ob_instance_fldupdate_refpkt == nullptr || ot_assign_ref_int == nullptr) {
    return false;
  }
  const PbFieldInfo* field = ob_named_field_info(session, window, "x");
  if (field == nullptr) return false;
  PbRefPacket* packet = ob_instance_fldupdate_refpkt(session, window, field->FieldId);
  if (packet == nullptr) return true;
  ot_assign_ref_int(session, packet, static_cast<short>(-(2000 + height)));
  // An instance reference the assignment left behind is the assigner's to
  // drop.
  if (PbRefPacketHoldsInstance(*packet) && ob_clear_instance_ref != nullptr) {
    ob_clear_instance_ref(session, AddressFromPbWord<PbObjectInstanceData>(packet->Instance));
  }
  if (pbstg_fee != nullptr) {
    pbstg_fee(AddressFromPbWord<PbStorageHeap>(ReadContextWord(session, kPbContextStorageHeap)), packet);
  }
  return true;
}

}  // namespace

bool FitNestedGraph(CPicturePlacement& placement, const CDwLayout& report, std::int32_t& width, std::int32_t& height) {
  const std::int32_t areaWidth = report.RegionRight - report.RegionLeft;
  const std::int32_t areaHeight = report.RegionBottom - report.RegionTop;
  width = areaWidth > 0 ? areaWidth : placement.Width;
  height = areaHeight > 0 ? areaHeight : placement.Height;
  if (width < 1 || height < 1) return false;
  placement.OffsetX = 0;
  placement.Width += 20;
  return true;
}

std::string RenderNestedGraph(PbObThis session, HWND dataCopy, const std::string& objectName, std::int32_t width,
                              std::int32_t height) {
  const std::string syntax = DsDescribe(dataCopy, "DataWindow.Syntax");
  const std::string data = DsDescribe(dataCopy, "DataWindow.Data");

  PbValue window = {0, 0, 0};
  if (!OpenInto(session, nullptr, "open", "window", window)) return std::string();

  // From here on every path closes what it opened: a window left open
  // would outlive the conversion.
  std::string image;
  bool drawn = true;
  if (MoveOutOfSight(session, PbInstanceOf(window), height)) {
    drawn = Resize(session, PbInstanceOf(window), width, height);
  }
  PbValue control = {0, 0, 0};
  const bool controlOpen = drawn && OpenInto(session, PbInstanceOf(window), "openuserobject", "datawindow", control);
  drawn = controlOpen;
  if (drawn) {
    CPbInvoker create(session, 1);
    drawn = create.Arguments() != nullptr && PbStringValue(session, syntax.c_str(), create.Arguments()[0]);
    PbValue result = {0, 0, 0};
    drawn = drawn && create.CallObjectFunction(PbInstanceOf(control), result, "create");
  }
  if (drawn) {
    HWND handle = FN_DWGetHandle != nullptr ? FN_DWGetHandle(session, PbInstanceOf(control)) : nullptr;
    DsImportText(handle, data);
    drawn = Resize(session, PbInstanceOf(control), width, height);
    if (drawn) image = GetObjectBitmapAsBmp(handle, objectName);
  }
  if (controlOpen && !CallWithObject(session, PbInstanceOf(window), "CloseUserObject", control)) drawn = false;
  if (!CallWithObject(session, nullptr, "close", window)) drawn = false;
  return drawn ? image : std::string();
}
