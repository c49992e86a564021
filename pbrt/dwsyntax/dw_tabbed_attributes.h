// Object and band attributes whose tabs belong to their text.
//
// Most properties of a DataWindow's objects and bands take a DataWindow
// expression after a tab, behind their default (`color="0~tif(x > 1, 255,
// 0)"`): the parser judges that expression and Describe quotes the whole
// value. The attributes of one table hold tabs that separate no default from
// an expression: the parser judges nothing in them, Describe answers them as
// written, and the writer writes them back as any text (`~t`, `~r~n`).
#ifndef VELMORA_PBRT_DWSYNTAX_DW_TABBED_ATTRIBUTES_H_
#define VELMORA_PBRT_DWSYNTAX_DW_TABBED_ATTRIBUTES_H_

#include <string_view>

namespace pbrt::dwsyntax {

// True for an attribute (any letter case) whose tabs are its text's own.
bool HoldsNoExpression(std::string_view attribute);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_TABBED_ATTRIBUTES_H_
