/*
 * Parses DataWindow source in one pass with a CParser built over a CDwLexer, filling the caller's
 * CDwModel as Run meets header lines, release statements and keyword( blocks. Blocks are read as
 * nested item lists by ParseItems and ParseValue, then filed by AddBlock. Data values go through
 * ParseDataBlock and are converted straight into rows once the table is known, or buffered until
 * the end. Checks that need the whole model are noted per block, kept by KeepBlockChecks for
 * objects and bands, and run last. Fail records the first error, and every caller then passes it
 * up by returning false.
 */
#include "dwsyntax/dw_parser.h"

#include <cstdlib>
#include <new>

#include "dwsyntax/dw_lexer.h"
#include "dwsyntax/dw_tabbed_attributes.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::dwsyntax {

namespace {

// Deeper nesting than any real source has; guards the recursion.
constexpr int kMaxDepth = 64;

// Lower-case type keywords; IsObjectType compares exactly, so callers pass a lower-cased keyword.
const char* const kObjectTypes[] = {"text",           "column",   "compute", "line",   "rectangle",
                                    "roundrectangle", "ellipse",  "oval",    "bitmap", "report",
                                    "graph",          "groupbox", "button",  "ole",    "tableblob"};

bool IsObjectType(std::string_view keyword) {
  for (const char* type : kObjectTypes) {
    if (keyword == type) return true;
  }
  return false;
}

// Accepts only 1 to 9 ASCII digits and no sign, so atoi cannot overflow an int (at most
// 999999999); empty or longer text is refused and leaves value untouched.
bool ReadInteger(std::string_view text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(std::string(text).c_str());
  return true;
}

// One value of a data block as written.
struct CRawDataValue {
  std::string Text;
  bool Quoted;
  size_t Offset;
};

// An attribute of an object or band that can be judged only once the whole
// source is read: a column object's id=, which names a column of the table,
// and an expression, which names columns and computed fields.
struct CPendingCheck {
  enum class EKind : unsigned char { ColumnId, Expression };
  EKind Kind;
  size_t Offset;          // of the attribute's name
  std::string Attribute;  // as written
  std::string Text;       // the id, or the expression (for a property, the text after its tab)
  int Owner = -1;         // index in Objects, or in Bands when OwnerIsBand
  bool OwnerIsBand = false;
};

class CParser {
 public:
  CParser(std::string_view text, CDwModel& model, const CDwLeadBytes& lead, FDwExpressionCheck checkExpression)
      : Text(text), Lexer(text, lead), DwModel(model), CheckExpression(checkExpression) {}

  bool Run();
  // Only the first failure is recorded; later calls leave its offset and message as they were.
  void Fail(size_t offset, std::string message) {
    if (Failed) return;
    Failed = true;
    ErrorAt = offset;
    ErrorText = std::move(message);
  }
  size_t ErrorOffset() const { return ErrorAt; }
  const std::string& ErrorMessage() const { return ErrorText; }

 private:
  bool NextToken(CDwToken& token);
  bool ReadHeaderLine();
  bool ParseRelease(size_t offset);
  bool ParseItems(std::vector<CDwItem>& items, size_t openOffset, const std::string& opener, int depth);
  bool ParseValue(CDwAttributeValue& value, const std::string& name, size_t nameOffset, int depth);
  bool ParseBareValue(CDwToken& token, CDwAttributeValue& value);
  bool ParseIndexedAttribute(CDwItem& item, size_t nameOffset, int depth);
  void NoteBlockAttribute(const CDwItem& item, size_t nameOffset);
  bool CheckColumnType(const std::vector<CDwItem>& column, size_t typeOffset);
  bool ParseDataBlock(size_t openOffset);
  bool AddDataValue(CDwToken& token);
  void JoinUnquotedTime(CDwToken& token);
  void EndDataBlock(bool nullClause);
  bool AddDataCell(const std::string& text, bool quoted, size_t offset);
  bool AddBlock(const std::string& keyword, std::vector<CDwItem> items, size_t offset);
  bool AddTable(std::vector<CDwItem> items, size_t offset);
  void KeepBlockChecks(size_t objects, size_t bands);
  bool ConvertData();
  bool RunPendingChecks();
  bool CheckColumnId(const CPendingCheck& check);
  bool CheckPendingExpression(const CPendingCheck& check);

  std::string_view Text;
  CDwLexer Lexer;
  CDwModel& DwModel;
  FDwExpressionCheck CheckExpression;
  bool Failed = false;
  size_t ErrorAt = 0;
  std::string ErrorText;

  bool SawDataWindow = false;
  bool SawTable = false;
  size_t DataOffset = 0;
  std::vector<CRawDataValue> RawData;
  size_t DataValues = 0;                   // converted so far
  bool PendingNullClause = false;          // `data(null )` read before the table
  std::string Block;                       // lower-cased keyword of the block being read
  std::vector<CPendingCheck> BlockChecks;  // of the block being read
  std::vector<CPendingCheck> Checks;       // of the objects and bands, in source order
};

// A lexer error becomes the parser's failure here, so callers only have to return false.
bool CParser::NextToken(CDwToken& token) {
  if (Lexer.Next(token)) return true;
  Fail(Lexer.ErrorOffset(), Lexer.ErrorMessage());
  return false;
}

// Reads one export header line when the text starts with one, optionally after 'HA':
// '$PBExportHeader$d_x.srd\r\n' stores 'd_x.srd', without the marker and the trailing CR. For any
// other text it returns false and consumes nothing, and Run lexes that text as tokens.
bool CParser::ReadHeaderLine() {
  std::string_view rest = Lexer.Rest();
  // Skipping two characters drops only 'HA' and leaves the '$' that both markers start with.
  size_t skip = StartsWith(rest, "HA$") ? 2 : 0;
  rest.remove_prefix(skip);
  static const std::string_view kHeader = "$PBExportHeader$";
  static const std::string_view kComments = "$PBExportComments$";
  std::string* target = nullptr;
  size_t length = 0;
  if (StartsWith(rest, kHeader)) {
    target = &DwModel.ExportHeader;
    length = kHeader.size();
  } else if (StartsWith(rest, kComments)) {
    target = &DwModel.ExportComments;
    length = kComments.size();
  } else {
    return false;
  }
  size_t end = rest.find('\n');
  std::string_view line = rest.substr(length, end == std::string_view::npos ? std::string_view::npos : end - length);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  target->assign(line);
  Lexer.SkipLine();
  return true;
}

// A version as exports write it: `9`, `10.5`, `12.6`, `19`.
bool ReadVersion(std::string_view text, double& value) {
  // Both parts must be 1 to 9 digits before strtod reads the value: '12.5' gives 12.5, while
  // '12.', '.5' and '1e3' are refused.
  size_t dot = text.find('.');
  int whole = 0, fraction = 0;
  if (!ReadInteger(text.substr(0, dot), whole)) return false;
  if (dot != std::string_view::npos && !ReadInteger(text.substr(dot + 1), fraction)) return false;
  value = std::strtod(std::string(text).c_str(), nullptr);
  return true;
}

// The number must be a Word token that reads as a version, and a following ';' is optional. A
// second release is refused at its keyword, judged by Release no longer being 0.
bool CParser::ParseRelease(size_t offset) {
  CDwToken number;
  if (!NextToken(number)) return false;
  double release = 0;
  if (number.TokenKind != CDwToken::EKind::Word || !ReadVersion(number.Text, release)) {
    Fail(number.Offset, "'release' must be followed by a version number");
    return false;
  }
  if (Lexer.PeekChar() == ';') {
    CDwToken semicolon;
    NextToken(semicolon);
  }
  if (DwModel.Release != 0) {
    Fail(offset, "a second 'release' statement");
    return false;
  }
  DwModel.Release = release;
  return true;
}

bool CParser::ParseBareValue(CDwToken& token, CDwAttributeValue& value) {
  value = CDwAttributeValue::MakeBare(std::move(token.Text));
  // `char(10)`, `decimal(2)`: a word glued to a parenthesis is one value.
  if (Lexer.Touches('(') && !Lexer.ReadBalanced(value.Text)) {
    Fail(Lexer.ErrorOffset(), Lexer.ErrorMessage());
    return false;
  }
  return true;
}

// `crosstabdata(1)="..."`: crosstabs name attributes with an index, which
// was read as a bare value glued to its parentheses; it names the value
// after the '='.
bool CParser::ParseIndexedAttribute(CDwItem& item, size_t nameOffset, int depth) {
  CDwToken equals;
  if (!NextToken(equals)) return false;
  // The bare text read so far, such as 'crosstabdata(1)', becomes the name, and the value after
  // '=' replaces it. The '=' token is taken without a check because callers have peeked it.
  item.Name = std::move(item.Value.Text);
  return ParseValue(item.Value, item.Name, nameOffset, depth);
}

// A word becomes a bare value with any glued parentheses, and quoted text keeps its quote
// character. A '(' opens a nested list whose opener 'name=(' labels its errors and marks table
// columns. Any other token, such as ',', ')', ';' or the end, means the attribute has no value,
// reported at its name.
bool CParser::ParseValue(CDwAttributeValue& value, const std::string& name, size_t nameOffset, int depth) {
  CDwToken token;
  if (!NextToken(token)) return false;
  switch (token.TokenKind) {
    case CDwToken::EKind::Word:
      return ParseBareValue(token, value);
    case CDwToken::EKind::Quoted:
      value = CDwAttributeValue::MakeQuoted(std::move(token.Text), token.Quote);
      return true;
    case CDwToken::EKind::LeftParen: {
      std::vector<CDwItem> items;
      if (!ParseItems(items, token.Offset, name + "=(", depth + 1)) return false;
      value = CDwAttributeValue::MakeList(std::move(items));
      return true;
    }
    default:
      Fail(nameOffset, "the attribute '" + name + "' has no value");
      return false;
  }
}

// Reads items up to the ')' matching the one at openOffset: 'name=value' pairs, bare and quoted
// values, and unnamed nested lists, with commas skipped. Depth 1 is a block's own list, so
// 'table(column=(...))' reads the column's list at depth 2.
bool CParser::ParseItems(std::vector<CDwItem>& items, size_t openOffset, const std::string& opener, int depth) {
  // Refusing depth beyond 64 bounds the recursion on very deep nesting.
  if (depth > kMaxDepth) {
    Fail(openOffset, "parentheses nested too deeply");
    return false;
  }
  // A column of the table: its type is judged when its list is read.
  const bool tableColumn = depth == 2 && Block == "table" && EqualsNoCase(opener, "column=(");
  size_t typeOffset = 0;
  CDwToken token;
  for (;;) {
    if (!NextToken(token)) return false;
    switch (token.TokenKind) {
      case CDwToken::EKind::RightParen:
        // A table column's type is judged as soon as its list closes, so the error points at its
        // type=.
        return !tableColumn || CheckColumnType(items, typeOffset);
      case CDwToken::EKind::Comma:
        continue;
      case CDwToken::EKind::End:
        Fail(openOffset, "'" + opener + "' is never closed");
        return false;
      case CDwToken::EKind::Word: {
        if (Lexer.PeekChar() == '=') {
          CDwToken equals;
          NextToken(equals);
          CDwItem item;
          item.Name = std::move(token.Text);
          if (!ParseValue(item.Value, item.Name, token.Offset, depth)) return false;
          // Only the block's own attributes are noted for later checks; attributes inside nested
          // lists are not.
          if (depth == 1) NoteBlockAttribute(item, token.Offset);
          // The first type= is the one judged, as CheckColumnType also takes the first. An offset
          // of 0 means none was seen, and no attribute can sit at 0 because the block keyword
          // comes first.
          if (tableColumn && typeOffset == 0 && EqualsNoCase(item.Name, "type")) typeOffset = token.Offset;
          items.push_back(std::move(item));
        } else {
          CDwItem item;
          if (!ParseBareValue(token, item.Value)) return false;
          // A bare value followed by '=' is an indexed name such as 'crosstabdata(1)='.
          if (Lexer.PeekChar() == '=' && !ParseIndexedAttribute(item, token.Offset, depth)) return false;
          items.push_back(std::move(item));
        }
        continue;
      }
      case CDwToken::EKind::Quoted: {
        if (Lexer.PeekChar() == '=') {
          Fail(token.Offset, "a quoted text cannot name an attribute");
          return false;
        }
        CDwItem item;
        item.Value = CDwAttributeValue::MakeQuoted(std::move(token.Text), token.Quote);
        items.push_back(std::move(item));
        continue;
      }
      case CDwToken::EKind::LeftParen: {
        CDwItem item;
        std::vector<CDwItem> nested;
        if (!ParseItems(nested, token.Offset, "(", depth + 1)) return false;
        item.Value = CDwAttributeValue::MakeList(std::move(nested));
        items.push_back(std::move(item));
        continue;
      }
      case CDwToken::EKind::Equals:
        Fail(token.Offset, "'=' without an attribute name");
        return false;
      case CDwToken::EKind::Semicolon:
        Fail(token.Offset, "unexpected ';' inside '" + opener + "'");
        return false;
    }
  }
}

// Which block the attribute belongs to is known only once the block is
// read (KeepBlockChecks); so is whether it is a column object.
void CParser::NoteBlockAttribute(const CDwItem& item, size_t nameOffset) {
  // Notes checks for one block-level attribute: any id=, and, only when an expression check is
  // given, a computed field's expression= or the text after the first tab of another value.
  // Whether the block is a column object is known only later. Lists hold neither.
  if (item.Value.IsList()) return;
  const std::string& text = item.Value.Text;
  if (EqualsNoCase(item.Name, "id")) {
    BlockChecks.push_back(CPendingCheck{CPendingCheck::EKind::ColumnId, nameOffset, item.Name, text, -1, false});
    return;
  }
  if (CheckExpression == nullptr) return;
  // A computed field's expression is the whole value, blanks and tabs included.
  if (EqualsNoCase(item.Name, "expression") && Block == "compute") {
    BlockChecks.push_back(CPendingCheck{CPendingCheck::EKind::Expression, nameOffset, item.Name, text, -1, false});
    return;
  }
  const size_t tab = text.find('\t');
  // Attributes whose tabs belong to their own text are skipped. For '0', a tab, then ' if(x > 1,
  // 255, 0)', the trimmed 'if(x > 1, 255, 0)' is judged.
  if (tab == std::string::npos || HoldsNoExpression(item.Name)) return;
  // A default with nothing after its tab has no expression.
  std::string_view expression = Trim(std::string_view(text).substr(tab + 1));
  if (expression.empty()) return;
  BlockChecks.push_back(
      CPendingCheck{CPendingCheck::EKind::Expression, nameOffset, item.Name, std::string(expression), -1, false});
}

// Takes the first non-list type= and name= of the column's items. A column without type= passes,
// since typeOffset stays 0; otherwise an unknown type such as 'lnog' fails at its type= name.
bool CParser::CheckColumnType(const std::vector<CDwItem>& column, size_t typeOffset) {
  std::string_view type, name;
  for (const CDwItem& item : column) {
    if (item.Value.IsList()) continue;
    if (type.empty() && EqualsNoCase(item.Name, "type")) type = item.Value.Text;
    if (name.empty() && EqualsNoCase(item.Name, "name")) name = item.Value.Text;
  }
  if (typeOffset == 0 || CDwColumnType::Parse(type).Known) return true;
  Fail(typeOffset, "the type '" + std::string(type) + "' of column '" + std::string(name) +
                       "' is not a column type (char(n), long, ulong, number, real, decimal(n), date, "
                       "datetime, time, timestamp, int, longlong or blob)");
  return false;
}

// Values go straight into rows only when the table has columns and nothing is buffered. Once one
// value is buffered, every later one is too, so the values never change order. With no columns,
// the values wait for ConvertData, which reports them.
bool CParser::AddDataValue(CDwToken& token) {
  const bool quoted = token.TokenKind == CDwToken::EKind::Quoted;
  const size_t columns = DwModel.Table.Columns.size();
  // With the table known, values are converted as they come: no copy of the
  // block's text is kept.
  if (SawTable && columns > 0 && RawData.empty()) return AddDataCell(token.Text, quoted, token.Offset);
  RawData.push_back(CRawDataValue{std::move(token.Text), quoted, token.Offset});
  return true;
}

// PowerBuilder writes a datetime unquoted, its time one blank after its
// date; any other blank separates two values.
void CParser::JoinUnquotedTime(CDwToken& token) {
  // Only a bare date text touching a blank can be joined. With the table known, the value's column
  // is the next slot: with 3 columns, 4 converted and 1 buffered, the index is (4 + 1) % 3 = 2,
  // and only a DateTime column joins.
  if (token.TokenKind != CDwToken::EKind::Word || !IsDateText(token.Text) || !Lexer.Touches(' ')) return;
  const size_t columns = DwModel.Table.Columns.size();
  if (SawTable && columns > 0) {
    const size_t columnIndex = (DataValues + RawData.size()) % columns;
    if (DwModel.Table.Columns[columnIndex].Type.Base != EDwBaseType::DateTime) return;
  }
  // The lookahead runs on a copy, so an unsuited next token leaves the real lexer where it was; a
  // lexer error there is ignored.
  CDwLexer ahead = Lexer;
  CDwToken time;
  const size_t blank = Lexer.Offset();
  // The time must be a word starting right after one blank, so two blanks keep two values.
  if (!ahead.Next(time) || time.TokenKind != CDwToken::EKind::Word || time.Offset != blank + 1 ||
      !IsTimeText(time.Text)) {
    return;
  }
  Lexer = ahead;
  token.Text += ' ';
  token.Text += time.Text;
}

// `data(null )` is one row holding null where the table has one column, and
// how an empty data clause is written where it has more.
void CParser::EndDataBlock(bool nullClause) {
  if (!nullClause) return;
  if (!SawTable) {
    PendingNullClause = true;
    return;
  }
  if (DwModel.Table.Columns.size() == 1) return;
  if (!RawData.empty()) {
    RawData.pop_back();
    return;
  }
  std::vector<CDwRow>& rows = DwModel.Data.Rows;
  rows.back().pop_back();
  if (rows.back().empty()) rows.pop_back();
  --DataValues;
}

// Reads one data( block after its '('. Several blocks add to the same rows, and errors about the
// number of values point at the first block.
bool CParser::ParseDataBlock(size_t openOffset) {
  if (!DwModel.HasData) DataOffset = openOffset;
  DwModel.HasData = true;
  size_t values = 0;
  bool trailingComma = false;
  bool lastIsBareNull = false;
  CDwToken token;
  for (;;) {
    if (!NextToken(token)) return false;
    switch (token.TokenKind) {
      case CDwToken::EKind::RightParen:
        // Only 'data(null )' counts as the clause: one value, a bare null, no comma. 'data(null,)'
        // holds a real null value, and a quoted 'null' is text.
        EndDataBlock(values == 1 && !trailingComma && lastIsBareNull);
        return true;
      case CDwToken::EKind::Comma:
        // Also before the ')': it ends the last row and is no value.
        trailingComma = true;
        continue;
      case CDwToken::EKind::Word:
      case CDwToken::EKind::Quoted:
        // Values are separated by commas or by blanks alike.
        lastIsBareNull = token.TokenKind == CDwToken::EKind::Word && EqualsNoCase(token.Text, "null");
        JoinUnquotedTime(token);
        if (!AddDataValue(token)) return false;
        ++values;
        trailingComma = false;
        continue;
      case CDwToken::EKind::End:
        Fail(openOffset, "'data(' is never closed");
        return false;
      default:
        Fail(token.Offset, "a data block holds only values separated by commas or blanks");
        return false;
    }
  }
}

// Each column= list becomes one table column that holds its items as attributes, with Type and
// Name read from type= and name=. Every other item, a non-list column= included, stays a table
// attribute.
bool CParser::AddTable(std::vector<CDwItem> items, size_t offset) {
  if (SawTable) {
    Fail(offset, "a second 'table(' block");
    return false;
  }
  SawTable = true;
  for (CDwItem& item : items) {
    if (EqualsNoCase(item.Name, "column") && item.Value.IsList()) {
      CDwTableColumn column;
      for (CDwItem& entry : item.Value.Items) column.Attributes.Append(std::move(entry));
      column.Type = CDwColumnType::Parse(column.Attributes.Text("type"));
      column.Name = std::string(column.Attributes.Text("name"));
      DwModel.Table.Columns.push_back(std::move(column));
    } else {
      DwModel.Table.Attributes.Append(std::move(item));
    }
  }
  return true;
}

// Files a block by its lower-cased keyword; crosstab, sparse and unknown blocks keep the keyword
// as written. Table items go to AddTable whole, because it splits them into columns.
bool CParser::AddBlock(const std::string& keyword, std::vector<CDwItem> items, size_t offset) {
  const std::string lower = ToLowerAscii(keyword);
  CDwAttributes attributes;
  if (lower != "table") {
    for (CDwItem& item : items) attributes.Append(std::move(item));
  }
  if (lower == "datawindow") {
    if (SawDataWindow) {
      Fail(offset, "a second 'datawindow(' block");
      return false;
    }
    SawDataWindow = true;
    DwModel.DataWindow = std::move(attributes);
  } else if (IsBandName(lower)) {
    for (const CDwBand& band : DwModel.Bands) {
      if (band.Name == lower) {
        Fail(offset, "the band '" + lower + "' is given twice");
        return false;
      }
    }
    DwModel.Bands.push_back(CDwBand{lower, std::move(attributes)});
  } else if (lower == "table") {
    return AddTable(std::move(items), offset);
  } else if (lower == "group") {
    CDwGroup group;
    // level= must be 1 to 9 digits with a value from 1, so a missing level, '0' or '-1' is
    // refused.
    if (!ReadInteger(attributes.Text("level"), group.Level) || group.Level < 1) {
      Fail(offset, "'group(' needs level= with a level from 1");
      return false;
    }
    group.Attributes = std::move(attributes);
    DwModel.Groups.push_back(std::move(group));
  } else if (lower == "crosstab" || lower == "sparse") {
    bool& seen = lower == "crosstab" ? DwModel.HasCrosstab : DwModel.HasSparse;
    if (seen) {
      Fail(offset, "a second '" + lower + "(' block");
      return false;
    }
    seen = true;
    (lower == "crosstab" ? DwModel.Crosstab : DwModel.Sparse) = CDwBlock{keyword, std::move(attributes)};
  } else if (IsObjectType(lower) || (lower.find('.') == std::string::npos && attributes.Has("band"))) {
    DwModel.Objects.push_back(CDwObject{lower, std::move(attributes)});
  } else {
    DwModel.OtherBlocks.push_back(CDwBlock{keyword, std::move(attributes)});
  }
  return true;
}

// Appends one value as the next cell, in column DataValues % columns: with 3 columns the fifth
// value (DataValues 4) is column 1 of row 2. Callers make sure the table has columns. The cell is
// added before conversion, so a blank value that does not convert is still kept.
bool CParser::AddDataCell(const std::string& text, bool quoted, size_t offset) {
  const size_t columns = DwModel.Table.Columns.size();
  const size_t columnIndex = DataValues % columns;
  const CDwTableColumn& column = DwModel.Table.Columns[columnIndex];
  std::vector<CDwRow>& rows = DwModel.Data.Rows;
  if (columnIndex == 0) {
    rows.emplace_back();
    rows.back().reserve(columns);
  }
  rows.back().emplace_back();
  ++DataValues;
  std::string message;
  if (ConvertDataValue(column.Type, text, quoted, rows.back().back(), message)) return true;
  // An empty text is no value of any type: the item stays null.
  if (Trim(text, " \t").empty()) return true;
  Fail(offset, "row " + std::to_string(rows.size()) + ", column '" + column.Name + "': " + message);
  return false;
}

// Runs once after all blocks. It checks that all values, converted and buffered, fill whole rows,
// then converts the buffered ones in source order. ColumnCount is set even when there is no data.
bool CParser::ConvertData() {
  const size_t columns = DwModel.Table.Columns.size();
  DwModel.Data.ColumnCount = columns;
  // A null clause read before the table stands for no row unless the table has exactly one column,
  // so the last buffered value is dropped.
  if (PendingNullClause && columns != 1 && !RawData.empty()) RawData.pop_back();
  const size_t total = DataValues + RawData.size();
  if (total == 0) return true;
  if (columns == 0) {
    Fail(DataOffset, "the data block has values but the table has no columns");
    return false;
  }
  // For example, 7 values with 3 columns fail, reported at the first data block.
  if (total % columns != 0) {
    Fail(DataOffset, "the data block holds " + std::to_string(total) + " values, not whole rows of " +
                         std::to_string(columns) + " columns");
    return false;
  }
  // Values that came before the table.
  for (const CRawDataValue& raw : RawData) {
    if (!AddDataCell(raw.Text, raw.Quoted, raw.Offset)) return false;
  }
  RawData.clear();
  return true;
}

// The checks noted while a block was read stay with the object or band it
// became; any other block's are dropped.
void CParser::KeepBlockChecks(size_t objects, size_t bands) {
  const bool object = DwModel.Objects.size() > objects;
  const bool band = DwModel.Bands.size() > bands;
  if (object || band) {
    for (CPendingCheck& check : BlockChecks) {
      if (check.Kind == CPendingCheck::EKind::ColumnId && !(object && DwModel.Objects.back().Type == "column")) {
        continue;
      }
      check.Owner = static_cast<int>(object ? DwModel.Objects.size() : DwModel.Bands.size()) - 1;
      check.OwnerIsBand = !object;
      Checks.push_back(std::move(check));
    }
  }
  BlockChecks.clear();
}

// An id must be digits naming a column from 1: with 3 columns, id=3 passes, while id=0, id=4 and
// id=x fail.
bool CParser::CheckColumnId(const CPendingCheck& check) {
  const size_t columns = DwModel.Table.Columns.size();
  int id = 0;
  if (ReadInteger(check.Text, id) && id >= 1 && static_cast<size_t>(id) <= columns) return true;
  Fail(check.Offset, "the column object '" + std::string(DwModel.Objects[check.Owner].RuntimeName()) +
                         "' has id=" + check.Text + ", which names no column of the table (it has " +
                         std::to_string(columns) + (columns == 1 ? " column)" : " columns)"));
  return false;
}

bool CParser::CheckPendingExpression(const CPendingCheck& check) {
  std::string why;
  if (CheckExpression(DwModel, check.Text, why)) return true;
  // A band is named by its band name plus the attribute, as in 'header.color'. An object is named
  // by its runtime name, with the attribute added except for expression=.
  std::string owner =
      check.OwnerIsBand ? DwModel.Bands[check.Owner].Name : std::string(DwModel.Objects[check.Owner].RuntimeName());
  if (check.OwnerIsBand || !EqualsNoCase(check.Attribute, "expression")) owner += "." + check.Attribute;
  Fail(check.Offset, "the expression of '" + owner + "' " + why);
  return false;
}

// Run once the whole source is read: ids name the table's columns and
// expressions name computed fields, wherever either stands.
bool CParser::RunPendingChecks() {
  for (const CPendingCheck& check : Checks) {
    const bool ok = check.Kind == CPendingCheck::EKind::ColumnId ? CheckColumnId(check) : CheckPendingExpression(check);
    if (!ok) return false;
  }
  return true;
}

bool CParser::Run() {
  CDwToken token;
  for (;;) {
    std::string_view rest = Lexer.Rest();
    // Header lines are looked for before each token, because the lexer would otherwise read them
    // as tokens. A $PB line that is neither header goes on to the lexer.
    if ((StartsWith(rest, "$PB") || StartsWith(rest, "HA$PB")) && ReadHeaderLine()) continue;
    if (!NextToken(token)) return false;
    if (token.TokenKind == CDwToken::EKind::End) break;
    if (token.TokenKind != CDwToken::EKind::Word) {
      Fail(token.Offset, "expected a block name such as 'datawindow(' here");
      return false;
    }
    if (EqualsNoCase(token.Text, "release")) {
      if (!ParseRelease(token.Offset)) return false;
      continue;
    }
    CDwToken open;
    if (!NextToken(open)) return false;
    if (open.TokenKind != CDwToken::EKind::LeftParen) {
      Fail(token.Offset, "expected '(' after '" + token.Text + "'");
      return false;
    }
    if (EqualsNoCase(token.Text, "data")) {
      if (!ParseDataBlock(token.Offset)) return false;
      continue;
    }
    std::vector<CDwItem> items;
    // Block is set before the items are read, since ParseItems and NoteBlockAttribute test it for
    // table columns and computed fields.
    Block = ToLowerAscii(token.Text);
    if (!ParseItems(items, token.Offset, token.Text + "(", 1)) return false;
    const size_t objects = DwModel.Objects.size(), bands = DwModel.Bands.size();
    if (!AddBlock(token.Text, std::move(items), token.Offset)) return false;
    KeepBlockChecks(objects, bands);
  }
  // The failure is placed at the end of the text, with its own message for text holding only
  // blanks.
  if (!SawDataWindow) {
    Fail(Text.size(), Text.find_first_not_of(" \t\r\n") == std::string_view::npos
                          ? "the syntax is empty"
                          : "the syntax has no 'datawindow(' block");
    return false;
  }
  // Data is converted and the model reindexed before the checks, so every check runs against the
  // finished model.
  if (!ConvertData()) return false;
  DwModel.Reindex();
  return RunPendingChecks();
}

}  // namespace

std::string CDwSyntaxError::Text() const {
  return "line " + std::to_string(Line) + ", position " + std::to_string(Position) + ": " + Message;
}

// Model and error are reset first, and the model is emptied again on any failure. Offsets count
// from the text after a stripped byte-order mark, and LineAndPosition reads that same text. Only
// bad_alloc is caught; it reports offset 0, the start of the text.
bool ParseDwSyntax(std::string_view text, CDwModel& model, CDwSyntaxError& error, unsigned codePage,
                   FDwExpressionCheck checkExpression) {
  model = CDwModel();
  error = CDwSyntaxError();
  // A UTF-8 byte-order mark left in front of a syntax string is no content.
  std::string_view body = text;
  if (StartsWith(body, "\xEF\xBB\xBF")) body.remove_prefix(3);
  bool ok = false;
  size_t offset = 0;
  try {
    CParser parser(body, model, CDwLeadBytes::For(codePage), checkExpression);
    ok = parser.Run();
    if (!ok) {
      offset = parser.ErrorOffset();
      error.Message = parser.ErrorMessage();
    }
  } catch (const std::bad_alloc&) {
    ok = false;
    error.Message = "not enough memory for the syntax";
  }
  if (!ok) {
    LineAndPosition(body, offset, error.Line, error.Position);
    model = CDwModel();
  }
  return ok;
}

}  // namespace pbrt::dwsyntax
