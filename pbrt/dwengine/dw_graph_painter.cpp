#include "dwengine/dw_graph_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "format/number_format.h"

namespace pbrt::dwengine {
namespace {

const COLORREF kPalette[kDwGraphColorCount] = {RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(255, 200, 0),
                                               RGB(160, 0, 160), RGB(0, 170, 170), RGB(255, 120, 0), RGB(120, 80, 40)};
const COLORREF kGridColor = RGB(200, 200, 200);

// A GDI object deleted at the end of its scope.
class CGdiObject {
 public:
  explicit CGdiObject(HGDIOBJ handle) : Handle(handle) {}
  ~CGdiObject() {
    if (Handle != nullptr) DeleteObject(Handle);
  }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  HGDIOBJ Get() const { return Handle; }

 private:
  HGDIOBJ Handle;
};

// An object selected into a DC until the end of its scope.
class CSelection {
 public:
  CSelection(HDC dc, HGDIOBJ object) : Dc(dc), Previous(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~CSelection() {
    if (Previous != nullptr) SelectObject(Dc, Previous);
  }
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;

 private:
  HDC Dc;
  HGDIOBJ Previous;
};

COLORREF Shade(COLORREF color, double factor) {
  auto part = [factor](int value) { return static_cast<BYTE>(std::clamp(static_cast<int>(value * factor), 0, 255)); };
  return RGB(part(GetRValue(color)), part(GetGValue(color)), part(GetBValue(color)));
}

COLORREF Lighter(COLORREF color) {
  auto part = [](int value) { return static_cast<BYTE>(value + (255 - value) / 2); };
  return RGB(part(GetRValue(color)), part(GetGValue(color)), part(GetBValue(color)));
}

void FillBox(HDC dc, const RECT& box, COLORREF color) {
  CGdiObject brush(CreateSolidBrush(color));
  FillRect(dc, &box, static_cast<HBRUSH>(brush.Get()));
}

// A filled polygon with an outline one shade darker.
void FillShape(HDC dc, const POINT* points, int count, COLORREF color) {
  CGdiObject brush(CreateSolidBrush(color));
  CGdiObject pen(CreatePen(PS_SOLID, 1, Shade(color, 0.6)));
  CSelection b(dc, brush.Get());
  CSelection p(dc, pen.Get());
  Polygon(dc, points, count);
}

void FillBar(HDC dc, RECT r, COLORREF color) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  POINT points[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  FillShape(dc, points, 4, color);
}

// A bar with a top and a side face `depth` pixels deep.
void FillBar3D(HDC dc, RECT r, COLORREF color, int depth) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  POINT top[] = {{r.left, r.top}, {r.left + depth, r.top - depth}, {r.right + depth, r.top - depth}, {r.right, r.top}};
  POINT side[] = {
      {r.right, r.top}, {r.right + depth, r.top - depth}, {r.right + depth, r.bottom - depth}, {r.right, r.bottom}};
  FillShape(dc, side, 4, Shade(color, 0.6));
  FillShape(dc, top, 4, Lighter(color));
  FillBar(dc, r, color);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void DrawLabel(HDC dc, const std::string& text, RECT box, UINT format) {
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
}

HFONT MakeFont(const std::string& face, int pixels, int weight, int escapement = 0) {
  return CreateFontA(-pixels, 0, escapement, escapement, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
}

// The value axis: its ends and the step between its labelled ticks.
struct CScale {
  double Low = 0;
  double High = 1;
  double Step = 0.2;
};

CScale MakeScale(double low, double high) {
  CScale scale;
  if (!(high > low)) {
    high = low + (low == 0 ? 1 : std::fabs(low));
  }
  double rough = (high - low) / 5;
  double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double normal = rough / magnitude;
  double step = (normal < 1.5 ? 1 : normal < 3 ? 2 : normal < 7 ? 5 : 10) * magnitude;
  scale.Low = std::floor(low / step) * step;
  scale.High = std::ceil(high / step) * step;
  if (scale.High <= scale.Low) scale.High = scale.Low + step;
  scale.Step = step;
  return scale;
}

std::string FormatValue(const CDwGraph& graph, double value) {
  if (std::fabs(value) < 1e-9) value = 0;
  std::string mask = graph.ValueFormat;
  if (mask.empty() || mask == "[general]" || mask == "[General]") return format::FormatGeneralNumber(value);
  return format::FormatNumber(value, mask);
}

// The painting of one graph; Plot is the area inside the axes.
class CPainter {
 public:
  CPainter(HDC dc, const RECT& box, const CDwGraph& graph) : Dc(dc), Box(box), Graph(graph) {}

  void Paint() {
    FillBox(Dc, Box, Graph.BackColor);
    SetBkMode(Dc, TRANSPARENT);
    RECT area = Box;
    if (Graph.Border != 0) {
      CGdiObject pen(CreatePen(PS_SOLID, 1, Shade(Graph.TextColor, 1)));
      CSelection p(Dc, pen.Get());
      CSelection b(Dc, GetStockObject(NULL_BRUSH));
      Rectangle(Dc, area.left, area.top, area.right, area.bottom);
    }
    InflateRect(&area, -4, -4);
    int base = std::clamp(static_cast<int>(std::min(Box.right - Box.left, Box.bottom - Box.top) / 22), 9, 16);
    CGdiObject titleFont(MakeFont(Graph.FontFace, base + 2, FW_BOLD));
    CGdiObject textFont(MakeFont(Graph.FontFace, base, FW_NORMAL));
    CGdiObject labelFont(MakeFont(Graph.FontFace, base, FW_BOLD));
    CGdiObject sideFont(MakeFont(Graph.FontFace, base, FW_BOLD, 900));
    TextFont = static_cast<HFONT>(textFont.Get());
    LabelFont = static_cast<HFONT>(labelFont.Get());
    SideFont = static_cast<HFONT>(sideFont.Get());
    CSelection font(Dc, TextFont);
    PaintTitle(area, static_cast<HFONT>(titleFont.Get()));
    PaintLegend(area);
    if (area.right - area.left < 8 || area.bottom - area.top < 8) return;
    if (Graph.IsPie()) {
      PaintPies(area);
    } else {
      PaintAxesAndData(area);
    }
  }

 private:
  void PaintTitle(RECT& area, HFONT font) {
    if (Graph.Title.empty()) return;
    CSelection f(Dc, font);
    SetTextColor(Dc, Graph.TitleColor);
    RECT measure = area;
    DrawTextA(Dc, Graph.Title.c_str(), static_cast<int>(Graph.Title.size()), &measure,
              DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    RECT box = {area.left, area.top, area.right, area.top + (measure.bottom - measure.top)};
    DrawLabel(Dc, Graph.Title, box, DT_CENTER | DT_WORDBREAK);
    area.top = box.bottom + 4;
  }

  // The names the legend lists: the categories of a pie, else the series.
  std::vector<std::string> LegendNames() const {
    if (Graph.IsPie()) return Graph.Categories;
    std::vector<std::string> names;
    for (const CDwGraphSeries& series : Graph.Series) names.push_back(series.Name);
    return names;
  }

  void PaintLegend(RECT& area) {
    std::vector<std::string> names = LegendNames();
    if (Graph.Legend == kLegendNone || names.empty()) return;
    SetTextColor(Dc, Graph.TextColor);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(Dc, &metrics);
    int line = metrics.tmHeight + 2;
    int swatch = std::max(6, static_cast<int>(metrics.tmHeight) - 4);
    std::vector<int> widths;
    int widest = 0, total = 0;
    for (const std::string& name : names) {
      int width = swatch + 4 + TextSize(Dc, name).cx;
      widths.push_back(width);
      widest = std::max(widest, width);
      total += width + 12;
    }
    bool vertical = Graph.Legend == kLegendLeft || Graph.Legend == kLegendRight;
    int x = 0, y = 0;
    if (vertical) {
      widest = std::min(widest, static_cast<int>(area.right - area.left) / 3);
      int height = line * static_cast<int>(names.size());
      y = area.top + std::max(0, static_cast<int>(area.bottom - area.top - height) / 2);
      x = Graph.Legend == kLegendLeft ? area.left : area.right - widest;
      if (Graph.Legend == kLegendLeft) {
        area.left += widest + 8;
      } else {
        area.right -= widest + 8;
      }
    } else {
      x = area.left + std::max(0, static_cast<int>(area.right - area.left - total) / 2);
      y = Graph.Legend == kLegendTop ? area.top : area.bottom - line;
      if (Graph.Legend == kLegendTop) {
        area.top += line + 4;
      } else {
        area.bottom -= line + 4;
      }
    }
    for (size_t i = 0; i < names.size(); ++i) {
      int top = y + (line - swatch) / 2;
      FillBar(Dc, RECT{x, top, x + swatch, top + swatch}, DwGraphSeriesColor(static_cast<int>(i)));
      RECT text = {x + swatch + 4, y, x + (vertical ? widest : widths[i]), y + line};
      DrawLabel(Dc, names[i], text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      if (vertical) {
        y += line;
      } else {
        x += widths[i] + 12;
      }
    }
  }

  void PaintPies(const RECT& area) {
    size_t count = std::max<size_t>(1, Graph.Series.size());
    int slot = static_cast<int>(area.right - area.left) / static_cast<int>(count);
    int height = area.bottom - area.top;
    bool deep = Graph.Is3D();
    SetTextColor(Dc, Graph.TextColor);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(Dc, &metrics);
    for (size_t s = 0; s < Graph.Series.size(); ++s) {
      const CDwGraphSeries& series = Graph.Series[s];
      bool named = Graph.Series.size() > 1;
      int nameHeight = named ? metrics.tmHeight + 2 : 0;
      int diameter = std::max(4, std::min(slot - 16, height - nameHeight - 8));
      int left = area.left + static_cast<int>(s) * slot + (slot - diameter) / 2;
      int top = area.top + nameHeight + (height - nameHeight - diameter) / 2;
      int flat = deep ? diameter / 2 : diameter;
      int depth = deep ? std::max(4, diameter / 10) : 0;
      top += (diameter - flat - depth) / 2;
      if (named) {
        RECT label = {area.left + static_cast<int>(s) * slot, top - nameHeight,
                      area.left + static_cast<int>(s + 1) * slot, top};
        DrawLabel(Dc, series.Name, label, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      }
      double total = 0;
      for (size_t c = 0; c < series.Values.size(); ++c) {
        if (series.HasValue[c] && series.Values[c] > 0) total += series.Values[c];
      }
      if (total <= 0) continue;
      RECT ellipse = {left, top, left + diameter, top + flat};
      for (int level = depth; level >= 0; --level) {
        double start = 90;  // degrees, counter-clockwise from three o'clock
        for (size_t c = 0; c < series.Values.size(); ++c) {
          if (!series.HasValue[c] || series.Values[c] <= 0) continue;
          double sweep = 360 * series.Values[c] / total;
          COLORREF color = DwGraphSeriesColor(static_cast<int>(c));
          PaintSlice(ellipse, level, start, sweep, level == 0 ? color : Shade(color, 0.6));
          start += sweep;
        }
      }
    }
  }

  void PaintSlice(const RECT& ellipse, int offset, double start, double sweep, COLORREF color) {
    const double kRadians = 3.14159265358979323846 / 180;
    double cx = (ellipse.left + ellipse.right) / 2.0, cy = (ellipse.top + ellipse.bottom) / 2.0 + offset;
    double rx = (ellipse.right - ellipse.left) / 2.0, ry = (ellipse.bottom - ellipse.top) / 2.0;
    int steps = std::max(2, static_cast<int>(sweep / 3));
    std::vector<POINT> points;
    points.push_back({static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))});
    for (int i = 0; i <= steps; ++i) {
      double angle = (start + sweep * i / steps) * kRadians;
      points.push_back({static_cast<LONG>(std::lround(cx + rx * std::cos(angle))),
                        static_cast<LONG>(std::lround(cy - ry * std::sin(angle)))});
    }
    FillShape(Dc, points.data(), static_cast<int>(points.size()), color);
  }

  // The value range the data needs: 0 included for all but lines and points,
  // series summed per category when stacked.
  void FindRange(double& low, double& high) const {
    bool first = true;
    low = high = 0;
    auto take = [&](double value) {
      if (first) {
        low = high = value;
        first = false;
      }
      low = std::min(low, value);
      high = std::max(high, value);
    };
    for (size_t c = 0; c < Graph.Categories.size(); ++c) {
      double up = 0, down = 0;
      for (const CDwGraphSeries& series : Graph.Series) {
        if (!series.HasValue[c]) continue;
        if (Graph.IsStacked()) {
          (series.Values[c] >= 0 ? up : down) += series.Values[c];
        } else {
          take(series.Values[c]);
        }
      }
      if (Graph.IsStacked()) {
        take(up);
        take(down);
      }
    }
    if (Graph.Type != kGraphLine && Graph.Type != kGraphLine3D && Graph.Type != kGraphScatter) {
      low = std::min(low, 0.0);
      high = std::max(high, 0.0);
    }
  }

  // Pixel along the value axis (down the plot for columns, across for bars).
  int ValuePixel(double value) const {
    double fraction = (value - Scale.Low) / (Scale.High - Scale.Low);
    fraction = std::clamp(fraction, -0.05, 1.05);
    if (Graph.IsBar()) return Plot.left + static_cast<int>(std::lround(fraction * (Plot.right - Plot.left)));
    return Plot.bottom - static_cast<int>(std::lround(fraction * (Plot.bottom - Plot.top)));
  }

  void PaintAxesAndData(RECT area) {
    double low = 0, high = 0;
    FindRange(low, high);
    Scale = MakeScale(low, high);
    if (!Graph.AutoScale && Graph.MaximumValue > Graph.MinimumValue) {
      Scale.Low = Graph.MinimumValue;
      Scale.High = Graph.MaximumValue;
      Scale.Step = (Scale.High - Scale.Low) / 5;
    }
    bool scatter = Graph.Type == kGraphScatter;
    if (scatter) {
      double xLow = 0, xHigh = 0;
      for (size_t c = 0; c < Graph.CategoryNumbers.size(); ++c) {
        xLow = c == 0 ? Graph.CategoryNumbers[c] : std::min(xLow, Graph.CategoryNumbers[c]);
        xHigh = c == 0 ? Graph.CategoryNumbers[c] : std::max(xHigh, Graph.CategoryNumbers[c]);
      }
      XScale = MakeScale(xLow, xHigh);
    }
    TEXTMETRICA metrics = {};
    GetTextMetricsA(Dc, &metrics);
    int line = metrics.tmHeight;
    std::vector<std::string> ticks;
    int tickWidth = 0;
    for (double v = Scale.Low; v <= Scale.High + Scale.Step / 2; v += Scale.Step) {
      ticks.push_back(FormatValue(Graph, v));
      tickWidth = std::max(tickWidth, static_cast<int>(TextSize(Dc, ticks.back()).cx));
    }
    int categoryWidth = 0;
    for (const std::string& category : Graph.Categories) {
      categoryWidth = std::max(categoryWidth, static_cast<int>(TextSize(Dc, category).cx));
    }
    // Room for the axis labels and the tick and category texts.
    Plot = area;
    bool bar = Graph.IsBar();
    const std::string& sideLabel = bar ? Graph.CategoryLabel : Graph.ValuesLabel;
    const std::string& bottomLabel = bar ? Graph.ValuesLabel : Graph.CategoryLabel;
    if (!sideLabel.empty()) Plot.left += line + 4;
    if (!bottomLabel.empty()) Plot.bottom -= line + 4;
    int leftRoom = bar ? std::min(categoryWidth, static_cast<int>(area.right - area.left) / 3) : tickWidth;
    Plot.left += leftRoom + 6;
    Plot.bottom -= line + 4;
    Plot.right -= bar || scatter ? tickWidth / 2 + 2 : 4;
    Plot.top += line / 2;
    int depth = Graph.Is3D()
                    ? std::clamp(static_cast<int>(std::min(Plot.right - Plot.left, Plot.bottom - Plot.top) / 16), 4, 16)
                    : 0;
    Plot.right -= depth;
    Plot.top += depth;
    if (Plot.right - Plot.left < 4 || Plot.bottom - Plot.top < 4) return;

    SetTextColor(Dc, Graph.TextColor);
    PaintGrid(ticks, depth);
    PaintAxisLabels(area, sideLabel, bottomLabel, line);
    if (scatter) {
      PaintScatter();
    } else {
      PaintCategoryLabels(line);
      PaintData(depth);
    }
    // The axes over the data's edges.
    CGdiObject pen(CreatePen(PS_SOLID, 1, Graph.TextColor));
    CSelection p(Dc, pen.Get());
    Line(Dc, Plot.left, Plot.top, Plot.left, Plot.bottom);
    Line(Dc, Plot.left, Plot.bottom, Plot.right, Plot.bottom);
  }

  void PaintGrid(const std::vector<std::string>& ticks, int depth) {
    CGdiObject grid(CreatePen(PS_SOLID, 1, kGridColor));
    CSelection p(Dc, grid.Get());
    if (depth > 0) {  // the back walls of a 3D graph
      Line(Dc, Plot.left, Plot.top, Plot.left + depth, Plot.top - depth);
      Line(Dc, Plot.left, Plot.bottom, Plot.left + depth, Plot.bottom - depth);
      Line(Dc, Plot.right, Plot.bottom, Plot.right + depth, Plot.bottom - depth);
      Line(Dc, Plot.left + depth, Plot.top - depth, Plot.left + depth, Plot.bottom - depth);
      Line(Dc, Plot.left + depth, Plot.bottom - depth, Plot.right + depth, Plot.bottom - depth);
    }
    for (size_t i = 0; i < ticks.size(); ++i) {
      double value = Scale.Low + Scale.Step * static_cast<double>(i);
      int at = ValuePixel(value);
      SIZE size = TextSize(Dc, ticks[i]);
      if (Graph.IsBar()) {
        Line(Dc, at, Plot.bottom, at + depth, Plot.bottom - depth);
        Line(Dc, at + depth, Plot.bottom - depth, at + depth, Plot.top - depth);
        RECT text = {at - size.cx, Plot.bottom + 2, at + size.cx, Plot.bottom + 2 + size.cy};
        DrawLabel(Dc, ticks[i], text, DT_CENTER | DT_SINGLELINE);
      } else {
        Line(Dc, Plot.left, at, Plot.left + depth, at - depth);
        Line(Dc, Plot.left + depth, at - depth, Plot.right + depth, at - depth);
        RECT text = {Box.left, at - size.cy / 2, Plot.left - 4, at + size.cy / 2 + 1};
        DrawLabel(Dc, ticks[i], text, DT_RIGHT | DT_SINGLELINE);
      }
    }
  }

  void PaintAxisLabels(const RECT& area, const std::string& side, const std::string& bottom, int line) {
    if (!bottom.empty()) {
      CSelection f(Dc, LabelFont);
      RECT text = {Plot.left, area.bottom - line - 2, Plot.right, area.bottom};
      DrawLabel(Dc, bottom, text, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (!side.empty()) {
      CSelection f(Dc, SideFont);
      SIZE size = TextSize(Dc, side);
      int y = (Plot.top + Plot.bottom) / 2 + size.cx / 2;
      TextOutA(Dc, area.left, y, side.c_str(), static_cast<int>(side.size()));
    }
  }

  // The middle of category c's slot along the category axis.
  int CategoryCentre(size_t c, int& slot) const {
    int count = std::max(1, static_cast<int>(Graph.Categories.size()));
    bool bar = Graph.IsBar();
    int length = bar ? Plot.bottom - Plot.top : Plot.right - Plot.left;
    slot = length / count;
    int offset = static_cast<int>((2 * static_cast<long>(c) + 1) * length / (2L * count));
    return bar ? Plot.top + offset : Plot.left + offset;
  }

  void PaintCategoryLabels(int line) {
    for (size_t c = 0; c < Graph.Categories.size(); ++c) {
      int slot = 0;
      int at = CategoryCentre(c, slot);
      if (Graph.IsBar()) {
        RECT text = {Box.left + 2, at - line / 2, Plot.left - 4, at + line / 2 + 1};
        DrawLabel(Dc, Graph.Categories[c], text, DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS);
      } else {
        RECT text = {at - slot / 2, Plot.bottom + 2, at + slot / 2, Plot.bottom + 2 + line};
        DrawLabel(Dc, Graph.Categories[c], text, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      }
    }
  }

  void PaintData(int depth) {
    switch (Graph.Type) {
      case kGraphLine:
      case kGraphLine3D:
        PaintLines(depth);
        return;
      case kGraphArea:
      case kGraphArea3D:
        PaintAreas(depth);
        return;
      default:
        PaintBars(depth);
        return;
    }
  }

  // A bar or column from value `from` to value `to` across [a, b] of the
  // category axis.
  RECT BarRect(int a, int b, double from, double to) const {
    if (Graph.IsBar()) return RECT{ValuePixel(from), a, ValuePixel(to), b};
    return RECT{a, ValuePixel(to), b, ValuePixel(from)};
  }

  void PaintBars(int depth) {
    double base = std::clamp(0.0, Scale.Low, Scale.High);
    size_t count = std::max<size_t>(1, Graph.Series.size());
    for (size_t c = 0; c < Graph.Categories.size(); ++c) {
      int slot = 0;
      int centre = CategoryCentre(c, slot);
      double up = base, down = base;
      if (Graph.IsStacked()) {
        int half = std::max(1, slot * 3 / 10);
        for (size_t s = 0; s < Graph.Series.size(); ++s) {
          const CDwGraphSeries& series = Graph.Series[s];
          if (!series.HasValue[c] || series.Values[c] == 0) continue;
          double& end = series.Values[c] >= 0 ? up : down;
          RECT r = BarRect(centre - half, centre + half, end, end + series.Values[c]);
          end += series.Values[c];
          PaintBar(r, DwGraphSeriesColor(static_cast<int>(s)), depth);
        }
        continue;
      }
      int group = std::max(static_cast<int>(count), slot * 8 / 10);
      int width = group / static_cast<int>(count);
      int start = centre - group / 2;
      // 3D bars are painted back to front so that each front face stays whole.
      for (size_t i = 0; i < Graph.Series.size(); ++i) {
        size_t s = Graph.IsBar() ? Graph.Series.size() - 1 - i : i;
        const CDwGraphSeries& series = Graph.Series[s];
        if (!series.HasValue[c]) continue;
        int a = start + static_cast<int>(s) * width;
        RECT r = BarRect(a, a + std::max(1, width - 1), base, series.Values[c]);
        PaintBar(r, DwGraphSeriesColor(static_cast<int>(s)), depth);
      }
    }
  }

  void PaintBar(RECT r, COLORREF color, int depth) {
    if (depth > 0) {
      FillBar3D(Dc, r, color, depth / 2);
    } else {
      FillBar(Dc, r, color);
    }
  }

  std::vector<POINT> SeriesPoints(const CDwGraphSeries& series) const {
    std::vector<POINT> points;
    for (size_t c = 0; c < Graph.Categories.size(); ++c) {
      if (!series.HasValue[c]) continue;
      int slot = 0;
      points.push_back({CategoryCentre(c, slot), ValuePixel(series.Values[c])});
    }
    return points;
  }

  void PaintLines(int depth) {
    for (size_t s = 0; s < Graph.Series.size(); ++s) {
      COLORREF color = DwGraphSeriesColor(static_cast<int>(s));
      std::vector<POINT> points = SeriesPoints(Graph.Series[s]);
      if (depth > 0) {  // a ribbon
        for (size_t i = 1; i < points.size(); ++i) {
          POINT ribbon[] = {points[i - 1],
                            points[i],
                            {points[i].x + depth, points[i].y - depth},
                            {points[i - 1].x + depth, points[i - 1].y - depth}};
          FillShape(Dc, ribbon, 4, color);
        }
        // The front edge keeps a rising stretch visible where the ribbon is edge-on.
        CGdiObject edge(CreatePen(PS_SOLID, 3, color));
        CSelection e(Dc, edge.Get());
        if (points.size() > 1) Polyline(Dc, points.data(), static_cast<int>(points.size()));
        continue;
      }
      CGdiObject pen(CreatePen(PS_SOLID, 2, color));
      CSelection p(Dc, pen.Get());
      if (points.size() > 1) Polyline(Dc, points.data(), static_cast<int>(points.size()));
      for (const POINT& point : points) FillBar(Dc, RECT{point.x - 3, point.y - 3, point.x + 3, point.y + 3}, color);
    }
  }

  void PaintAreas(int depth) {
    int base = ValuePixel(std::clamp(0.0, Scale.Low, Scale.High));
    // The first series stands at the back (3D: deepest), each later one before it.
    for (size_t i = 0; i < Graph.Series.size(); ++i) {
      std::vector<POINT> top = SeriesPoints(Graph.Series[i]);
      if (top.empty()) continue;
      COLORREF color = DwGraphSeriesColor(static_cast<int>(i));
      int shift = depth > 0 ? depth * static_cast<int>(Graph.Series.size() - 1 - i) /
                                  std::max<int>(1, static_cast<int>(Graph.Series.size()))
                            : 0;
      std::vector<POINT> shape;
      shape.push_back({top.front().x + shift, base - shift});
      for (const POINT& point : top) shape.push_back({point.x + shift, point.y - shift});
      shape.push_back({top.back().x + shift, base - shift});
      if (depth > 0) {
        std::vector<POINT> back = shape;
        for (POINT& point : back) {
          point.x += depth / 2;
          point.y -= depth / 2;
        }
        FillShape(Dc, back.data(), static_cast<int>(back.size()), Shade(color, 0.6));
      }
      FillShape(Dc, shape.data(), static_cast<int>(shape.size()), color);
    }
  }

  void PaintScatter() {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(Dc, &metrics);
    // The x axis: its scale's ticks under the plot.
    for (double v = XScale.Low; v <= XScale.High + XScale.Step / 2; v += XScale.Step) {
      int at = XPixel(v);
      std::string text = format::FormatGeneralNumber(std::fabs(v) < 1e-9 ? 0 : v);
      SIZE size = TextSize(Dc, text);
      RECT box = {at - size.cx, Plot.bottom + 2, at + size.cx, Plot.bottom + 2 + metrics.tmHeight};
      DrawLabel(Dc, text, box, DT_CENTER | DT_SINGLELINE);
    }
    for (size_t s = 0; s < Graph.Series.size(); ++s) {
      const CDwGraphSeries& series = Graph.Series[s];
      COLORREF color = DwGraphSeriesColor(static_cast<int>(s));
      for (size_t c = 0; c < series.Values.size(); ++c) {
        if (!series.HasValue[c]) continue;
        int x = XPixel(Graph.CategoryNumbers[c]), y = ValuePixel(series.Values[c]);
        FillBar(Dc, RECT{x - 4, y - 4, x + 4, y + 4}, color);
      }
    }
  }

  int XPixel(double value) const {
    double fraction = (value - XScale.Low) / (XScale.High - XScale.Low);
    return Plot.left + static_cast<int>(std::lround(fraction * (Plot.right - Plot.left)));
  }

  HDC Dc;
  RECT Box;
  const CDwGraph& Graph;
  RECT Plot = {};
  CScale Scale;
  CScale XScale;
  HFONT TextFont = nullptr;
  HFONT LabelFont = nullptr;
  HFONT SideFont = nullptr;
};

}  // namespace

COLORREF DwGraphSeriesColor(int index) {
  return kPalette[((index % kDwGraphColorCount) + kDwGraphColorCount) % kDwGraphColorCount];
}

void PaintDwGraph(HDC dc, const RECT& box, const CDwGraph& graph) {
  int saved = SaveDC(dc);
  CPainter(dc, box, graph).Paint();
  RestoreDC(dc, saved);
}

HBITMAP MakeDwGraphBitmap(const CDwGraph& graph) {
  if (graph.Width <= 0 || graph.Height <= 0) return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = graph.Width;
  info.bmiHeader.biHeight = graph.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // A section needs no display and keeps the colours whatever the screen's depth.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  PaintDwGraph(dc, RECT{0, 0, graph.Width, graph.Height}, graph);
  GdiFlush();
  SelectObject(dc, previous);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace pbrt::dwengine
