// Names of objects that their source leaves unnamed.
//
// Exports often write titles, labels, lines and computed fields without
// name=. The runtime names each such object "obj_<n>", numbering per
// DataWindow from 1 in object order, so that DataWindow.Objects lists it and
// Describe and Modify reach it. A number whose name a named object or a
// table column already has is skipped. Once given, a name stays for the life
// of the model: later changes and new objects never renumber, they take the
// next numbers. Generated names are no part of the syntax: the writer leaves
// them out, and a written syntax read again gives the same names.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_OBJECT_NAMES_H_
#define VELMORA_PBRT_DWSYNTAX_DW_OBJECT_NAMES_H_

#include "dwsyntax/dw_model.h"

namespace pbrt::dwsyntax {

// Gives every unnamed object of `model` a generated name, keeping the ones it
// has unless a real name took them since.
void NameUnnamedDwObjects(CDwModel& model);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_OBJECT_NAMES_H_
