// One DataWindow object placed in a band (a column, computed field, text,
// bitmap, graph or nested report) or a "tempobj" placeholder: its box in
// PowerBuilder units, the rows and grid columns it covers, and what the
// later passes need of its look.
//
// The object reader makes the record, sets its box and lets it read its
// attributes; a "report" object opens its nested layout there (and becomes
// a placeholder when it cannot). Once per data row the band refreshes its
// geometry; its grid columns stay those the placement gave it.
#ifndef VELMORA_LAYOUT_BAND_OBJECT_H_
#define VELMORA_LAYOUT_BAND_OBJECT_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/libxl.h"
#include "layout/kit_look_styles.h"
#include "layout/object_geometry.h"

class CBand;
class CBandLine;
class CConverterContext;
class CDwLayout;

// Its ObjectGeometry is the current box: X is in the frame of the sheet's
// column grid, Y relative to the top of the band.
class CBandObject : public ObjectGeometry {
 public:
  explicit CBandObject(CConverterContext* context) : Context(context) {}
  CBandObject(const CBandObject&) = delete;
  CBandObject& operator=(const CBandObject&) = delete;

  // Stores the box as current and as read box, with the expressions of x, y,
  // width and height. Any expression sets HasGeometryExpressions for good;
  // BoxChanged is cleared.
  void SetBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const std::string& xExpression,
              const std::string& yExpression, const std::string& widthExpression, const std::string& heightExpression);

  // Reads type, name and every attribute the later passes need through the
  // layout's Describe (built from the name as given). Nothing without a
  // layout or band.
  void ReadAttributes(CDwLayout* layout, CBand* band, const std::string& type, const std::string& name);

  // Re-evaluates position, size, measured height and visibility for a data
  // row; true when the band's rows must be rebuilt.
  bool RefreshForRow(std::int32_t row);

  // "char" for every char(n) type, "!" and "?" as the empty type; sets
  // PreviousValue to the empty value of the type.
  void SetColumnType(const std::string& columnType);

  // A column or computed field of a band that repeats is not measured when
  // it is read, so its text counts as filling its box. This measures the
  // widest value it shows in any row instead (once), so that a neighbour its
  // box covers only with empty space keeps its own cells. A value as wide as
  // the box, a display value or a check box leaves the box as it is.
  void MeasureWidestValue();

  // Where the object's text starts, ends and ends downwards inside its box.
  std::int32_t GetTextLeft() const;
  std::int32_t GetTextRight() const;
  std::int32_t GetTextBottom() const;

  // The sheet row after the object's last row in its latest instance, or
  // after the last row of what slides up under it, whichever is larger.
  std::int32_t GetLastWrittenRow() const;

  std::int32_t RowInDetail = 1;
  std::int32_t FirstRow = 1;
  std::int32_t LastRow = 1;
  std::int32_t FirstColumn = 0;
  std::int32_t LastColumn = 0;
  std::int32_t ColumnId = 0;
  bool ColumnNameDiffers = false;
  std::int32_t OrigX1 = 0;
  std::int32_t OrigY1 = 0;
  std::int32_t OrigX2 = 0;
  std::int32_t OrigY2 = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t TextWidth = 0;
  std::int32_t TextHeight = 0;
  bool WidestValueMeasured = false;
  bool OverlapsNeighbour = false;
  bool HasGeometryExpressions = false;
  bool BoxChanged = false;
  std::string Name;  // trimmed, lower case
  std::string Type;  // trimmed, lower case
  std::string ColumnType;
  std::string EditStyle;
  std::string Text;
  std::string TextExpression;
  bool IsLayerObject = false;
  bool SkipBorder = false;
  bool Sparse = false;
  bool VisibleInRow = true;
  bool FormatCached = false;
  std::string VisibleExpression;
  bool DisplayValue = false;
  bool Password = false;
  CDwLayout* Layout = nullptr;
  CDwLayout* NestedLayout = nullptr;  // deleted by the parent layout
  CBand* Band = nullptr;
  bool SlideUp = false;
  bool AutoSize = false;
  std::string PreviousValue;
  LOGFONTA Font = {};
  std::int32_t CharWidth = 0;
  std::int32_t CharHeight = 0;
  bool IsEmpty = false;
  bool MultiLine = false;
  std::string FontFaceExpression;
  std::string FontHeightExpression;
  std::string FontWeightExpression;
  std::string FontUnderlineExpression;
  std::string FontItalicExpression;
  std::string FontStrikeoutExpression;
  bool IsCheckBox = false;
  bool CheckBoxLeftText = false;
  std::string CheckBoxText;
  std::string CheckBoxOn;
  std::string Format;
  std::string FormatExpression;
  std::int32_t Alignment = kDwAlignLeft;       // EDwAlignment, as the DataWindow gives it
  std::int32_t Border = kDwBorderNone;         // EDwBorder, as the DataWindow gives it
  std::int32_t HAlign = libxl::ALIGNH_LEFT;    // the kit's, from Alignment
  std::int32_t VAlign = libxl::ALIGNV_CENTER;  // the kit's: top or center
  std::int32_t TextColor = 0;
  std::int32_t BackColor = 0;
  std::string TextColorExpression;
  std::string BackColorExpression;
  bool IsPicture = false;
  bool IsGraph = false;
  bool IsGrabbedPaint = false;
  std::string BitmapFile;
  std::string PictureExpression;
  std::int32_t PictureOffsetX = 0;
  std::int32_t PictureOffsetY = 0;
  bool EmptyBox = false;
  CBandLine* LeftLine = nullptr;  // borrowed, as are the three below
  CBandLine* RightLine = nullptr;
  CBandLine* TopLine = nullptr;
  CBandLine* BottomLine = nullptr;
  std::vector<CBandObject*> SlideUpObjects;  // borrowed: the objects that slide up under it
  std::vector<CBandObject*> SlideUpAnchors;  // borrowed: the objects it slides up under
  std::int32_t LastWrittenRow = 0;
  CBandObject* PreviousSparseObject = nullptr;  // borrowed
  std::int32_t SparseShownRow = 0;
  libxl::IFormatT<char>* CachedFormat = nullptr;  // owned by the book
  CConverterContext* Context;

 private:
  // Stages of ReadAttributes, in their order; name is the object's name as
  // the DataWindow lists it.
  // A number property (its expression, when wanted, into *expression).
  std::int32_t ReadNumberProperty(const std::string& name, const char* attribute, std::string* expression) const;
  // Column type, edit style, code table and password of a column or field.
  void ReadEditStyle(const std::string& name);
  // Size in PowerBuilder units, the font and the check box's texts.
  void ReadSizeAndFont(const std::string& name);
  // The number format, from the display format or the edit mask.
  void ReadFormat(const std::string& name);
  void ReadAlignmentAndColours(const std::string& name);
  // Whether the object shows a picture, a graph or a grabbed painting; the
  // grid counts them.
  void ReadPictureKind(const std::string& name);
  // The text's extent in its font, and the band grown to an AutoSize text.
  void MeasureContent(const std::string& name);
};

#endif  // VELMORA_LAYOUT_BAND_OBJECT_H_
