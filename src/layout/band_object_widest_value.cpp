// The widest value a column or computed field of a repeating band shows.
#include <string>
#include <unordered_set>

#include "context/converter_context.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"

void CBandObject::MeasureWidestValue() {
  if (WidestValueMeasured) return;
  WidestValueMeasured = true;
  if (Layout == nullptr || Context == nullptr || TextWidth != 0 || (Type != "column" && Type != "compute")) return;
  if (ColumnType.empty() || DisplayValue || IsCheckBox || Password || Layout->IsGridOrCrosstab()) return;
  std::int32_t widest = 0;
  std::unordered_set<std::string> measured;
  for (std::int32_t row = 1; row <= Layout->RowCount; ++row) {
    const std::string display = Layout->GetColumnDisplayText(row, Name, ColumnType, Format);
    if (display.empty() || !measured.insert(display).second) continue;
    int width = 0, height = 0, charWidth = 0, charHeight = 0;
    bool multiLine = MultiLine;
    // The blanks stand for the margins the box keeps beside its text, as
    // when the object's text is measured on reading.
    Context->MeasureText(Font, Width, Height + 20, Alignment, AutoSize, width, height, charWidth, charHeight, multiLine,
                         display + "   ");
    // A value that fills the box: the box is the text.
    if (width >= Width) return;
    if (width > widest) widest = width;
  }
  // Rows that show nothing leave a text of no width: the box claims no
  // neighbour's cells with empty space.
  if (Layout->RowCount > 0) TextWidth = widest > 0 ? widest : 1;
}
