/*
 * Answers a Describe request with text. DescribeDw splits the request into items at blanks outside
 * quotes and parentheses, and DescribeOne routes each item. Evaluate(...) goes to
 * DescribeEvaluate, DataWindow.* goes to DescribeGlobal, and anything else is read as
 * <name>.<property> by DescribeNamed. Each path tries the written attribute first. It then tries a
 * default table, where a null default gives "?". A property known nowhere gives "!". Group header
 * and trailer bands appear only through AllBands, which builds them from the model's groups.
 */
#include "dwengine/dw_describe.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dwengine/dw_code_table.h"
#include "dwengine/dw_eval_state.h"
#include "dwengine/dw_expressions.h"
#include "dwsyntax/dw_attributes.h"
#include "dwsyntax/dw_lead_bytes.h"
#include "dwsyntax/dw_tabbed_attributes.h"
#include "dwsyntax/dw_text.h"
#include "dwsyntax/dw_writer.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::StartsWithNoCase;
using pbrt::dwsyntax::ToLowerAscii;
using pbrt::dwsyntax::Trim;

const char kInvalid[] = "!";
const char kNoValue[] = "?";

// A property that exists without being written; a null value answers "?".
struct CDefault {
  // Matched against the requested property regardless of letter case.
  const char* Name;
  // Null marks a property that is valid but has no value, answered as "?".
  const char* Value;
};

// Consulted last by DescribeGlobal, after the computed keywords and the band properties have been
// tried.
const CDefault kGlobalDefaults[] = {
    {"processing", "0"},
    {"units", "0"},
    {"zoom", "100"},
    {"rows_per_detail", "1"},
    {"color", nullptr},
    {"readonly", "no"},
    {"timer_interval", "0"},
    {"print.orientation", "0"},
    {"print.scale", "0"},
    {"print.paper.size", "0"},
    {"print.paper.source", "0"},
    {"print.margin.left", nullptr},
    {"print.margin.right", nullptr},
    {"print.margin.top", nullptr},
    {"print.margin.bottom", nullptr},
    {"print.documentname", nullptr},
    {"print.prompt", "no"},
    {"print.preview.buttons", "no"},
    {"print.collate", "yes"},
    {"print.copies", "0"},
    {"grid.lines", "0"},
    {"richtext.displayonly", "no"},
};

const CDefault kBandDefaults[] = {
    {"height", "0"}, {"color", nullptr}, {"height.autosize", "no"}, {"pointer", nullptr}, {"suppress", "no"},
};

// Looked up with the lower-cased key, after the object's attributes, its table column and the box
// and line coordinates.
const CDefault kObjectDefaults[] = {
    {"visible", "1"},
    {"border", "0"},
    {"alignment", "0"},
    {"font.italic", "0"},
    {"font.underline", "0"},
    {"font.strikethrough", "0"},
    {"font.weight", "400"},
    {"slideup", "no"},
    {"height.autosize", "no"},
    {"bitmapname", "no"},
    {"moveable", "0"},
    {"resizeable", "0"},
    {"tag", nullptr},
    {"text", nullptr},
    {"color", nullptr},
    {"format", nullptr},
    {"expression", nullptr},
    {"filename", nullptr},
    {"dataobject", nullptr},
    {"pointer", nullptr},
    {"edit.codetable", "no"},
    {"edit.password", "no"},
    {"editmask.useformat", "no"},
    {"editmask.codetable", "no"},
    {"checkbox.lefttext", "no"},
    {"editmask.mask", nullptr},
};

// Families of object properties that are valid even when not written.
const char* const kObjectFamilies[] = {"font.", "background.", "pen.",          "brush.",    "edit.", "editmask.",
                                       "dddw.", "ddlb.",       "radiobuttons.", "checkbox.", "html."};

// Linear scan that returns the first entry whose name matches regardless of case; null when none
// does.
const CDefault* FindDefault(const CDefault* table, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (EqualsNoCase(table[i].Name, name)) return &table[i];
  }
  return nullptr;
}

// Takes the entry count from the array's type, so callers pass the table alone.
template <size_t N>
const CDefault* FindDefault(const CDefault (&table)[N], std::string_view name) {
  return FindDefault(table, N, name);
}

// Puts no separator before the first part or after the last; an empty vector gives an empty
// string.
std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// "a, b,c" as a TAB list.
std::string CommaListToTabs(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Uses <= so the segment after the last comma is also taken, and so is a text without any comma;
  // setting start past the end stops the loop.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view part =
        Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // Drops empty segments, so "a,, b" gives "a\tb" and an empty text gives "".
    if (!part.empty()) parts.emplace_back(part);
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
  }
  return Join(parts, '\t');
}

// An attribute value as Describe gives it: a text holding a default and an
// expression is quoted as a whole, one whose tabs are its own (a report's
// criteria, by the attribute's name) is as written; a list is its entries
// joined by commas.
std::string RenderValue(const dwsyntax::CDwAttributeValue& value, std::string_view attribute = {}) {
  // A list such as x=1 and y=(a,b) renders as "x=1,y=(a,b)". Nested lists go in parentheses and
  // unnamed entries show their text alone.
  if (value.IsList()) {
    std::vector<std::string> parts;
    for (const auto& item : value.Items) {
      std::string text = item.Value.IsList() ? "(" + RenderValue(item.Value) + ")" : item.Value.Text;
      parts.push_back(item.Name.empty() ? text : item.Name + "=" + text);
    }
    return Join(parts, ',');
  }
  // A tab marks a "<default><TAB><expression>" value, which Describe answers quoted as a whole.
  // The attribute's name decides whether its tabs are its own.
  if (value.Text.find('\t') != std::string::npos && !dwsyntax::HoldsNoExpression(attribute)) {
    return "\"" + value.Text + "\"";
  }
  return value.Text;
}

// The attribute, else the default, else "!" for a property unknown here.
template <size_t N>
std::string AttributeOrDefault(const dwsyntax::CDwAttributes& attributes, std::string_view property,
                               const CDefault (&defaults)[N]) {
  // The written attribute wins over the table's default.
  if (const dwsyntax::CDwAttributeValue* value = attributes.Find(property)) return RenderValue(*value);
  // A default entry with a null value answers "?".
  if (const CDefault* fallback = FindDefault(defaults, property)) return fallback->Value ? fallback->Value : kNoValue;
  return kInvalid;
}

// A band as Describe sees it: a band block, or the header or trailer of a
// group, whose properties are the group's header.* / trailer.* attributes.
struct CBandRef {
  std::string Name;
  // Points into the model's band or group attributes, so it stays valid only while the model is
  // unchanged.
  const dwsyntax::CDwAttributes* Attributes = nullptr;
  // Prepended to the property on lookup, so header.1.height reads the group's "header.height"
  // attribute.
  std::string Prefix;  // "header." / "trailer." for a group band
};

// Builds the bands in model order. The groups' headers, in group order, go just before detail, and
// their trailers, in reverse group order, go just after it. With groups at levels 1 and 2 and
// bands header, detail and footer, the order is header, header.1, header.2, detail, trailer.2,
// trailer.1, footer. Without a detail band the group bands go at the end.
std::vector<CBandRef> AllBands(const dwsyntax::CDwModel& model) {
  std::vector<CBandRef> headers, trailers, bands;
  // A tree view's groups are its tree.level.N bands.
  bool tree = false;
  // Any band named tree.level.* marks a tree view; the group loops below then add nothing.
  for (const auto& band : model.Bands) tree = tree || dwsyntax::StartsWith(band.Name, "tree.level.");
  for (auto it = model.Groups.begin(); it != model.Groups.end() && !tree; ++it) {
    std::string level = std::to_string(it->Level);
    // A band the model already holds under that name is not added a second time.
    if (model.FindBand("header." + level) < 0) headers.push_back({"header." + level, &it->Attributes, "header."});
  }
  // Walks in reverse so the innermost group's trailer comes first after detail.
  for (auto it = model.Groups.rbegin(); it != model.Groups.rend() && !tree; ++it) {
    std::string level = std::to_string(it->Level);
    if (model.FindBand("trailer." + level) < 0) trailers.push_back({"trailer." + level, &it->Attributes, "trailer."});
  }
  bool detailSeen = false;
  for (const auto& band : model.Bands) {
    if (band.Name == "detail") {
      bands.insert(bands.end(), headers.begin(), headers.end());
      bands.push_back({band.Name, &band.Attributes, {}});
      bands.insert(bands.end(), trailers.begin(), trailers.end());
      detailSeen = true;
    } else {
      bands.push_back({band.Name, &band.Attributes, {}});
    }
  }
  if (!detailSeen) {
    bands.insert(bands.end(), headers.begin(), headers.end());
    bands.insert(bands.end(), trailers.begin(), trailers.end());
  }
  return bands;
}

// DescribeBands adds these when they are missing. DescribeBandProperty accepts them even when the
// model has no such band.
const char* const kStandardBands[] = {"header", "detail", "summary", "footer"};

// The model's bands come first and the missing standard ones follow. A model holding only detail
// gives "detail\theader\tsummary\tfooter".
std::string DescribeBands(const dwsyntax::CDwModel& model) {
  std::vector<std::string> names;
  for (const auto& band : AllBands(model)) names.push_back(band.Name);
  // Every DataWindow has the four bands; a crosstab's header is header[N].
  bool crosstabHeader = false;
  for (const auto& band : model.Bands) crosstabHeader = crosstabHeader || dwsyntax::StartsWith(band.Name, "header[");
  for (const char* standard : kStandardBands) {
    // A crosstab's header[N] bands take the place of the plain header, so "header" is not added
    // for them.
    if (model.FindBand(standard) < 0 && !(crosstabHeader && std::strcmp(standard, "header") == 0)) {
      names.emplace_back(standard);
    }
  }
  return Join(names, '\t');
}

// "<band>.<property>" for the longest band name that fits ("header.1.height"
// is header.1's); false when no band fits.
bool DescribeBandProperty(const dwsyntax::CDwModel& model, std::string_view rest, std::string& answer) {
  std::vector<CBandRef> bands = AllBands(model);
  const CBandRef* best = nullptr;
  for (const auto& band : bands) {
    size_t n = band.Name.size();
    // Needs at least one character after the dot, so "detail." matches no band.
    if ((best == nullptr || n > best->Name.size()) && rest.size() > n + 1 && rest[n] == '.' &&
        EqualsNoCase(rest.substr(0, n), band.Name)) {
      best = &band;
    }
  }
  std::string_view property;
  if (best != nullptr) {
    property = rest.substr(best->Name.size() + 1);
    // Reads the group's header.* or trailer.* attribute through the prefix; a plain band has an
    // empty prefix.
    if (const dwsyntax::CDwAttributeValue* value = best->Attributes->Find(best->Prefix + std::string(property))) {
      answer = RenderValue(*value, property);
      return true;
    }
  } else {
    // No band of the model fits, but a standard band is valid even when absent.
    for (const char* standard : kStandardBands) {
      size_t n = std::char_traits<char>::length(standard);
      if (rest.size() > n + 1 && rest[n] == '.' && EqualsNoCase(rest.substr(0, n), standard)) {
        property = rest.substr(n + 1);
        break;
      }
    }
    // No band at all: false lets DescribeGlobal go on to the datawindow(...) attributes.
    if (property.empty()) return false;
  }
  const CDefault* fallback = FindDefault(kBandDefaults, property);
  // Once a band matched, an unknown property answers "!" here and does not fall through to the
  // global attributes.
  answer = fallback == nullptr ? kInvalid : (fallback->Value ? fallback->Value : kNoValue);
  return true;
}

// Objects without a runtime name are left out; the others keep model order.
std::string DescribeObjects(const dwsyntax::CDwModel& model) {
  std::vector<std::string> names;
  for (const auto& object : model.Objects) {
    if (!object.RuntimeName().empty()) names.emplace_back(object.RuntimeName());
  }
  return Join(names, '\t');
}

// Keywords are compared in lower case. The order of the checks decides precedence: computed
// keywords, crosstab.*, table.*, band properties, then the datawindow(...) attributes.
std::string DescribeGlobal(const CDwDataWindow& dw, std::string_view property) {
  const dwsyntax::CDwModel& model = dw.Model();
  std::string key = ToLowerAscii(property);
  if (key == "syntax") return dwsyntax::WriteDwSyntax(model);
  if (key == "syntax.data") return dwsyntax::WriteDwData(model);
  if (key == "data") return dw.DataText();
  if (key == "objects") return DescribeObjects(model);
  if (key == "bands") return DescribeBands(model);
  if (key == "nouserprompt") return dw.NoUserPrompt ? "yes" : "no";
  if (key == "nested") {
    for (const auto& object : model.Objects) {
      if (object.Type == "report") return "yes";
    }
    return "no";
  }
  if (key == "sparse") {
    // "?" when the model has no sparse block or its names attribute is missing or written as a
    // list.
    if (!model.HasSparse) return kNoValue;
    const dwsyntax::CDwAttributeValue* names = model.Sparse.Attributes.Find("names");
    return names == nullptr || names->IsList() ? kNoValue : CommaListToTabs(names->Text);
  }
  if (StartsWithNoCase(key, "crosstab.")) {
    // Skips "crosstab." (nine characters); the rest is already lower case.
    std::string_view rest = std::string_view(key).substr(9);
    if (rest == "staticmode") return dw.CrosstabStaticMode ? "yes" : "no";
    // Staticmode is answered even without a crosstab block. Every other crosstab property is then
    // "!".
    if (!model.HasCrosstab) return kInvalid;
    const dwsyntax::CDwAttributeValue* value = model.Crosstab.Attributes.Find(rest);
    if (value == nullptr) return kNoValue;
    if (rest == "columns" || rest == "rows") return CommaListToTabs(value->Text);
    return RenderValue(*value);
  }
  if (StartsWithNoCase(key, "table.")) {
    // Uses the property as requested rather than the lower-cased key, after the six characters of
    // "table.".
    const dwsyntax::CDwAttributeValue* value = model.Table.Attributes.Find(property.substr(6));
    return value ? RenderValue(*value) : kNoValue;
  }
  std::string answer;
  // Band properties come before the datawindow attributes, so "header.height" is answered by the
  // header band.
  if (DescribeBandProperty(model, property, answer)) return answer;
  return AttributeOrDefault(model.DataWindow, property, kGlobalDefaults);
}

// Evaluates row by row until a value is not null. A failed evaluation at any row answers "!", and
// so does a field that is null at every row.
std::string ComputeColType(const CDwDataWindow& dw, const dwsyntax::CDwObject& object) {
  // The type of a computed field is the type of its value at the first row
  // where it has one.
  expr::CDwValue value;
  for (long row = 1; row <= dw.RowCount() && value.IsNull(); ++row) {
    if (!EvaluateDwCompute(dw, object, row, value)) return kInvalid;
  }
  // Without rows a field still has its type, as the painter shows it: what
  // needs no row (page numbers, texts, aggregates over nothing) names it.
  if (dw.RowCount() == 0 && !EvaluateDwCompute(dw, object, 1, value)) return kInvalid;
  switch (value.Kind()) {
    case expr::EDwValueKind::Number:
    case expr::EDwValueKind::Boolean:
      return "number";
    case expr::EDwValueKind::String:
      // The length is at least 255: "abc" gives char(255), and a 300-character value gives
      // char(300).
      return "char(" + std::to_string(value.AsString().size() > 255 ? value.AsString().size() : 255) + ")";
    case expr::EDwValueKind::Date:
      return "date";
    case expr::EDwValueKind::Time:
      return "time";
    case expr::EDwValueKind::DateTime:
      return "datetime";
    case expr::EDwValueKind::Null:
      break;
  }
  return kInvalid;
}

// A code table is answered as written: its tabs separate display from data
// values and mark no expression.
std::string DescribeValues(const dwsyntax::CDwModel& model, const dwsyntax::CDwObject* object, int index) {
  const dwsyntax::CDwAttributeValue* values = FindDwValues(model, object, index + 1);
  return values != nullptr ? values->Text : kNoValue;
}

// Properties of a table column that its column object also answers.
std::string DescribeTableColumn(const dwsyntax::CDwModel& model, int index, std::string_view property) {
  const dwsyntax::CDwTableColumn& column = model.Table.Columns[index];
  if (EqualsNoCase(property, "coltype")) return column.Type.Spelling;
  if (EqualsNoCase(property, "id")) return std::to_string(index + 1);
  if (EqualsNoCase(property, "name")) return column.Name;
  // "?" when the column has no dbname attribute.
  if (EqualsNoCase(property, "dbname")) return std::string(column.Attributes.Text("dbname", kNoValue));
  if (EqualsNoCase(property, "values")) return DescribeValues(model, nullptr, index);
  if (const dwsyntax::CDwAttributeValue* value = column.Attributes.Find(property)) return RenderValue(*value);
  static const char* const kColumnProperties[] = {"initial",    "key",           "updatewhereclause",
                                                  "validation", "validationmsg", "update"};
  // Column properties that exist without being written answer "?"; any other unknown property
  // answers "!".
  for (const char* name : kColumnProperties) {
    if (EqualsNoCase(property, name)) return kNoValue;
  }
  return kInvalid;
}

// columnIndex is -1 for an object not bound to a table column. Most fixed properties come before
// the written attributes; a column's id comes after them.
std::string DescribeObject(const CDwDataWindow& dw, const dwsyntax::CDwObject& object, int columnIndex,
                           std::string_view property) {
  std::string key = ToLowerAscii(property);
  const bool isLine = object.Type == "line";
  if (key == "type") return object.Type;
  if (key == "name") return object.RuntimeName().empty() ? kNoValue : std::string(object.RuntimeName());
  if (key == "band") return std::string(object.Attributes.Text("band", kNoValue));
  if (key == "edit.style") {
    if (object.Type != "column") return kInvalid;
    std::string_view style = DwEditStyle(object);
    return style.empty() ? kNoValue : std::string(style);
  }
  // Only a column object bound to a table column has values.
  if (key == "values" && columnIndex >= 0) return DescribeValues(dw.Model(), &object, columnIndex);
  if (key == "coltype") {
    if (object.Type == "compute") return ComputeColType(dw, object);
    if (columnIndex >= 0) return DescribeTableColumn(dw.Model(), columnIndex, property);
    return kInvalid;
  }
  // A column's id comes from a written id attribute if there is one, else from its table column
  // further down.
  if (key == "id" && object.Type != "column") return kInvalid;
  if (const dwsyntax::CDwAttributeValue* value = object.Attributes.Find(property)) {
    return RenderValue(*value, property);
  }
  if (columnIndex >= 0) {
    // A column object also answers its table column's properties. A "!" from the table column
    // moves on to the coordinates and defaults.
    std::string answer = DescribeTableColumn(dw.Model(), columnIndex, property);
    if (answer != kInvalid) return answer;
  }
  static const char* const kBoxProperties[] = {"x", "y", "width", "height"};
  static const char* const kLineProperties[] = {"x1", "y1", "x2", "y2"};
  // Box coordinates that are not written answer "?" for boxed objects and "!" for a line; line
  // coordinates do the reverse.
  for (const char* name : kBoxProperties) {
    if (key == name) return isLine ? kInvalid : kNoValue;
  }
  for (const char* name : kLineProperties) {
    if (key == name) return isLine ? kNoValue : kInvalid;
  }
  // A default entry with a null value answers "?".
  if (const CDefault* fallback = FindDefault(kObjectDefaults, key)) return fallback->Value ? fallback->Value : kNoValue;
  for (const char* family : kObjectFamilies) {
    // Any property in a known family, such as font.face, is valid without a default and answers
    // "?".
    if (StartsWithNoCase(key, family)) return kNoValue;
  }
  return kInvalid;
}

// Names are tried in order: #n, then an object name, then a table column name.
std::string DescribeNamed(const CDwDataWindow& dw, std::string_view name, std::string_view property) {
  const dwsyntax::CDwModel& model = dw.Model();
  int columnIndex = -1;
  // "#" must be followed only by digits giving a column from 1 to the column count; "#", "#0" and
  // "#x" answer "!".
  if (!name.empty() && name[0] == '#') {
    char* end = nullptr;
    std::string digits(name.substr(1));
    long n = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || n < 1 || n > static_cast<long>(model.Table.Columns.size())) return kInvalid;
    columnIndex = static_cast<int>(n - 1);
    for (const auto& object : model.Objects) {
      // The first object bound to that column answers as an object. Without one, the table column
      // answers alone.
      if (DwObjectColumn(model, object) == columnIndex) return DescribeObject(dw, object, columnIndex, property);
    }
    return DescribeTableColumn(model, columnIndex, property);
  }
  int objectIndex = model.FindObject(name);
  if (objectIndex >= 0) {
    const dwsyntax::CDwObject& object = model.Objects[objectIndex];
    return DescribeObject(dw, object, DwObjectColumn(model, object), property);
  }
  columnIndex = model.FindColumn(name);
  if (columnIndex >= 0) {
    // A table column without a column object still reports its type as "column".
    if (EqualsNoCase(property, "type")) return "column";
    return DescribeTableColumn(model, columnIndex, property);
  }
  return kInvalid;
}

// The quoted text at the start of `text` (quote ' or "). Outside the
// expression's own strings ~' and ~" are quotes that open and close one; in
// a string opened so, the same escape closes it. In a string opened by a
// plain quote every tilde stays for the expression's own literals (~" in
// "say ~"hi~"" is a quote inside the text). A double-byte character passes
// whole. close receives the closing quote's position; false when there is
// none.
bool UnquoteEvaluated(std::string_view text, std::string& out, size_t& close) {
  const dwsyntax::CDwLeadBytes& lead = dwsyntax::CDwLeadBytes::Process();
  const char quote = text[0];
  char inner = 0;  // the quote of the expression's string being copied
  bool innerEscaped = false;
  for (close = 1; close < text.size() && text[close] != quote; ++close) {
    const char c = text[close];
    // The trail byte is copied without inspection, so a trail byte equal to a quote or tilde
    // neither closes nor escapes anything.
    if (lead.IsLead(c) && close + 1 < text.size()) {
      out.push_back(c);
      out.push_back(text[++close]);
      continue;
    }
    if (c == '~' && close + 1 < text.size()) {
      const char next = text[++close];
      const bool quoteEscape = next == '\'' || next == '"';
      if (quoteEscape && (inner == 0 || (innerEscaped && next == inner))) {
        out.push_back(next);
        // Only an opening escape marks the inner string as escaped; the matching escape clears
        // inner again.
        innerEscaped = inner == 0;
        inner = inner == 0 ? next : 0;
      } else {
        out.push_back(c);
        out.push_back(next);
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      if (inner == 0) {
        inner = c;
        innerEscaped = false;
      } else if (!innerEscaped && c == inner) {
        inner = 0;
      }
    }
    out.push_back(c);
  }
  // False when the text ended before a closing quote.
  return close < text.size();
}

// Evaluate('<expression>', <row>): the expression quoted with ' or ".
std::string DescribeEvaluate(const CDwDataWindow& dw, std::string_view request) {
  std::string_view rest = Trim(request.substr(9));  // after "evaluate("
  if (rest.empty() || (rest[0] != '\'' && rest[0] != '"')) return kInvalid;
  std::string expression;
  size_t close = 0;
  if (!UnquoteEvaluated(rest, expression, close)) return kInvalid;
  rest = Trim(rest.substr(close + 1));
  // After the quote, only ",<row>)" may follow, with blanks allowed; anything after the ")"
  // answers "!".
  if (rest.empty() || rest[0] != ',' || rest.back() != ')') return kInvalid;
  // Between the comma and the final parenthesis; trimmed so blanks around the number are accepted.
  std::string digits(Trim(rest.substr(1, rest.size() - 2)));
  char* end = nullptr;
  long row = std::strtol(digits.c_str(), &end, 10);
  // The whole text must be a number. The row's range is left to EvaluateDwExpression, whose
  // failure answers "!".
  if (digits.empty() || *end != '\0') return kInvalid;
  expr::CDwValue value;
  if (!EvaluateDwExpression(dw, expression, row, value)) return kInvalid;
  return DwValueText(value);
}

// The items of a property list: separated by blanks outside quotes and
// parentheses, so that Evaluate('a + b', 1) stays one item.
std::vector<std::string_view> SplitPropertyList(std::string_view list) {
  std::vector<std::string_view> items;
  size_t start = std::string_view::npos;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    // A blank after the last character flushes the final item.
    const char c = i < list.size() ? list[i] : ' ';
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (quote != 0) {
      if (c == '~') {
        // A tilde inside a quote skips the next character, so an escaped quote does not end it.
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (blank && depth == 0) {
      if (start != std::string_view::npos) items.push_back(list.substr(start, i - start));
      start = std::string_view::npos;
      continue;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
    // An item starts at its first character that is not a separating blank, which can be a quote
    // or parenthesis.
    if (start == std::string_view::npos) start = i;
  }
  // An open quote or parenthesis runs to the end.
  if (start != std::string_view::npos && start < list.size()) items.push_back(list.substr(start));
  return items;
}

// The request is trimmed first. Without a known prefix it is split at the first dot, so the name
// holds no dot and the property may hold many.
std::string DescribeOne(const CDwDataWindow& dw, std::string_view request) {
  request = Trim(request);
  if (StartsWithNoCase(request, "evaluate(")) return DescribeEvaluate(dw, request);
  if (StartsWithNoCase(request, "datawindow.")) return DescribeGlobal(dw, request.substr(11));
  size_t dot = request.find('.');
  // "!" when there is no dot, the dot comes first, or nothing follows it.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= request.size()) return kInvalid;
  return DescribeNamed(dw, request.substr(0, dot), request.substr(dot + 1));
}

}  // namespace

std::string DescribeDw(const CDwDataWindow& dw, std::string_view request) {
  std::vector<std::string_view> items = SplitPropertyList(request);
  // With zero or one item the whole request goes to DescribeOne; an empty request has no dot and
  // answers "!".
  if (items.size() <= 1) return DescribeOne(dw, request);
  // One answer per line; an invalid item answers "!" and ends the list.
  std::string answers;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string answer = DescribeOne(dw, items[i]);
    if (i > 0) answers += '\n';
    answers += answer;
    // Compares the contents of the string. The "!" is kept in the answers, and nothing after it is
    // answered.
    if (answer == kInvalid) break;
  }
  return answers;
}

}  // namespace pbrt::dwengine
