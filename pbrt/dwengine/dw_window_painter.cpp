#include "dwengine/dw_window_painter.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dwengine/dw_display_value.h"
#include "dwengine/dw_eval_state.h"
#include "dwengine/dw_expressions.h"
#include "dwengine/dw_graph.h"
#include "dwengine/dw_graph_painter.h"
#include "dwengine/dw_units.h"
#include "dwsyntax/dw_text.h"
#include "format/number_format.h"

namespace pbrt::dwengine {
namespace {

// Bands end here at the latest when the window gives no height: a report of
// many rows is not walked to its end for nothing.
constexpr int kMaxPaintedHeight = 32767;

// The leading decimal integer of an attribute ("1~tif(...)" gives 1).
long AttributeNumber(std::string_view text, long fallback) {
  std::string copy(text);
  char* end = nullptr;
  long value = std::strtol(copy.c_str(), &end, 10);
  return end == copy.c_str() ? fallback : value;
}

bool IsTransparent(long color) { return color == 536870912; }

class CWindowPainter {
 public:
  CWindowPainter(HDC dc, const CDwDataWindow& dw, const RECT& client)
      : Dc(dc), Dw(dw), Model(dw.Model()), Client(client) {
    Units = static_cast<int>(AttributeNumber(Model.DataWindow.Text("units"), 0));
    Width = client.right > client.left ? client.right - client.left : kMaxPaintedHeight;
    Bottom = client.bottom > client.top ? client.bottom : kMaxPaintedHeight;
  }

  void Paint() {
    SetBkMode(Dc, TRANSPARENT);
    long color = AttributeNumber(Model.DataWindow.Text("color"), 1073741824);
    RECT all = {Client.left, Client.top, Client.left + Width, Bottom};
    Fill(all, IsTransparent(color) ? 1073741824 : color);
    PaintLayer("background");
    int y = Client.top;
    y = PaintBand("header", y, Dw.RowCount() > 0 ? 1 : 0);
    int levels = static_cast<int>(Model.Groups.size());
    for (long row = 1; row <= Dw.RowCount() && y < Bottom; ++row) {
      for (int level = 1; level <= levels; ++level) {
        long first = 0, last = 0;
        if (Dw.EvalState().GroupRows(Dw, level, row, first, last) && first == row) {
          y = PaintBand("header." + std::to_string(level), y, row);
        }
      }
      y = PaintBand("detail", y, row);
      for (int level = levels; level >= 1; --level) {
        long first = 0, last = 0;
        if (Dw.EvalState().GroupRows(Dw, level, row, first, last) && last == row) {
          y = PaintBand("trailer." + std::to_string(level), y, row);
        }
      }
    }
    if (y < Bottom) y = PaintBand("summary", y, Dw.RowCount());
    int footer = BandHeight("footer");
    int footerTop = Client.bottom > Client.top ? Client.bottom - footer : y;
    PaintBand("footer", footerTop, Dw.RowCount());
    PaintLayer("foreground");
  }

 private:
  int X(long units) const { return DwUnitsToPixels(units, Units, true); }
  int Y(long units) const { return DwUnitsToPixels(units, Units, false); }

  // A band's attribute: height or color. Group bands ("header.N",
  // "trailer.N") have theirs in group(level=N header.height=...) unless the
  // source gives the band on its own.
  std::string_view BandAttribute(const std::string& name, const char* attribute) const {
    int band = Model.FindBand(name);
    if (band >= 0) return Model.Bands[static_cast<size_t>(band)].Attributes.Text(attribute);
    size_t dot = name.find('.');
    if (dot == std::string::npos) return {};
    long level = AttributeNumber(std::string_view(name).substr(dot + 1), 0);
    for (const dwsyntax::CDwGroup& group : Model.Groups) {
      if (group.Level == level) return group.Attributes.Text(name.substr(0, dot) + "." + attribute);
    }
    return {};
  }

  int BandHeight(const std::string& name) const { return Y(AttributeNumber(BandAttribute(name, "height"), 0)); }

  void Fill(const RECT& box, long color) {
    HBRUSH brush = CreateSolidBrush(ResolveDwColor(color));
    FillRect(Dc, &box, brush);
    DeleteObject(brush);
  }

  // Paints one instance of the band from y at row; answers the y after it.
  int PaintBand(const std::string& name, int y, long row) {
    int height = BandHeight(name);
    long color = AttributeNumber(BandAttribute(name, "color"), 536870912);
    if (!IsTransparent(color) && height > 0) Fill(RECT{Client.left, y, Client.left + Width, y + height}, color);
    for (const dwsyntax::CDwObject& object : Model.Objects) {
      if (dwsyntax::EqualsNoCase(object.Band(), name)) PaintObject(object, y, row);
    }
    return y + height;
  }

  void PaintLayer(const std::string& layer) {
    for (const dwsyntax::CDwObject& object : Model.Objects) {
      if (object.Band() == layer) PaintObject(object, Client.top, Dw.RowCount() > 0 ? 1 : 0);
    }
  }

  void PaintObject(const dwsyntax::CDwObject& object, int top, long row) {
    const dwsyntax::CDwAttributes& a = object.Attributes;
    if (AttributeNumber(a.Text("visible"), 1) == 0) return;
    const std::string& type = object.Type;
    if (type == "line") {
      PaintLine(a, top);
      return;
    }
    RECT box = {Client.left + X(AttributeNumber(a.Text("x"), 0)), top + Y(AttributeNumber(a.Text("y"), 0)), 0, 0};
    box.right = box.left + X(AttributeNumber(a.Text("width"), 0));
    box.bottom = box.top + Y(AttributeNumber(a.Text("height"), 0));
    if (type == "graph") {
      CDwGraph graph;
      if (ReadDwGraph(Dw, object, row, graph)) PaintDwGraph(Dc, box, graph);
    } else if (type == "rectangle" || type == "roundrectangle" || type == "ellipse") {
      PaintShape(a, type, box);
    } else if (type == "text") {
      PaintText(a, std::string(a.Text("text")), box);
    } else if (type == "column" || type == "compute") {
      std::string text;
      if (ItemText(object, row, text)) PaintText(a, text, box);
    }
  }

  // A column's or computed field's text at row, numbers in the object's format.
  bool ItemText(const dwsyntax::CDwObject& object, long row, std::string& text) const {
    if (row < 1) return false;
    std::string_view format = object.Attributes.Text("format");
    bool plain = format.empty() || format == "[general]" || format == "[General]";
    if (object.Type == "compute") {
      expr::CDwValue value;
      if (!EvaluateDwCompute(Dw, object, row, value)) return false;
      text = value.Kind() == expr::EDwValueKind::Number && !plain ? format::FormatNumber(value.AsNumber(), format)
                                                                  : DwValueText(value);
      return true;
    }
    int column = Dw.FindColumn(object.Name());
    if (column < 1) column = static_cast<int>(AttributeNumber(object.Attributes.Text("id"), 0));
    if (!LookUpDwDisplay(Dw, column, row, text)) return false;
    expr::CDwValue value;
    if (!plain && Dw.GetItem(row, column, value) && value.Kind() == expr::EDwValueKind::Number) {
      text = format::FormatNumber(value.AsNumber(), format);
    }
    return true;
  }

  void PaintText(const dwsyntax::CDwAttributes& a, const std::string& text, RECT box) {
    if (AttributeNumber(a.Text("background.mode"), 1) == 0) {
      Fill(box, AttributeNumber(a.Text("background.color"), 1073741824));
    }
    long points = AttributeNumber(a.Text("font.height"), -10);
    int pixels = points < 0 ? static_cast<int>((-points * 96 + 36) / 72) : Y(points);
    HFONT font =
        CreateFontA(-std::max(1, pixels), 0, 0, 0, static_cast<int>(AttributeNumber(a.Text("font.weight"), 400)),
                    AttributeNumber(a.Text("font.italic"), 0) != 0, AttributeNumber(a.Text("font.underline"), 0) != 0,
                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, std::string(a.Text("font.face", "Arial")).c_str());
    HGDIOBJ previous = SelectObject(Dc, font);
    SetTextColor(Dc, ResolveDwColor(AttributeNumber(a.Text("color"), 33554432)));
    long alignment = AttributeNumber(a.Text("alignment"), 0);
    UINT format = alignment == 1 ? DT_RIGHT : alignment == 2 ? DT_CENTER : DT_LEFT;
    DrawTextA(Dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(Dc, previous);
    DeleteObject(font);
  }

  void PaintLine(const dwsyntax::CDwAttributes& a, int top) {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, X(AttributeNumber(a.Text("pen.width"), 1))),
                         ResolveDwColor(AttributeNumber(a.Text("pen.color"), 33554432)));
    HGDIOBJ previous = SelectObject(Dc, pen);
    MoveToEx(Dc, Client.left + X(AttributeNumber(a.Text("x1"), 0)), top + Y(AttributeNumber(a.Text("y1"), 0)), nullptr);
    LineTo(Dc, Client.left + X(AttributeNumber(a.Text("x2"), 0)), top + Y(AttributeNumber(a.Text("y2"), 0)));
    SelectObject(Dc, previous);
    DeleteObject(pen);
  }

  void PaintShape(const dwsyntax::CDwAttributes& a, const std::string& type, const RECT& box) {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, X(AttributeNumber(a.Text("pen.width"), 1))),
                         ResolveDwColor(AttributeNumber(a.Text("pen.color"), 33554432)));
    long fill = AttributeNumber(a.Text("brush.color"), 536870912);
    HBRUSH brush = IsTransparent(fill) ? nullptr : CreateSolidBrush(ResolveDwColor(fill));
    HGDIOBJ previousPen = SelectObject(Dc, pen);
    HGDIOBJ previousBrush =
        SelectObject(Dc, brush != nullptr ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    if (type == "ellipse") {
      Ellipse(Dc, box.left, box.top, box.right, box.bottom);
    } else if (type == "roundrectangle") {
      RoundRect(Dc, box.left, box.top, box.right, box.bottom, 12, 12);
    } else {
      Rectangle(Dc, box.left, box.top, box.right, box.bottom);
    }
    SelectObject(Dc, previousBrush);
    SelectObject(Dc, previousPen);
    if (brush != nullptr) DeleteObject(brush);
    DeleteObject(pen);
  }

  HDC Dc;
  const CDwDataWindow& Dw;
  const dwsyntax::CDwModel& Model;
  RECT Client;
  int Units = 0;
  int Width = 0;
  int Bottom = 0;
};

}  // namespace

void PaintDwWindow(HDC dc, const CDwDataWindow& dw, const RECT& client) {
  int saved = SaveDC(dc);
  RECT area = client;
  if (area.right <= area.left || area.bottom <= area.top) {
    // A window of no size (message-only) paints what the target can show.
    if (GetClipBox(dc, &area) == ERROR) area = RECT{0, 0, 0, 0};
  }
  CWindowPainter(dc, dw, area).Paint();
  RestoreDC(dc, saved);
}

}  // namespace pbrt::dwengine
