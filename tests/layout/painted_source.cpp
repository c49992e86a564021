#include "painted_source.h"

#include <utility>

#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"

namespace layouttest {

const char kPaintedBands[] =
    "header(height=200 color=\"536870912\" )\r\n"
    "summary(height=100 color=\"536870912\" )\r\n"
    "footer(height=80 color=\"536870912\" )\r\n"
    "detail(height=100 color=\"536870912\" )\r\n";

namespace {

const char kFont[] =
    "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" "
    "font.charset=\"0\"";

// `more`, then each default whose name `more` does not give.
std::string Attributes(const std::string& more, const std::vector<std::pair<std::string, std::string>>& defaults) {
  std::string text = more;
  for (const auto& [name, value] : defaults) {
    const size_t at = (" " + more).find(" " + name + "=");
    if (at == std::string::npos) text += " " + name + "=" + value;
  }
  return text;
}

// The background attributes that `more` does not give.
std::string Background(const std::string& more) {
  const std::string text = Attributes(more, {{"background.mode", "\"1\""}, {"background.color", "\"536870912\""}});
  return text.substr(more.size());
}

}  // namespace

std::string Painted(const std::string& globals, const std::string& objects, int rows, const std::string& bands) {
  std::string data;
  for (int row = 1; row <= rows; ++row) data += std::to_string(row) + ",\"N" + std::to_string(row) + "\",\r\n";
  const std::string units = globals.find("units=") == std::string::npos ? "units=0 " : "";
  std::string source =
      "$PBExportHeader$painted.srd\r\nrelease 9;\r\n"
      "datawindow(" +
      units + "timer_interval=0 color=1073741824 " + globals +
      " print.margin.left = 110 print.margin.right = 110 print.prompt=no )\r\n" + bands +
      "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n"
      " column=(type=char(20) updatewhereclause=yes name=name dbname=\"name\" )\r\n )\r\n";
  if (rows > 0) source += "data(" + data + ")\r\n";
  return source + objects + "htmltable(border=\"1\" )\r\n";
}

std::string Box(int x, int y, int width, int height) {
  return "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" height=\"" + std::to_string(height) +
         "\" width=\"" + std::to_string(width) + "\"";
}

std::string Text(const std::string& band, const std::string& name, const std::string& box, const std::string& more) {
  return "text(band=" + band + " alignment=\"0\" " +
         Attributes(more,
                    {{"text", "\"Label\""}, {"border", "\"0\""}, {"color", "\"33554432\""}, {"visible", "\"1\""}}) +
         " " + box + " html.valueishtml=\"0\" name=" + name + " " + kFont + Background(more) + " )\r\n";
}

std::string Column(const std::string& band, const std::string& name, int id, const std::string& box,
                   const std::string& more) {
  return "column(band=" + band + " id=" + std::to_string(id) + " alignment=\"0\" tabsequence=32766 " +
         Attributes(more, {{"border", "\"0\""}, {"color", "\"33554432\""}, {"visible", "\"1\""}}) + " " + box +
         " format=\"[general]\" html.valueishtml=\"0\" name=" + name + " edit.limit=0 edit.case=any " + kFont +
         Background(more) + " )\r\n";
}

std::string Compute(const std::string& band, const std::string& name, const std::string& expression,
                    const std::string& box, const std::string& more) {
  return "compute(band=" + band + " alignment=\"0\" expression=\"" + expression + "\"" +
         Attributes(more, {{"border", "\"0\""}, {"color", "\"33554432\""}, {"visible", "\"1\""}}) + " " + box +
         " format=\"[general]\" html.valueishtml=\"0\" name=" + name + " " + kFont + Background(more) + " )\r\n";
}

std::string Line(const std::string& band, const std::string& name, int x1, int y1, int x2, int y2,
                 const std::string& more) {
  return "line(band=" + band + " x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
         std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\" name=" + name + " " +
         Attributes(more, {{"visible", "\"1\""},
                           {"pen.style", "\"0\""},
                           {"pen.width", "\"5\""},
                           {"pen.color", "\"0\""},
                           {"background.mode", "\"2\""},
                           {"background.color", "\"1073741824\""}}) +
         " )\r\n";
}

std::string Rectangle(const std::string& type, const std::string& band, const std::string& name, const std::string& box,
                      const std::string& more) {
  return type + "(band=" + band + " " + box + " name=" + name + " " +
         Attributes(more, {{"visible", "\"1\""},
                           {"brush.hatch", "\"7\""},
                           {"brush.color", "\"553648127\""},
                           {"pen.style", "\"0\""},
                           {"pen.width", "\"5\""},
                           {"pen.color", "\"0\""},
                           {"background.mode", "\"1\""},
                           {"background.color", "\"553648127\""}}) +
         " )\r\n";
}

std::string Other(const std::string& type, const std::string& band, const std::string& name, const std::string& box,
                  const std::string& more) {
  return type + "(band=" + band + " " + box + " name=" + name + " " +
         Attributes(more, {{"visible", "\"1\""}, {"border", "\"0\""}}) + " )\r\n";
}

CBandObject* FindObject(CDwLayout& layout, const std::string& band, const std::string& name) {
  if (!layout.HasBand(band)) return nullptr;
  for (CBandObject* object : layout.GetBand(band)->Objects) {
    if (object->Name == name) return object;
  }
  return nullptr;
}

std::vector<std::string> ObjectNames(CDwLayout& layout, const std::string& band) {
  std::vector<std::string> names;
  if (!layout.HasBand(band)) return names;
  for (const CBandObject* object : layout.GetBand(band)->Objects) names.push_back(object->Name);
  return names;
}

std::vector<std::string> BandNames(const CDwLayout& layout) {
  std::vector<std::string> names;
  for (const CBand* band : layout.Bands) names.push_back(band->Name);
  return names;
}

std::vector<std::string> Segments(CDwLayout& layout, const std::string& band) {
  std::vector<std::string> segments;
  if (!layout.HasBand(band)) return segments;
  auto describe = [](const char* kind, const CBandLine* line) {
    return std::string(kind) + " " + std::to_string(line->X1) + " " + std::to_string(line->Y1) + " " +
           std::to_string(line->X2) + " " + std::to_string(line->Y2) + (line->IsCopy ? " copy" : "");
  };
  for (const CBandLine* line : layout.GetBand(band)->HorizontalLines) segments.push_back(describe("H", line));
  for (const CBandLine* line : layout.GetBand(band)->VerticalLines) segments.push_back(describe("V", line));
  return segments;
}

}  // namespace layouttest
