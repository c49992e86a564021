// What the expression engine needs from the rows it evaluates against. The
// DataWindow engine implements it over its stores; tests over plain tables.
#ifndef VELMORA_PBRT_EXPR_DW_ROW_SOURCE_H_
#define VELMORA_PBRT_EXPR_DW_ROW_SOURCE_H_

#include <string_view>

#include "expr/dw_value.h"

namespace pbrt::expr {

class IDwRowSource {
 public:
  virtual ~IDwRowSource() = default;

  virtual long RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  // The 1-based number of the column of that name, matched regardless of
  // letter case; 0 when there is none.
  virtual int FindColumn(std::string_view name) const = 0;
  // The item at 1-based row and column, of its column's kind or null. False
  // when the item cannot be read (the expression then cannot be evaluated).
  virtual bool GetItem(long row, int column, CDwValue& out) const = 0;

  // Optional, for searches by a key column ("xlFont=3221225472 and ..."):
  // the first row from `from` toward `to` (either direction, both included)
  // whose item in column is not a number unequal to value, i.e. an equal
  // number, a null or an item of another kind; 0 when there is none. A source
  // that keeps its numbers in arrays answers this with one tight loop. False
  // when the source does not offer it: the search then reads every row.
  virtual bool SkipUnequalNumbers(int /*column*/, double /*value*/, long /*from*/, long /*to*/, long& /*row*/) const {
    return false;
  }
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_ROW_SOURCE_H_
