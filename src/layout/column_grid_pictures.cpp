// The pictures that float over a sheet: what the band instances record in
// the grid, and how they are produced and handed to the kit once the
// sheet's cells are written.
#include <memory>
#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/unit_conversion.h"
#include "layout/column_grid.h"
#include "layout/conversion_view.h"
#include "layout/dw_layout.h"
#include "layout/nested_graph_image.h"
#include "layout/object_bitmap.h"
#include "layout/object_capture.h"
#include "layout/picture_placement.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// A placement of an object of layout, its position converted to pixels and
// its size taken from the object, or from a graph-style nested report's area.
std::unique_ptr<CPicturePlacement> NewPlacement(std::int32_t row, std::int32_t column, CDwLayout* layout,
                                                const std::string& objectName, std::int32_t offsetX,
                                                std::int32_t offsetY, std::int32_t width, std::int32_t height) {
  std::unique_ptr<CPicturePlacement> placement(new CPicturePlacement());
  placement->Row = row;
  placement->Column = column;
  placement->Layout = layout;
  placement->Name = objectName;
  placement->OffsetX = ConvertPbUnits(offsetX, EPbUnitsMode::UnitsToPixelsX);
  placement->OffsetY = ConvertPbUnits(offsetY, EPbUnitsMode::UnitsToPixelsY);
  placement->Width = ConvertPbUnits(width, EPbUnitsMode::UnitsToPixelsX);
  placement->Height = ConvertPbUnits(height, EPbUnitsMode::UnitsToPixelsY);
  if (layout != nullptr && layout->Processing == kDwGraph && layout->IsNested) {
    const std::int32_t areaWidth = layout->RegionRight - layout->RegionLeft;
    const std::int32_t areaHeight = layout->RegionBottom - layout->RegionTop;
    if (areaWidth > 0) placement->Width = ConvertPbUnits(areaWidth, EPbUnitsMode::UnitsToPixelsX);
    if (areaHeight > 0) placement->Height = ConvertPbUnits(areaHeight, EPbUnitsMode::UnitsToPixelsY);
  }
  return placement;
}

// The BMP image of a recorded graph; empty when there is none to place.
std::string GraphImage(CConverterContext& context, CPicturePlacement& graph) {
  if (graph.DataCopy == nullptr) {
    return graph.Layout != nullptr ? GetObjectBitmapAsBmp(graph.Layout->Handle, graph.Name) : std::string();
  }
  if (DsDescribe(graph.DataCopy, "DataWindow.Processing") != "3")
    return GetObjectBitmapAsBmp(graph.DataCopy, graph.Name);
  // A nested report that is a graph DataWindow is drawn on a window of its own.
  std::int32_t width = 0, height = 0;
  if (graph.Layout == nullptr || !FitNestedGraph(graph, *graph.Layout, width, height)) return std::string();
  return RenderNestedGraph(context.Session, graph.DataCopy, graph.Name, width, height);
}

}  // namespace

CColumnGrid::~CColumnGrid() {
  for (CPictureFile* picture : PictureFiles) delete picture;
  for (CPicturePlacement* graph : Graphs) CPicturePlacement::Delete(graph);
  for (CPicturePlacement* image : Images) CPicturePlacement::Delete(image);
}

void CColumnGrid::AddGraphPlacement(std::int32_t row, std::int32_t column, CDwLayout* layout,
                                    const std::string& objectName, std::int32_t offsetX, std::int32_t offsetY,
                                    std::int32_t width, std::int32_t height) {
  std::unique_ptr<CPicturePlacement> graph =
      NewPlacement(row, column, layout, objectName, offsetX, offsetY, width, height);
  if (layout != nullptr && layout->IsNested) {
    // The nested report's own DataWindow is shared by every instance of the
    // report; the graph is taken later from a copy that keeps this
    // instance's rows.
    graph->DataCopy = Context->CreateDataStore(layout->Describe("DataWindow.Syntax"));
    if (graph->DataCopy != nullptr) DsImportText(graph->DataCopy, layout->Describe("DataWindow.Data"));
  }
  Graphs.push_back(graph.get());
  graph.release();
}

void CColumnGrid::AddImagePlacement(const std::string& bandName, std::int32_t dataRow, std::int32_t row,
                                    std::int32_t column, CDwLayout* layout, const std::string& objectName,
                                    std::int32_t offsetX, std::int32_t offsetY, std::int32_t width,
                                    std::int32_t height) {
  std::unique_ptr<CPicturePlacement> image =
      NewPlacement(row, column, layout, objectName, offsetX, offsetY, width, height);
  image->DataRow = dataRow;
  image->BandName = bandName;
  Images.push_back(image.get());
  image.release();
}

int CColumnGrid::WritePictures(libxl::IBookT<char>* book, libxl::ISheetT<char>* sheet, CConversionView* progress) {
  if (PictureFiles.empty() && Graphs.empty() && Images.empty()) return 1;
  if (progress == nullptr || book == nullptr || sheet == nullptr) return -1;
  const std::int32_t startColumn = progress->StartColumnOffset();

  auto place = [&](std::int32_t row, std::int32_t column, int pictureId, std::int32_t width, std::int32_t height,
                   std::int32_t offsetX, std::int32_t offsetY) {
    sheet->PlacePicture(row - 1, column + startColumn, pictureId, width, height, offsetX, offsetY,
                        libxl::POSITION_MOVE_AND_SIZE);
    progress->Step(3);
  };

  for (CPictureFile* picture : PictureFiles) {
    // A file the kit cannot read gives -1, which places nothing.
    const int id = book->LoadPictureFile(picture->Path.c_str());
    place(picture->Row, picture->Column, id, picture->Width, picture->Height, picture->OffsetX, picture->OffsetY);
  }
  for (CPicturePlacement* graph : Graphs) {
    const std::string image = GraphImage(*Context, *graph);
    if (image.empty()) continue;
    const int id = book->LoadPictureData(image.data(), static_cast<unsigned>(image.size()));
    place(graph->Row, graph->Column, id, graph->Width, graph->Height, graph->OffsetX, graph->OffsetY);
  }
  for (CPicturePlacement* drawn : Images) {
    if (drawn->Layout == nullptr) continue;
    const std::string image = CaptureObjectImage(*drawn->Layout, drawn->DataRow, drawn->BandName, drawn->Name);
    if (image.empty()) continue;
    const int id = book->LoadPictureData(image.data(), static_cast<unsigned>(image.size()));
    place(drawn->Row, drawn->Column, id, drawn->Width, drawn->Height, drawn->OffsetX, drawn->OffsetY);
  }
  return 1;
}
