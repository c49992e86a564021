/*
 * Rewrites a DataWindow's object list into the crosstab's static form. CLayout::Run calls
 * FindTemplates, NameCells and Measure in that order: naming needs the templates and the reserved
 * names, and Place and the emit methods need both the names and the block geometry (Left, Right,
 * Gap, Stride, Shift). It then walks the objects once. A template turns into one column per column
 * key, every other object goes through Place, which drops, renumbers, moves, widens or repeats it,
 * and the synthetic templates follow the last real one. The result replaces model.Objects, and the
 * cell names are written into the layout.
 */
#include "dwengine/dw_crosstab_layout.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "dwengine/dw_crosstab_definition.h"
#include "dwsyntax/dw_attributes.h"
#include "expr/dw_expr_lexer.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::CDwAttributeValue;
using pbrt::dwsyntax::CDwObject;
using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::ToLowerAscii;

// Painters leave this much room between grid columns (two pixels).
constexpr long kDefaultGap = 9;
// The width of a value column made without a template when there is no real template whose width
// it can copy.
constexpr long kDefaultWidth = 329;

// A plain integer attribute; false when absent or holding an expression.
bool ReadInt(const CDwObject& object, const char* name, long& value) {
  // value is written even when false is returned, as "80 + 4" stores 80 before failing, so callers
  // needing a default must reset it.
  std::string text(object.Attributes.Text(name));
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

void WriteInt(CDwObject& object, const char* name, long value) {
  // Keeps the old value's quoting: a quoted value stays quoted with its own quote character, and
  // anything else, a new attribute included, is written bare.
  const CDwAttributeValue* old = object.Attributes.Find(name);
  std::string text = std::to_string(value);
  object.Attributes.Set(name, old != nullptr && old->ValueKind == CDwAttributeValue::EKind::Quoted
                                  ? CDwAttributeValue::MakeQuoted(text, old->Quote)
                                  : CDwAttributeValue::MakeBare(text));
}

void SetText(CDwObject& object, const char* name, std::string text) {
  // Always writes a quoted value, reusing the old quote character when there was a quoted value
  // and a double quote otherwise.
  const CDwAttributeValue* old = object.Attributes.Find(name);
  char quote = old != nullptr && old->ValueKind == CDwAttributeValue::EKind::Quoted ? old->Quote : '"';
  object.Attributes.Set(name, CDwAttributeValue::MakeQuoted(std::move(text), quote));
}

bool IsNamePart(char c) {
  // Characters that continue a name, so "@region" does not match the start of "@regions"; bytes of
  // 0x80 and above count, keeping multibyte UTF-8 letters inside a name.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c == '%' || static_cast<unsigned char>(c) >= 0x80;
}

// The column key that "@<key>" at text[i] names (any letter case, a whole
// name), or keys.size().
size_t KeyAt(std::string_view text, size_t i, const std::vector<std::string>& keys) {
  // Keys are tried in order and the first whole match wins: with keys {"a", "ab"}, "@ab" fails "a"
  // because 'b' continues the name, then matches "ab". Callers must pass i below text.size().
  if (text[i] != '@') return keys.size();
  for (size_t k = 0; k < keys.size(); ++k) {
    size_t end = i + 1 + keys[k].size();
    if (end <= text.size() && EqualsNoCase(text.substr(i + 1, keys[k].size()), keys[k]) &&
        (end == text.size() || !IsNamePart(text[end]))) {
      return k;
    }
  }
  return keys.size();
}

bool ShowsKey(std::string_view text, const std::vector<std::string>& keys) {
  // True when any position starts a whole "@<key>"; an empty text or an empty key list gives
  // false.
  for (size_t i = 0; i < text.size(); ++i) {
    if (KeyAt(text, i, keys) < keys.size()) return true;
  }
  return false;
}

// Each "@<key>" written as that key's value.
std::string ResolveLabel(std::string_view text, const std::vector<std::string>& keys,
                         const std::vector<std::string>& values) {
  std::string out;
  size_t i = 0;
  // Example: keys {"region"} and values {"East"} turn "@Region total" into "East total"; values
  // needs an entry for every key.
  while (i < text.size()) {
    size_t k = KeyAt(text, i, keys);
    if (k < keys.size()) {
      out += values[k];
      i += 1 + keys[k].size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// CrosstabSum(1) and its kin total the row; they are no cell of their own.
bool CallsCrosstabFunction(std::string_view expression) {
  // A text that does not lex counts as calling nothing, so such a computed field can still become
  // a template.
  expr::CDwLexResult lexed;
  if (!expr::LexDwExpression(expression, lexed)) return false;
  for (size_t i = 0; i + 1 < lexed.Tokens.size(); ++i) {
    const expr::CDwToken& token = lexed.Tokens[i];
    // Only an identifier directly followed by '(' and longer than the prefix counts:
    // "CrosstabSum(1)" matches, but "crosstab(1)" does not, and neither does a name without a
    // call.
    if (token.Kind == expr::EDwToken::Identifier && lexed.Tokens[i + 1].Kind == expr::EDwToken::LParen &&
        token.Length > 8 && EqualsNoCase(expression.substr(token.Offset, 8), "crosstab")) {
      return true;
    }
  }
  return false;
}

class CLayout {
 public:
  CLayout(dwsyntax::CDwModel& model, CDwCrosstabLayout& layout) : DwModel(model), Layout(layout) {}

  void Run() {
    FindTemplates();
    NameCells();
    Measure();
    std::vector<CDwObject> out;
    // Objects are emitted in their original order, so each template's copies take its place and
    // all other objects keep their relative order.
    for (size_t i = 0; i < Objects().size(); ++i) {
      int value = TemplateOf(i);
      if (value < 0) {
        Place(Objects()[i], out);
        continue;
      }
      EmitCells(Objects()[i], static_cast<size_t>(value), out);
      // Synthetic values come right after the last real template, where FindTemplates placed them
      // horizontally.
      if (static_cast<size_t>(value) + 1 == RealCount) EmitSynthetic(out);
    }
    // With no real template, the synthetic columns go at the end of the list.
    if (RealCount == 0) EmitSynthetic(out);
    DwModel.Objects = std::move(out);
  }

 private:
  const std::vector<CDwObject>& Objects() const { return DwModel.Objects; }

  // The source column a column object shows (0-based), or -1.
  int ObjectColumn(const CDwObject& object) const {
    // An "id" in range wins over the name; a missing or out-of-range id falls back to looking the
    // object's name up in the table.
    if (object.Type != "column") return -1;
    long id = 0;
    if (ReadInt(object, "id", id) && id >= 1 && id <= static_cast<long>(Layout.ColumnIds.size())) {
      return static_cast<int>(id - 1);
    }
    return DwModel.FindColumn(object.Name());
  }

  bool Dropped(int column) const { return column >= 0 && Layout.ColumnIds[static_cast<size_t>(column)] == 0; }

  bool ReadsDroppedColumn(const CDwObject& object) const {
    if (object.Type == "column") return Dropped(ObjectColumn(object));
    if (object.Type != "compute") return false;
    std::string_view expression = object.Attributes.Text("expression");
    // A crosstab function totals across cells rather than reading one, so such a computed field is
    // never a template, whatever names its arguments hold.
    if (CallsCrosstabFunction(expression)) return false;
    for (const std::string& name : ExpressionNames(expression)) {
      if (Dropped(DwModel.FindColumn(name))) return true;
    }
    return false;
  }

  void FindTemplates() {
    std::vector<std::pair<long, size_t>> candidates;  // x, object index
    for (size_t i = 0; i < Objects().size(); ++i) {
      const CDwObject& object = Objects()[i];
      if (!EqualsNoCase(object.Band(), "detail") || !ReadsDroppedColumn(object)) continue;
      long x = 0;
      // An object whose x is missing or an expression sorts as if it stood at 0; x is reset
      // because ReadInt may already have written to it.
      if (!ReadInt(object, "x", x)) x = 0;
      candidates.emplace_back(x, i);
    }
    // Stable, so candidates at the same x stay in object order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t values = static_cast<size_t>(Layout.ValueCount);
    // Candidates beyond ValueCount are not templates; Place later drops those that are column
    // objects of a dropped column.
    for (size_t n = 0; n < candidates.size() && n < values; ++n) Templates.push_back(candidates[n].second);
    RealCount = Templates.size();
    // A value the painter drew no template for gets a plain column.
    long x = 0, y = 4, width = kDefaultWidth, height = 64;
    // Example: a last template at x 100 with width 200 puts the first synthetic column at 309,
    // with the template's y, height and width, and the next one at 518.
    if (RealCount > 0) {
      const CDwObject& last = Objects()[Templates.back()];
      long right = 0;
      ReadInt(last, "x", x);
      ReadInt(last, "width", width);
      ReadInt(last, "y", y);
      ReadInt(last, "height", height);
      right = x + width;
      x = right + kDefaultGap;
    } else {
      // Without templates, the synthetic columns start right of the rightmost detail object that
      // has a plain x and width, and use the default size.
      for (const CDwObject& object : Objects()) {
        long ox = 0, ow = 0;
        if (EqualsNoCase(object.Band(), "detail") && ReadInt(object, "x", ox) && ReadInt(object, "width", ow)) {
          x = std::max(x, ox + ow + kDefaultGap);
        }
      }
    }
    for (size_t n = RealCount; n < values; ++n) {
      CDwObject cell;
      cell.Type = "column";
      cell.Attributes.Set("band", CDwAttributeValue::MakeBare("detail"));
      cell.Attributes.Set("x", CDwAttributeValue::MakeQuoted(std::to_string(x)));
      cell.Attributes.Set("y", CDwAttributeValue::MakeQuoted(std::to_string(y)));
      cell.Attributes.Set("height", CDwAttributeValue::MakeQuoted(std::to_string(height)));
      cell.Attributes.Set("width", CDwAttributeValue::MakeQuoted(std::to_string(width)));
      cell.Attributes.Set("name", CDwAttributeValue::MakeBare("value" + std::to_string(n + 1)));
      Synthetic.push_back(std::move(cell));
      x += width + kDefaultGap;
    }
  }

  const CDwObject& TemplateObject(size_t n) const {
    // n must be below ValueCount: indexes below RealCount name real objects, and the rest index
    // Synthetic.
    return n < RealCount ? Objects()[Templates[n]] : Synthetic[n - RealCount];
  }

  int TemplateOf(size_t index) const {
    // A linear search; synthetic templates are not in the object list and never match.
    for (size_t n = 0; n < RealCount; ++n) {
      if (Templates[n] == index) return static_cast<int>(n);
    }
    return -1;
  }

  std::string Allocate(std::string name) {
    std::string candidate = name;
    // Case-insensitive uniqueness: if "sales_1" is taken, "sales_1_2" is tried next, then
    // "sales_1_3", and the chosen name is reserved.
    for (int extra = 2; Used.count(ToLowerAscii(candidate)) != 0; ++extra) {
      candidate = name + "_" + std::to_string(extra);
    }
    Used.insert(ToLowerAscii(candidate));
    return candidate;
  }

  void NameCells() {
    // Names that stay: every object that is not a template, and the kept columns.
    for (size_t i = 0; i < Objects().size(); ++i) {
      // Templates are left out because their copies replace them; every other named object, and
      // every kept table column, reserves its name so no cell or copy clashes with it.
      if (TemplateOf(i) < 0 && !Objects()[i].Name().empty()) Used.insert(ToLowerAscii(Objects()[i].Name()));
    }
    for (size_t c = 0; c < DwModel.Table.Columns.size(); ++c) {
      if (Layout.ColumnIds[c] != 0) Used.insert(ToLowerAscii(DwModel.Table.Columns[c].Name));
    }
    size_t values = static_cast<size_t>(Layout.ValueCount);
    for (size_t n = 0; n < values; ++n) {
      std::string_view name = TemplateObject(n).Name();
      TemplateNames.emplace_back(name.empty() ? "value" + std::to_string(n + 1) : std::string(name));
      // Expressions read a template's value by its name or its column's.
      TemplateReads.push_back({TemplateNames.back()});
      // A synthetic template has no source column, so only its value<n> name reads it.
      int column = n < RealCount ? ObjectColumn(TemplateObject(n)) : -1;
      if (column >= 0 && !EqualsNoCase(DwModel.Table.Columns[static_cast<size_t>(column)].Name, name)) {
        TemplateReads.back().push_back(DwModel.Table.Columns[static_cast<size_t>(column)].Name);
      }
    }
    // Key-major order: with 2 values and 3 keys, key 2 of value 1 sits at 1 * 2 + 0 = 2 and is
    // named "<template 1>_2", or gets a further suffix if that name is taken.
    Layout.CellNames.assign(Layout.KeyTexts.size() * values, std::string());
    for (size_t k = 0; k < Layout.KeyTexts.size(); ++k) {
      for (size_t n = 0; n < values; ++n) {
        Layout.CellNames[k * values + n] = Allocate(TemplateNames[n] + "_" + std::to_string(k + 1));
      }
    }
  }

  void Measure() {
    // Templates without a plain x or width are left out of the span; if none remain, Left and
    // Right stay 0.
    bool any = false;
    for (size_t n = 0; n < static_cast<size_t>(Layout.ValueCount); ++n) {
      const CDwObject& cell = TemplateObject(n);
      long x = 0, width = 0;
      if (!ReadInt(cell, "x", x) || !ReadInt(cell, "width", width)) continue;
      Left = any ? std::min(Left, x) : x;
      Right = any ? std::max(Right, x + width) : x + width;
      any = true;
    }
    // The gap the painter left before the block is left between the copies.
    long gap = -1;
    // Only non-template detail objects that end at or before Left count, and the smallest distance
    // to Left is taken.
    for (size_t i = 0; i < Objects().size(); ++i) {
      const CDwObject& object = Objects()[i];
      long x = 0, width = 0;
      if (TemplateOf(i) >= 0 || !EqualsNoCase(object.Band(), "detail") || !ReadInt(object, "x", x) ||
          !ReadInt(object, "width", width) || x + width > Left) {
        continue;
      }
      gap = gap < 0 ? Left - (x + width) : std::min(gap, Left - (x + width));
    }
    Gap = gap < 0 ? kDefaultGap : gap;
    // Example: Left 100 and Right 300, with the nearest object ending at 90, give Gap 10 and
    // Stride 210; with 3 keys, Shift is 420, the width the two extra copies add.
    Stride = Right - Left + Gap;
    Shift = (static_cast<long>(Layout.KeyTexts.size()) - 1) * Stride;
  }

  void EmitSynthetic(std::vector<CDwObject>& out) {
    for (size_t n = 0; n < Synthetic.size(); ++n) EmitCells(Synthetic[n], RealCount + n, out);
  }

  void EmitCells(const CDwObject& cell, size_t value, std::vector<CDwObject>& out) {
    long x = 0;
    // A template without a plain x gives every copy the same x.
    bool hasX = ReadInt(cell, "x", x);
    for (size_t k = 0; k < Layout.KeyTexts.size(); ++k) {
      // Each copy keeps the template's other attributes but is always a plain column, so a
      // computed template loses its expression and reads its cell column instead.
      CDwObject copy = cell;
      copy.Type = "column";
      copy.Attributes.Remove("expression");
      WriteInt(copy, "id", Layout.CellId(k, value));
      copy.Attributes.Set("name", CDwAttributeValue::MakeBare(Layout.CellNames[k * Layout.ValueCount + value]));
      if (hasX) WriteInt(copy, "x", x + static_cast<long>(k) * Stride);
      out.push_back(std::move(copy));
    }
  }

  // The name of the copy for key k of an object inside the block.
  std::string CopyName(std::string_view name, size_t k) {
    // An unnamed object stays unnamed in every copy.
    if (name.empty()) return {};
    for (size_t n = 0; n < TemplateNames.size(); ++n) {
      // A label named "<template>_t" follows its template's cell: "sales_t" for key 2 becomes
      // "sales_2_t" when that cell is "sales_2".
      if (EqualsNoCase(name, TemplateNames[n] + "_t")) {
        return Allocate(Layout.CellNames[k * Layout.ValueCount + n] + "_t");
      }
    }
    return Allocate(std::string(name) + "_" + std::to_string(k + 1));
  }

  void EmitCopies(const CDwObject& object, std::vector<CDwObject>& out) {
    for (size_t k = 0; k < Layout.KeyTexts.size(); ++k) {
      CDwObject copy = object;
      long offset = static_cast<long>(k) * Stride;
      // Plain x positions and line ends move by the key's offset; geometry written as an
      // expression stays as it is.
      for (const char* name : {"x", "x1", "x2"}) {
        long v = 0;
        if (ReadInt(copy, name, v)) WriteInt(copy, name, v + offset);
      }
      std::string name = CopyName(object.Name(), k);
      if (!name.empty()) copy.Attributes.Set("name", CDwAttributeValue::MakeBare(name));
      if (copy.Attributes.Has("text")) {
        // KeyTexts[k] holds one text per column key, in the order of ColumnKeys.
        SetText(copy, "text", ResolveLabel(copy.Attributes.Text("text"), Layout.ColumnKeys, Layout.KeyTexts[k]));
      }
      if (copy.Attributes.Has("expression")) {
        std::string expression(copy.Attributes.Text("expression"));
        // Both the template's name and its source column's name are replaced, so even the first
        // copy reads key 1's cell rather than the dropped column.
        for (size_t n = 0; n < TemplateReads.size(); ++n) {
          for (const std::string& read : TemplateReads[n]) {
            expression = RenameInExpression(expression, read, Layout.CellNames[k * Layout.ValueCount + n]);
          }
        }
        SetText(copy, "expression", expression);
      }
      out.push_back(std::move(copy));
    }
  }

  void Place(const CDwObject& object, std::vector<CDwObject>& out) {
    int column = ObjectColumn(object);
    // Column objects of dropped columns vanish, including candidates beyond ValueCount.
    if (column >= 0 && Dropped(column)) return;
    CDwObject placed = object;
    // Kept columns take their new numbers, since dropping columns shifts the table's numbering.
    if (column >= 0) WriteInt(placed, "id", Layout.ColumnIds[static_cast<size_t>(column)]);
    long x1 = 0, x2 = 0, x = 0, width = 0;
    // A line inside the block repeats. Otherwise, if it reaches past Left, each end at or beyond
    // Right - Gap moves by Shift, so a line across the block stretches and one right of it moves.
    if (ReadInt(placed, "x1", x1) && ReadInt(placed, "x2", x2)) {
      if (Repeats(placed, std::min(x1, x2), std::max(x1, x2))) return EmitCopies(placed, out);
      if (std::max(x1, x2) > Left) {
        if (x1 >= Right - Gap) WriteInt(placed, "x1", x1 + Shift);
        if (x2 >= Right - Gap) WriteInt(placed, "x2", x2 + Shift);
      }
    } else if (ReadInt(placed, "x", x) && ReadInt(placed, "width", width)) {
      // Tested first, so an object starting at or right of Right moves even when it also lies
      // within the Gap margin that Repeats allows.
      if (x >= Right) {
        WriteInt(placed, "x", x + Shift);
      } else if (Repeats(placed, x, x + width)) {
        return EmitCopies(placed, out);
      } else if (x + width > Left) {
        // An object over the whole block, such as x 100 and width 200 with Left 100, Right 300 and
        // Shift 420, widens to 620; the width never goes below 0.
        WriteInt(placed, "width", std::max(0L, width + Shift));
      }
    }
    out.push_back(std::move(placed));
  }

  // An object inside the block repeats per key when it shows the key or a
  // template's value, or stands over a part of the block only; one over
  // the whole block (the column keys' title) widens instead.
  bool Repeats(const CDwObject& object, long left, long right) const {
    // The object must lie within the block widened by Gap on each side: with Left 100, Right 300
    // and Gap 10, that is 90 to 310.
    if (left < Left - Gap || right > Right + Gap) return false;
    if (ShowsKey(object.Attributes.Text("text"), Layout.ColumnKeys)) return true;
    for (const std::string& name : ExpressionNames(object.Attributes.Text("expression"))) {
      for (const auto& reads : TemplateReads) {
        for (const std::string& read : reads) {
          if (EqualsNoCase(name, read)) return true;
        }
      }
    }
    // With those numbers, an object from 100 to 200 covers only part of the block and repeats,
    // while one from 95 to 305 counts as covering the whole block and does not.
    return !(left <= Left + Gap && right >= Right - Gap);
  }

  dwsyntax::CDwModel& DwModel;
  CDwCrosstabLayout& Layout;
  std::vector<size_t> Templates;  // object index per value with a template
  size_t RealCount = 0;
  std::vector<CDwObject> Synthetic;  // templates made for the other values
  std::vector<std::string> TemplateNames;
  std::vector<std::vector<std::string>> TemplateReads;  // per template: the names that read its value
  std::set<std::string> Used;                           // lower-cased names taken
  // Left and Right bound the templates' span, Stride is the distance between copies, and Shift is
  // the total width the extra copies add.
  long Left = 0, Right = 0, Gap = kDefaultGap, Stride = 0, Shift = 0;
};

}  // namespace

// A fresh CLayout for each call, so no names or geometry carry over between models.
void LayOutCrosstab(dwsyntax::CDwModel& model, CDwCrosstabLayout& layout) { CLayout(model, layout).Run(); }

}  // namespace pbrt::dwengine
