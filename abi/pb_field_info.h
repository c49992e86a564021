// PbFieldInfo, the head of the runtime's record of an instance field
// (ob_named_field_info).
#ifndef VELMORA_ABI_PB_FIELD_INFO_H_
#define VELMORA_ABI_PB_FIELD_INFO_H_

#include <cstddef>

#include "abi/pb_handles.h"

// A program reads only the leading field id; the rest of the record is the
// runtime's, so never allocate, copy or size one.
struct PbFieldInfo {
  PbFieldId FieldId;
};
static_assert(offsetof(PbFieldInfo, FieldId) == 0, "field id leads the field record");

#endif  // VELMORA_ABI_PB_FIELD_INFO_H_
