// What a DataWindow's window shows, painted with GDI from its first row on:
// the header, then for every row the group headers it opens, the detail and
// the group trailers it closes, then the summary; the footer at the bottom
// of the window. Each
// band is filled with its colour and shows its texts, columns (display
// values, numbers in their format), computed fields, lines, rectangles,
// ellipses and graphs at their places; graphs of the background layer
// first, of the foreground layer last. Objects whose visible= starts with 0
// are left out; expressions of looks are not evaluated (their default
// counts). Pictures, nested reports and buttons are not drawn.
//
// A group header shows its group's first row, a trailer its last; a graph
// of a group band covers the rows of its group (see dw_graph.h).
#ifndef VELMORA_PBRT_DWENGINE_DW_WINDOW_PAINTER_H_
#define VELMORA_PBRT_DWENGINE_DW_WINDOW_PAINTER_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// Paints dw into dc, its window's client area being `client` (pixels; when
// it is empty, dc's clip box). Leaves dc as it was.
void PaintDwWindow(HDC dc, const CDwDataWindow& dw, const RECT& client);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_WINDOW_PAINTER_H_
