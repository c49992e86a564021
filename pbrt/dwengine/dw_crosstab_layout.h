// The objects of a crosstab in its static form.
//
// The painter draws one template column for each value expression: the
// detail objects (columns or computed fields) that read a source column which
// the expansion drops, taken left to right, are the templates of values 1, 2,
// ...; a value without one gets a plain column after the last. The block from
// the left edge of the first template to the right edge of the last repeats
// once per distinct column key:
//   - a template becomes one column per key, named <template>_<k> (k from 1);
//   - an object inside the block (a label, a summary total) is repeated per
//     key, named <name>_<k>, or <template>_<k>_t for a label <template>_t;
//     "@<column key>" in its text becomes that key's value, and the
//     templates' names in its expression become the key's columns;
//   - an object right of the block moves right, an object across it widens,
//     by the width the repeated blocks add; lines move each end so;
//   - a column object of a dropped source column goes; the others keep their
//     columns under the new numbers.
// Geometry whose value holds an expression is left as written.
#ifndef VELMORA_PBRT_DWENGINE_DW_CROSSTAB_LAYOUT_H_
#define VELMORA_PBRT_DWENGINE_DW_CROSSTAB_LAYOUT_H_

#include <string>
#include <vector>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

struct CDwCrosstabLayout {
  // In.
  std::vector<std::string> ColumnKeys;             // the names of the column keys, for "@name"
  std::vector<std::vector<std::string>> KeyTexts;  // per expanded key, the text of each column key's value
  int ValueCount = 0;
  std::vector<int> ColumnIds;  // per source table column: its new number, 0 when dropped
  int FirstCellId = 0;         // the number of the cell column of key 1, value 1
  // Out: the name of the cell column of key k (from 0) and value n (from 0)
  // at k * ValueCount + n; also the name its column object has.
  std::vector<std::string> CellNames;

  int CellId(size_t key, size_t value) const {
    return FirstCellId + static_cast<int>(key) * ValueCount + static_cast<int>(value);
  }
};

// Replaces model.Objects by their static form. Reads the source's table and
// objects; the caller rebuilds the table afterwards.
void LayOutCrosstab(dwsyntax::CDwModel& model, CDwCrosstabLayout& layout);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CROSSTAB_LAYOUT_H_
