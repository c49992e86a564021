#include "dwsyntax/dw_writer.h"

#include <initializer_list>

namespace dwsyntax {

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
  CWriter(std::string& out, unsigned code_page) : Out_(out), Lead_(CDwLeadBytes::For(code_page)) {}

  void Value(const CDwValue& value, bool prefer_bare) {
    switch (value.ValueKind) {
      case CDwValue::Kind::List:
        Out_ += '(';
        Items(value.Items);
        if (!value.Items.empty() && !value.Items.back().Name.empty()) Out_ += ' ';
        Out_ += ')';
        return;
      case CDwValue::Kind::Bare:
        if (CanWriteBare(value.Text)) {
          Out_ += value.Text;
        } else {
          AppendQuotedText(value.Text, '"', Out_, Lead_);
        }
        return;
      case CDwValue::Kind::Quoted:
        if (prefer_bare && CanWriteBare(value.Text)) {
          Out_ += value.Text;
        } else {
          AppendQuotedText(value.Text, value.Quote == '\'' ? '\'' : '"', Out_, Lead_);
        }
        return;
    }
  }

  void Item(const CDwItem& item, bool prefer_bare) {
    if (!item.Name.empty()) {
      Out_ += item.Name;
      Out_ += '=';
    }
    Value(item.Value, prefer_bare);
  }

  // Entries of a list: plain values separated by ",", attributes by a blank.
  void Items(const std::vector<CDwItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) Out_ += (items[i].Name.empty() && items[i - 1].Name.empty()) ? "," : " ";
      Item(items[i], false);
    }
  }

  // The attributes of a block, each followed by a blank; `first` (when given)
  // is written first, and the attributes named in `bare` without quotes.
  void Attributes(const CDwAttributes& attributes, const char* first, std::initializer_list<const char*> bare) {
    auto is_bare = [&](const std::string& name) {
      for (const char* key : bare) {
        if (EqualsNoCase(name, key)) return true;
      }
      return false;
    };
    const CDwItem* written_first = nullptr;
    if (first != nullptr) {
      for (const CDwItem& item : attributes.Items()) {
        if (EqualsNoCase(item.Name, first)) {
          written_first = &item;
          Item(item, true);
          Out_ += ' ';
          break;
        }
      }
    }
    for (const CDwItem& item : attributes.Items()) {
      if (&item == written_first) continue;
      Item(item, is_bare(item.Name));
      Out_ += ' ';
    }
  }

  void Block(const std::string& keyword, const CDwAttributes& attributes, const char* first = nullptr,
             std::initializer_list<const char*> bare = {}) {
    Out_ += keyword;
    Out_ += '(';
    Attributes(attributes, first, bare);
    Out_ += ')';
    Out_ += kLineEnd;
  }

  void Table(const CDwTable& table) {
    Out_ += "table(";
    for (size_t i = 0; i < table.Columns.size(); ++i) {
      if (i > 0) {
        Out_ += kLineEnd;
        Out_ += ' ';
      }
      Out_ += "column=(";
      Attributes(table.Columns[i].Attributes, nullptr, {"name"});
      Out_ += ") ";
    }
    if (!table.Columns.empty() && !table.Attributes.Empty()) {
      Out_ += kLineEnd;
      Out_ += ' ';
    }
    Attributes(table.Attributes, nullptr, {});
    Out_ += ')';
    Out_ += kLineEnd;
  }

  void Data(const CDwData& data) {
    if (data.Rows.empty()) {
      Out_ += "data(null ) ";
      return;
    }
    Out_ += "data(";
    for (size_t row = 0; row < data.Rows.size(); ++row) {
      if (row > 0) Out_ += kLineEnd;
      for (const CDwCell& cell : data.Rows[row]) {
        AppendDataValue(cell, Out_, Lead_);
        Out_ += ',';
      }
    }
    Out_ += ") ";
  }

 private:
  std::string& Out_;
  CDwLeadBytes Lead_;
};

}  // namespace

std::string WriteDwData(const CDwModel& model, unsigned code_page) {
  std::string out;
  CWriter(out, code_page).Data(model.Data);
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

}  // namespace dwsyntax
