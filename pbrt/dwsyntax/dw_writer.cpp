#include "dwsyntax/dw_writer.h"

#include <initializer_list>

namespace pbrt::dwsyntax {

namespace {

const char kLineEnd[] = "\r\n";

// True when the text reads back as the same bare word: no separators, and a
// parenthesis only as one trailing group (`char(10)`).
bool CanWriteBare(const std::string& text) {
  if (text.empty() || text[0] == '(' || text[0] == ')') return false;
  int depth = 0;
  size_t open = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case ' ':
      case '\t':
      case '\r':
      case '\n':
      case '\f':
      case '\v':
      case '\0':
      case '=':
      case ',':
      case ';':
      case '"':
      case '\'':
        return false;
      case '(':
        if (open == std::string::npos) open = i;
        ++depth;
        break;
      case ')':
        if (--depth < 0 || (depth == 0 && i + 1 != text.size())) return false;
        break;
      default:
        if (open != std::string::npos && depth == 0) return false;
    }
  }
  return depth == 0;
}

class CWriter {
 public:
  CWriter(std::string& out, unsigned codePage) : Out(out), Lead(CDwLeadBytes::For(codePage)) {}

  void Value(const CDwAttributeValue& value, bool preferBare) {
    switch (value.ValueKind) {
      case CDwAttributeValue::EKind::List:
        Out += '(';
        Items(value.Items);
        if (!value.Items.empty() && !value.Items.back().Name.empty()) Out += ' ';
        Out += ')';
        return;
      case CDwAttributeValue::EKind::Bare:
        if (CanWriteBare(value.Text)) {
          Out += value.Text;
        } else {
          AppendQuotedText(value.Text, '"', Out, Lead);
        }
        return;
      case CDwAttributeValue::EKind::Quoted:
        if (preferBare && CanWriteBare(value.Text)) {
          Out += value.Text;
        } else {
          AppendQuotedText(value.Text, value.Quote == '\'' ? '\'' : '"', Out, Lead);
        }
        return;
    }
  }

  void Item(const CDwItem& item, bool preferBare) {
    if (!item.Name.empty()) {
      Out += item.Name;
      Out += '=';
    }
    Value(item.Value, preferBare);
  }

  // Entries of a list: plain values separated by ",", attributes by a blank.
  void Items(const std::vector<CDwItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) Out += (items[i].Name.empty() && items[i - 1].Name.empty()) ? "," : " ";
      Item(items[i], false);
    }
  }

  // The attributes of a block, each followed by a blank; `first` (when given)
  // is written first, and the attributes named in `bare` without quotes.
  void Attributes(const CDwAttributes& attributes, const char* first, std::initializer_list<const char*> bare) {
    auto isBare = [&](const std::string& name) {
      for (const char* key : bare) {
        if (EqualsNoCase(name, key)) return true;
      }
      return false;
    };
    const CDwItem* writtenFirst = nullptr;
    if (first != nullptr) {
      for (const CDwItem& item : attributes.Items()) {
        if (EqualsNoCase(item.Name, first)) {
          writtenFirst = &item;
          Item(item, true);
          Out += ' ';
          break;
        }
      }
    }
    for (const CDwItem& item : attributes.Items()) {
      if (&item == writtenFirst) continue;
      Item(item, isBare(item.Name));
      Out += ' ';
    }
  }

  void Block(const std::string& keyword, const CDwAttributes& attributes, const char* first = nullptr,
             std::initializer_list<const char*> bare = {}) {
    Out += keyword;
    Out += '(';
    Attributes(attributes, first, bare);
    Out += ')';
    Out += kLineEnd;
  }

  void Table(const CDwTable& table) {
    Out += "table(";
    for (size_t i = 0; i < table.Columns.size(); ++i) {
      if (i > 0) {
        Out += kLineEnd;
        Out += ' ';
      }
      Out += "column=(";
      Attributes(table.Columns[i].Attributes, nullptr, {"name"});
      Out += ") ";
    }
    if (!table.Columns.empty() && !table.Attributes.Empty()) {
      Out += kLineEnd;
      Out += ' ';
    }
    Attributes(table.Attributes, nullptr, {});
    Out += ')';
    Out += kLineEnd;
  }

  void Data(const CDwData& data) {
    // With one column `data(null )` would read back as a row holding null.
    if (data.Rows.empty()) {
      Out += data.ColumnCount == 1 ? "data() " : "data(null ) ";
      return;
    }
    Out += "data(";
    for (size_t row = 0; row < data.Rows.size(); ++row) {
      if (row > 0) Out += kLineEnd;
      for (const CDwCell& cell : data.Rows[row]) {
        AppendDataValue(cell, Out, Lead);
        Out += ',';
      }
    }
    Out += ") ";
  }

 private:
  std::string& Out;
  CDwLeadBytes Lead;
};

}  // namespace

std::string WriteDwData(const CDwModel& model, unsigned codePage) {
  std::string out;
  CWriter(out, codePage).Data(model.Data);
  return out;
}

std::string WriteDwSyntax(const CDwModel& model, const CDwWriteOptions& options) {
  std::string out;
  CWriter writer(out, options.CodePage);
  if (options.ExportHeader && !model.ExportHeader.empty()) {
    out += "$PBExportHeader$" + model.ExportHeader + kLineEnd;
    if (!model.ExportComments.empty()) out += "$PBExportComments$" + model.ExportComments + kLineEnd;
  }
  if (model.Release != 0) {
    out += "release " + FormatDouble(model.Release) + ";" + kLineEnd;
  }
  writer.Block("datawindow", model.DataWindow);
  for (const CDwBand& band : model.Bands) writer.Block(band.Name, band.Attributes);
  writer.Table(model.Table);
  if (options.Data && model.HasData) {
    writer.Data(model.Data);
    out += kLineEnd;
  }
  for (const CDwGroup& group : model.Groups) writer.Block("group", group.Attributes, "level", {"newpage"});
  for (const CDwObject& object : model.Objects) {
    writer.Block(object.Type, object.Attributes, "name", {"row_in_detail", "band"});
  }
  if (model.HasCrosstab) writer.Block(model.Crosstab.Keyword, model.Crosstab.Attributes);
  if (model.HasSparse) writer.Block(model.Sparse.Keyword, model.Sparse.Attributes);
  for (const CDwBlock& block : model.OtherBlocks) writer.Block(block.Keyword, block.Attributes);
  return out;
}

}  // namespace pbrt::dwsyntax
