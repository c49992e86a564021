// Modify: assignments of properties, `<target>.<property>=<value>`, several
// separated by blanks. The value is bare, or quoted with " or ' (with the
// tilde escapes ~" ~' ~~ ~t ~r ~n). Targets: DataWindow (its datawindow(...)
// attributes), DataWindow.<band>, DataWindow.Table, or a named object.
// DataWindow.NoUserPrompt and DataWindow.Crosstab.StaticMode are flags of
// the running DataWindow, not part of its syntax; switching StaticMode on
// expands a crosstab (dw_crosstab.h), and assignments after it in the same
// text see the expanded objects.
#ifndef VELMORA_PBRT_DWENGINE_DW_MODIFY_H_
#define VELMORA_PBRT_DWENGINE_DW_MODIFY_H_

#include <string>
#include <string_view>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// All or nothing: on a malformed text or an unknown band or object nothing
// changes and `error` says why.
bool ModifyDw(CDwDataWindow& dw, std::string_view text, std::string& error);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_MODIFY_H_
