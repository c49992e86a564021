/*
 * Holds the name lookups, code table parsing, group helpers, band name checks and equality for the
 * DataWindow model. FindObject, FindBand and FindColumn lower-case the name and look it up in maps
 * that only Reindex fills, so the results go stale after Objects, Bands or Table.Columns change
 * until Reindex runs again. Code tables and by= lists are read on each call from the stored
 * attributes, not cached.
 */
#include "dwsyntax/dw_model.h"

namespace pbrt::dwsyntax {

namespace {

// The key is lower-cased the same way Reindex builds it, so any letter case matches.
int FindIn(const std::unordered_map<std::string, int>& index, std::string_view name) {
  auto found = index.find(ToLowerAscii(name));
  return found == index.end() ? -1 : found->second;
}

// An empty suffix is no number, so "header." and "trailer." are not band names.
bool IsNumberSuffix(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::vector<CDwTableColumn::CCodeEntry> CDwTableColumn::CodeTable() const {
  return ParseCodeTable(Attributes.Text("values"));
}

// Entries are split at '/', then split into display and data at the first tab. An entry without a
// tab serves as both, and empty entries, such as after a final '/', are skipped. Example:
// "Yes\tY/No\tN/" gives {Yes, Y} and {No, N}.
std::vector<CDwTableColumn::CCodeEntry> CDwTableColumn::ParseCodeTable(std::string_view values) {
  std::vector<CCodeEntry> entries;
  while (!values.empty()) {
    size_t end = values.find('/');
    std::string_view entry = values.substr(0, end);
    size_t tab = entry.find('\t');
    if (tab != std::string_view::npos) {
      entries.push_back(CCodeEntry{std::string(entry.substr(0, tab)), std::string(entry.substr(tab + 1))});
    } else if (!entry.empty()) {
      entries.push_back(CCodeEntry{std::string(entry), std::string(entry)});
    }
    if (end == std::string_view::npos) break;
    values.remove_prefix(end + 1);
  }
  return entries;
}

std::vector<std::string> CDwGroup::ByColumns() const {
  std::vector<std::string> columns;
  const CDwAttributeValue* by = Attributes.Find("by");
  if (by == nullptr) return columns;
  // A single by= value gives one name. In a list, each plain item is taken and nested lists are
  // skipped.
  if (!by->IsList()) {
    columns.push_back(by->Text);
    return columns;
  }
  for (const CDwItem& item : by->Items) {
    if (!item.Value.IsList()) columns.push_back(item.Value.Text);
  }
  return columns;
}

// An absent newpage=, or any value but yes in some letter case, is false.
bool CDwGroup::NewPage() const { return EqualsNoCase(Attributes.Text("newpage"), "yes"); }

int CDwModel::FindObject(std::string_view name) const { return FindIn(ObjectIndex, name); }
int CDwModel::FindBand(std::string_view name) const { return FindIn(BandIndex, name); }
int CDwModel::FindColumn(std::string_view name) const { return FindIn(ColumnIndex, name); }

void CDwModel::Reindex() {
  ObjectIndex.clear();
  BandIndex.clear();
  ColumnIndex.clear();
  // Unnamed objects are not indexed. emplace does not overwrite, so the first of equal names keeps
  // the index.
  for (size_t i = 0; i < Objects.size(); ++i) {
    std::string_view name = Objects[i].Name();
    if (!name.empty()) ObjectIndex.emplace(ToLowerAscii(name), static_cast<int>(i));
  }
  for (size_t i = 0; i < Bands.size(); ++i) BandIndex.emplace(ToLowerAscii(Bands[i].Name), static_cast<int>(i));
  for (size_t i = 0; i < Table.Columns.size(); ++i) {
    ColumnIndex.emplace(ToLowerAscii(Table.Columns[i].Name), static_cast<int>(i));
  }
}

bool IsBandName(std::string_view name) {
  static const char* const kPlain[] = {"header", "detail", "summary", "footer"};
  for (const char* plain : kPlain) {
    if (EqualsNoCase(name, plain)) return true;
  }
  for (std::string_view prefix :
       {std::string_view("header."), std::string_view("trailer."), std::string_view("tree.level.")}) {
    if (StartsWithNoCase(name, prefix) && IsNumberSuffix(name.substr(prefix.size()))) return true;
  }
  // StartsWithNoCase guarantees that name is not empty before back() is used. substr(7, size - 8)
  // strips "header[" and "]", so "header[]" fails.
  if (StartsWithNoCase(name, "header[") && name.back() == ']') {
    return IsNumberSuffix(name.substr(7, name.size() - 8));
  }
  return false;
}

bool operator==(const CDwBlock& a, const CDwBlock& b) { return a.Keyword == b.Keyword && a.Attributes == b.Attributes; }
bool operator==(const CDwBand& a, const CDwBand& b) { return a.Name == b.Name && a.Attributes == b.Attributes; }
// Only the type spelling is compared, because Base, Size and Known are all derived from it.
bool operator==(const CDwTableColumn& a, const CDwTableColumn& b) {
  return a.Attributes == b.Attributes && a.Type.Spelling == b.Type.Spelling && a.Name == b.Name;
}
bool operator==(const CDwTable& a, const CDwTable& b) { return a.Columns == b.Columns && a.Attributes == b.Attributes; }
bool operator==(const CDwGroup& a, const CDwGroup& b) { return a.Level == b.Level && a.Attributes == b.Attributes; }
bool operator==(const CDwObject& a, const CDwObject& b) { return a.Type == b.Type && a.Attributes == b.Attributes; }

// Crosstab and Sparse are compared only when present, so leftover content in an absent block does
// not matter. The name indexes are not compared.
bool operator==(const CDwModel& a, const CDwModel& b) {
  return a.ExportHeader == b.ExportHeader && a.ExportComments == b.ExportComments && a.Release == b.Release &&
         a.DataWindow == b.DataWindow && a.Bands == b.Bands && a.Table == b.Table && a.Groups == b.Groups &&
         a.Objects == b.Objects && a.HasCrosstab == b.HasCrosstab && (!a.HasCrosstab || a.Crosstab == b.Crosstab) &&
         a.HasSparse == b.HasSparse && (!a.HasSparse || a.Sparse == b.Sparse) && a.OtherBlocks == b.OtherBlocks &&
         a.HasData == b.HasData && a.Data == b.Data;
}
bool operator!=(const CDwModel& a, const CDwModel& b) { return !(a == b); }

}  // namespace pbrt::dwsyntax
