// Drawing a graph with GDI: title, legend, axes with their labels, category
// labels, value labels and the data in the form the graph type asks for
// (columns, bars, lines, areas, points, pies; stacked forms pile the series
// up, 3D forms add depth). Series (for pies: categories) take the colours of
// DwGraphSeriesColor in turn. The look only needs to be recognisable; it is
// not PowerBuilder's own drawing.
#ifndef VELMORA_PBRT_DWENGINE_DW_GRAPH_PAINTER_H_
#define VELMORA_PBRT_DWENGINE_DW_GRAPH_PAINTER_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "dwengine/dw_graph.h"

namespace pbrt::dwengine {

// The fill colour of series (or pie slice) `index`, from 0; repeats after
// kDwGraphColorCount.
constexpr int kDwGraphColorCount = 8;
COLORREF DwGraphSeriesColor(int index);

// Paints the graph into `box` of dc. Leaves dc's selections as they were.
void PaintDwGraph(HDC dc, const RECT& box, const CDwGraph& graph);

// A bitmap of graph.Width x graph.Height pixels with the graph painted on
// it; null when either is 0 or the bitmap cannot be made. The caller owns
// it (DeleteObject).
HBITMAP MakeDwGraphBitmap(const CDwGraph& graph);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_GRAPH_PAINTER_H_
