// The graph objects of a DataWindow as data: what a `graph(...)` object of
// the source says (type, title, axis labels, legend, value format, colours)
// and the values its category, series and values expressions give over the
// rows it covers.
//
// Rows: a graph whose range= names a group level n covers the rows of the
// level-n group that holds `row`; range=0 (all rows) and range=-1 (the
// page: the engine has no pages) cover every row.
//
// Values: "f(x for graph)" with f one of sum, count, avg, min, max, first,
// last is reduced over the rows of each category and series; any other
// values expression gives each category and series the value at the last of
// its rows. Categories and series keep the order of their first row; a null
// category or series is shown as an empty text, a null value is left out.
#ifndef VELMORA_PBRT_DWENGINE_DW_GRAPH_H_
#define VELMORA_PBRT_DWENGINE_DW_GRAPH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "dwengine/dw_data_window.h"
#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

// graphtype= as the painter numbers it.
enum EDwGraphType : int {
  kGraphArea = 1,
  kGraphBar = 2,
  kGraphBar3D = 3,
  kGraphBar3DObj = 4,
  kGraphBarStacked = 5,
  kGraphBarStacked3DObj = 6,
  kGraphColumn = 7,
  kGraphColumn3D = 8,
  kGraphColumn3DObj = 9,
  kGraphColumnStacked = 10,
  kGraphColumnStacked3DObj = 11,
  kGraphLine = 12,
  kGraphPie = 13,
  kGraphScatter = 14,
  kGraphArea3D = 15,
  kGraphLine3D = 16,
  kGraphPie3D = 17,
};

// legend= of a graph.
enum EDwLegendPosition : int {
  kLegendNone = 0,
  kLegendLeft = 1,
  kLegendRight = 2,
  kLegendTop = 3,
  kLegendBottom = 4,
};

struct CDwGraphSeries {
  std::string Name;
  // One entry per category of the graph; HasValue false where no row gave one.
  std::vector<double> Values;
  std::vector<bool> HasValue;
};

struct CDwGraph {
  int Type = kGraphColumn;
  std::string Title;  // line breaks as CR LF
  std::string CategoryLabel;
  std::string ValuesLabel;
  std::string SeriesLabel;
  int Legend = kLegendNone;
  std::string ValueFormat;  // values.dispattr.format; "[general]" or empty for the plain form
  std::string FontFace = "Arial";
  std::uint32_t BackColor = 0xFFFFFF;  // RGB as COLORREF
  std::uint32_t TextColor = 0;
  std::uint32_t TitleColor = 0;
  int Border = 0;  // border= of the object
  std::vector<std::string> Categories;
  std::vector<double> CategoryNumbers;  // scatter: each category as a number (0 when it is none)
  std::vector<CDwGraphSeries> Series;
  // The value axis as the source fixes it when values.autoscale=0.
  bool AutoScale = true;
  double MinimumValue = 0;
  double MaximumValue = 0;
  // The object's size in pixels.
  int Width = 0;
  int Height = 0;

  bool IsBar() const;      // categories down, values across
  bool IsStacked() const;  // series piled up per category
  bool Is3D() const;
  bool IsPie() const { return Type == kGraphPie || Type == kGraphPie3D; }
};

// True for an object of type "graph".
bool IsDwGraphObject(const dwsyntax::CDwObject& object);

// The graph `object` of dw, its rows chosen for `row` (see above). False
// when the object is not a graph.
bool ReadDwGraph(const CDwDataWindow& dw, const dwsyntax::CDwObject& object, long row, CDwGraph& out);

// A PowerBuilder colour value as RGB: the window background and transparent
// as white, the window text as black, 134217728 + n as system colour n.
std::uint32_t ResolveDwColor(long color);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_GRAPH_H_
