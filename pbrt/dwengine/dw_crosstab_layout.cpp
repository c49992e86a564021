#include "dwengine/dw_crosstab_layout.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "expr/dw_expr_lexer.h"
#include "dwengine/dw_crosstab_definition.h"
#include "dwsyntax/dw_attributes.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::CDwObject;
using pbrt::dwsyntax::CDwAttributeValue;
using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::ToLowerAscii;

// Painters leave this much room between grid columns (two pixels).
constexpr long kDefaultGap = 9;
constexpr long kDefaultWidth = 329;

// A plain integer attribute; false when absent or holding an expression.
bool ReadInt(const CDwObject& object, const char* name, long& value) {
  std::string text(object.Attributes.Text(name));
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

void WriteInt(CDwObject& object, const char* name, long value) {
  const CDwAttributeValue* old = object.Attributes.Find(name);
  std::string text = std::to_string(value);
  object.Attributes.Set(name, old != nullptr && old->ValueKind == CDwAttributeValue::Kind::Quoted
                                  ? CDwAttributeValue::MakeQuoted(text, old->Quote)
                                  : CDwAttributeValue::MakeBare(text));
}

void SetText(CDwObject& object, const char* name, std::string text) {
  const CDwAttributeValue* old = object.Attributes.Find(name);
  char quote = old != nullptr && old->ValueKind == CDwAttributeValue::Kind::Quoted ? old->Quote : '"';
  object.Attributes.Set(name, CDwAttributeValue::MakeQuoted(std::move(text), quote));
}

bool IsNamePart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c == '%' || static_cast<unsigned char>(c) >= 0x80;
}

// The column key that "@<key>" at text[i] names (any letter case, a whole
// name), or keys.size().
size_t KeyAt(std::string_view text, size_t i, const std::vector<std::string>& keys) {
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
  expr::CDwLexResult lexed;
  if (!expr::LexDwExpression(expression, lexed)) return false;
  for (size_t i = 0; i + 1 < lexed.tokens.size(); ++i) {
    const expr::CDwToken& token = lexed.tokens[i];
    if (token.kind == expr::EDwToken::Identifier && lexed.tokens[i + 1].kind == expr::EDwToken::LParen &&
        token.length > 8 && EqualsNoCase(expression.substr(token.offset, 8), "crosstab")) {
      return true;
    }
  }
  return false;
}

class CLayout {
 public:
  CLayout(dwsyntax::CDwModel& model, CDwCrosstabLayout& layout) : Model_(model), Layout_(layout) {}

  void Run() {
    FindTemplates();
    NameCells();
    Measure();
    std::vector<CDwObject> out;
    for (size_t i = 0; i < Objects().size(); ++i) {
      int value = TemplateOf(i);
      if (value < 0) {
        Place(Objects()[i], out);
        continue;
      }
      EmitCells(Objects()[i], static_cast<size_t>(value), out);
      if (static_cast<size_t>(value) + 1 == RealCount_) EmitSynthetic(out);
    }
    if (RealCount_ == 0) EmitSynthetic(out);
    Model_.Objects = std::move(out);
  }

 private:
  const std::vector<CDwObject>& Objects() const { return Model_.Objects; }

  // The source column a column object shows (0-based), or -1.
  int ObjectColumn(const CDwObject& object) const {
    if (object.Type != "column") return -1;
    long id = 0;
    if (ReadInt(object, "id", id) && id >= 1 && id <= static_cast<long>(Layout_.ColumnIds.size())) {
      return static_cast<int>(id - 1);
    }
    return Model_.FindColumn(object.Name());
  }

  bool Dropped(int column) const { return column >= 0 && Layout_.ColumnIds[static_cast<size_t>(column)] == 0; }

  bool ReadsDroppedColumn(const CDwObject& object) const {
    if (object.Type == "column") return Dropped(ObjectColumn(object));
    if (object.Type != "compute") return false;
    std::string_view expression = object.Attributes.Text("expression");
    if (CallsCrosstabFunction(expression)) return false;
    for (const std::string& name : ExpressionNames(expression)) {
      if (Dropped(Model_.FindColumn(name))) return true;
    }
    return false;
  }

  void FindTemplates() {
    std::vector<std::pair<long, size_t>> candidates;  // x, object index
    for (size_t i = 0; i < Objects().size(); ++i) {
      const CDwObject& object = Objects()[i];
      if (!EqualsNoCase(object.Band(), "detail") || !ReadsDroppedColumn(object)) continue;
      long x = 0;
      if (!ReadInt(object, "x", x)) x = 0;
      candidates.emplace_back(x, i);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t values = static_cast<size_t>(Layout_.ValueCount);
    for (size_t n = 0; n < candidates.size() && n < values; ++n) Templates_.push_back(candidates[n].second);
    RealCount_ = Templates_.size();
    // A value the painter drew no template for gets a plain column.
    long x = 0, y = 4, width = kDefaultWidth, height = 64;
    if (RealCount_ > 0) {
      const CDwObject& last = Objects()[Templates_.back()];
      long right = 0;
      ReadInt(last, "x", x);
      ReadInt(last, "width", width);
      ReadInt(last, "y", y);
      ReadInt(last, "height", height);
      right = x + width;
      x = right + kDefaultGap;
    } else {
      for (const CDwObject& object : Objects()) {
        long ox = 0, ow = 0;
        if (EqualsNoCase(object.Band(), "detail") && ReadInt(object, "x", ox) && ReadInt(object, "width", ow)) {
          x = std::max(x, ox + ow + kDefaultGap);
        }
      }
    }
    for (size_t n = RealCount_; n < values; ++n) {
      CDwObject cell;
      cell.Type = "column";
      cell.Attributes.Set("band", CDwAttributeValue::MakeBare("detail"));
      cell.Attributes.Set("x", CDwAttributeValue::MakeQuoted(std::to_string(x)));
      cell.Attributes.Set("y", CDwAttributeValue::MakeQuoted(std::to_string(y)));
      cell.Attributes.Set("height", CDwAttributeValue::MakeQuoted(std::to_string(height)));
      cell.Attributes.Set("width", CDwAttributeValue::MakeQuoted(std::to_string(width)));
      cell.Attributes.Set("name", CDwAttributeValue::MakeBare("value" + std::to_string(n + 1)));
      Synthetic_.push_back(std::move(cell));
      x += width + kDefaultGap;
    }
  }

  const CDwObject& TemplateObject(size_t n) const {
    return n < RealCount_ ? Objects()[Templates_[n]] : Synthetic_[n - RealCount_];
  }

  int TemplateOf(size_t index) const {
    for (size_t n = 0; n < RealCount_; ++n) {
      if (Templates_[n] == index) return static_cast<int>(n);
    }
    return -1;
  }

  std::string Allocate(std::string name) {
    std::string candidate = name;
    for (int extra = 2; Used_.count(ToLowerAscii(candidate)) != 0; ++extra) {
      candidate = name + "_" + std::to_string(extra);
    }
    Used_.insert(ToLowerAscii(candidate));
    return candidate;
  }

  void NameCells() {
    // Names that stay: every object that is not a template, and the kept columns.
    for (size_t i = 0; i < Objects().size(); ++i) {
      if (TemplateOf(i) < 0 && !Objects()[i].Name().empty()) Used_.insert(ToLowerAscii(Objects()[i].Name()));
    }
    for (size_t c = 0; c < Model_.Table.Columns.size(); ++c) {
      if (Layout_.ColumnIds[c] != 0) Used_.insert(ToLowerAscii(Model_.Table.Columns[c].Name));
    }
    size_t values = static_cast<size_t>(Layout_.ValueCount);
    for (size_t n = 0; n < values; ++n) {
      std::string_view name = TemplateObject(n).Name();
      TemplateNames_.emplace_back(name.empty() ? "value" + std::to_string(n + 1) : std::string(name));
      // Expressions read a template's value by its name or its column's.
      TemplateReads_.push_back({TemplateNames_.back()});
      int column = n < RealCount_ ? ObjectColumn(TemplateObject(n)) : -1;
      if (column >= 0 && !EqualsNoCase(Model_.Table.Columns[static_cast<size_t>(column)].Name, name)) {
        TemplateReads_.back().push_back(Model_.Table.Columns[static_cast<size_t>(column)].Name);
      }
    }
    Layout_.CellNames.assign(Layout_.KeyTexts.size() * values, std::string());
    for (size_t k = 0; k < Layout_.KeyTexts.size(); ++k) {
      for (size_t n = 0; n < values; ++n) {
        Layout_.CellNames[k * values + n] = Allocate(TemplateNames_[n] + "_" + std::to_string(k + 1));
      }
    }
  }

  void Measure() {
    bool any = false;
    for (size_t n = 0; n < static_cast<size_t>(Layout_.ValueCount); ++n) {
      const CDwObject& cell = TemplateObject(n);
      long x = 0, width = 0;
      if (!ReadInt(cell, "x", x) || !ReadInt(cell, "width", width)) continue;
      Left_ = any ? std::min(Left_, x) : x;
      Right_ = any ? std::max(Right_, x + width) : x + width;
      any = true;
    }
    // The gap the painter left before the block is left between the copies.
    long gap = -1;
    for (size_t i = 0; i < Objects().size(); ++i) {
      const CDwObject& object = Objects()[i];
      long x = 0, width = 0;
      if (TemplateOf(i) >= 0 || !EqualsNoCase(object.Band(), "detail") || !ReadInt(object, "x", x) ||
          !ReadInt(object, "width", width) || x + width > Left_) {
        continue;
      }
      gap = gap < 0 ? Left_ - (x + width) : std::min(gap, Left_ - (x + width));
    }
    Gap_ = gap < 0 ? kDefaultGap : gap;
    Stride_ = Right_ - Left_ + Gap_;
    Shift_ = (static_cast<long>(Layout_.KeyTexts.size()) - 1) * Stride_;
  }

  void EmitSynthetic(std::vector<CDwObject>& out) {
    for (size_t n = 0; n < Synthetic_.size(); ++n) EmitCells(Synthetic_[n], RealCount_ + n, out);
  }

  void EmitCells(const CDwObject& cell, size_t value, std::vector<CDwObject>& out) {
    long x = 0;
    bool has_x = ReadInt(cell, "x", x);
    for (size_t k = 0; k < Layout_.KeyTexts.size(); ++k) {
      CDwObject copy = cell;
      copy.Type = "column";
      copy.Attributes.Remove("expression");
      WriteInt(copy, "id", Layout_.CellId(k, value));
      copy.Attributes.Set("name", CDwAttributeValue::MakeBare(Layout_.CellNames[k * Layout_.ValueCount + value]));
      if (has_x) WriteInt(copy, "x", x + static_cast<long>(k) * Stride_);
      out.push_back(std::move(copy));
    }
  }

  // The name of the copy for key k of an object inside the block.
  std::string CopyName(std::string_view name, size_t k) {
    if (name.empty()) return {};
    for (size_t n = 0; n < TemplateNames_.size(); ++n) {
      if (EqualsNoCase(name, TemplateNames_[n] + "_t")) {
        return Allocate(Layout_.CellNames[k * Layout_.ValueCount + n] + "_t");
      }
    }
    return Allocate(std::string(name) + "_" + std::to_string(k + 1));
  }

  void EmitCopies(const CDwObject& object, std::vector<CDwObject>& out) {
    for (size_t k = 0; k < Layout_.KeyTexts.size(); ++k) {
      CDwObject copy = object;
      long offset = static_cast<long>(k) * Stride_;
      for (const char* name : {"x", "x1", "x2"}) {
        long v = 0;
        if (ReadInt(copy, name, v)) WriteInt(copy, name, v + offset);
      }
      std::string name = CopyName(object.Name(), k);
      if (!name.empty()) copy.Attributes.Set("name", CDwAttributeValue::MakeBare(name));
      if (copy.Attributes.Has("text")) {
        SetText(copy, "text", ResolveLabel(copy.Attributes.Text("text"), Layout_.ColumnKeys, Layout_.KeyTexts[k]));
      }
      if (copy.Attributes.Has("expression")) {
        std::string expression(copy.Attributes.Text("expression"));
        for (size_t n = 0; n < TemplateReads_.size(); ++n) {
          for (const std::string& read : TemplateReads_[n]) {
            expression = RenameInExpression(expression, read, Layout_.CellNames[k * Layout_.ValueCount + n]);
          }
        }
        SetText(copy, "expression", expression);
      }
      out.push_back(std::move(copy));
    }
  }

  void Place(const CDwObject& object, std::vector<CDwObject>& out) {
    int column = ObjectColumn(object);
    if (column >= 0 && Dropped(column)) return;
    CDwObject placed = object;
    if (column >= 0) WriteInt(placed, "id", Layout_.ColumnIds[static_cast<size_t>(column)]);
    long x1 = 0, x2 = 0, x = 0, width = 0;
    if (ReadInt(placed, "x1", x1) && ReadInt(placed, "x2", x2)) {
      if (Repeats(placed, std::min(x1, x2), std::max(x1, x2))) return EmitCopies(placed, out);
      if (std::max(x1, x2) > Left_) {
        if (x1 >= Right_ - Gap_) WriteInt(placed, "x1", x1 + Shift_);
        if (x2 >= Right_ - Gap_) WriteInt(placed, "x2", x2 + Shift_);
      }
    } else if (ReadInt(placed, "x", x) && ReadInt(placed, "width", width)) {
      if (x >= Right_) {
        WriteInt(placed, "x", x + Shift_);
      } else if (Repeats(placed, x, x + width)) {
        return EmitCopies(placed, out);
      } else if (x + width > Left_) {
        WriteInt(placed, "width", std::max(0L, width + Shift_));
      }
    }
    out.push_back(std::move(placed));
  }

  // An object inside the block repeats per key when it shows the key or a
  // template's value, or stands over a part of the block only; one over
  // the whole block (the column keys' title) widens instead.
  bool Repeats(const CDwObject& object, long left, long right) const {
    if (left < Left_ - Gap_ || right > Right_ + Gap_) return false;
    if (ShowsKey(object.Attributes.Text("text"), Layout_.ColumnKeys)) return true;
    for (const std::string& name : ExpressionNames(object.Attributes.Text("expression"))) {
      for (const auto& reads : TemplateReads_) {
        for (const std::string& read : reads) {
          if (EqualsNoCase(name, read)) return true;
        }
      }
    }
    return !(left <= Left_ + Gap_ && right >= Right_ - Gap_);
  }

  dwsyntax::CDwModel& Model_;
  CDwCrosstabLayout& Layout_;
  std::vector<size_t> Templates_;  // object index per value with a template
  size_t RealCount_ = 0;
  std::vector<CDwObject> Synthetic_;  // templates made for the other values
  std::vector<std::string> TemplateNames_;
  std::vector<std::vector<std::string>> TemplateReads_;  // per template: the names that read its value
  std::set<std::string> Used_;                           // lower-cased names taken
  long Left_ = 0, Right_ = 0, Gap_ = kDefaultGap, Stride_ = 0, Shift_ = 0;
};

}  // namespace

void LayOutCrosstab(dwsyntax::CDwModel& model, CDwCrosstabLayout& layout) { CLayout(model, layout).Run(); }

}  // namespace pbrt::dwengine
