// The picture of a nested report that is itself a graph DataWindow. Such a
// report has no control of its own to take the graph's bitmap from, so one
// is made for it: a DataWindow control opened on a hidden PowerBuilder
// window, given the report's syntax and data and sized to its area, then
// closed again with its window.
#ifndef VELMORA_LAYOUT_NESTED_GRAPH_IMAGE_H_
#define VELMORA_LAYOUT_NESTED_GRAPH_IMAGE_H_

#include <windows.h>

#include <cstdint>
#include <string>

#include "abi/pb_handles.h"

class CDwLayout;
struct CPicturePlacement;

// The size the graph is drawn at: the nested report's area in its parent
// (PowerBuilder units) where it has one, else the placement's own size.
// False when either is below 1 (nothing to draw). Otherwise the placement
// starts at its cell's left edge and is 20 pixels wider, for the frame the
// control draws around the graph.
bool FitNestedGraph(CPicturePlacement& placement, const CDwLayout& report, std::int32_t& width, std::int32_t& height);

// Draws the graph of dataCopy (a working copy of the report) in a hidden
// window at width x height and returns the named graph object's bitmap as a
// BMP image. Empty when a step fails; whatever was opened is closed again
// in every case.
std::string RenderNestedGraph(PbObThis session, HWND dataCopy, const std::string& objectName, std::int32_t width,
                              std::int32_t height);

#endif  // VELMORA_LAYOUT_NESTED_GRAPH_IMAGE_H_
