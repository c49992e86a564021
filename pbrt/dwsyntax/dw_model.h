// The model of one DataWindow as its source syntax describes it.
//
// Everything the source holds is kept, attribute by attribute and in order:
// the global `datawindow(...)` attributes, the bands, the table with its
// columns, groups, objects of every type (unknown ones too), crosstab,
// sparse, the typed rows of a `data(...)` block, and other blocks such as
// `htmltable(...)` or `export.xml(...)` as written. Objects, bands and
// table columns are found by name regardless of letter case; call Reindex
// after adding or renaming any of them.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_MODEL_H_
#define VELMORA_PBRT_DWSYNTAX_DW_MODEL_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dwsyntax/dw_attributes.h"
#include "dwsyntax/dw_data.h"

namespace pbrt::dwsyntax {

// A block that is kept as written: `keyword(attributes)`.
struct CDwBlock {
  std::string Keyword;  // as written: "htmltable", "export.xml", "sparse"
  CDwAttributes Attributes;
};

// `header(...)`, `detail(...)`, `header.1(...)`, `header[2](...)`, `tree.level.1(...)`.
struct CDwBand {
  std::string Name;  // lower-cased
  CDwAttributes Attributes;
};

// One `column=(...)` of `table(...)`.
struct CDwTableColumn {
  CDwAttributes Attributes;  // type=, name=, dbname=, values=, initial=, ... in order
  CDwColumnType Type;        // from type=
  std::string Name;          // from name=, as written

  // `values=` read as a code table: "display<TAB>data/display<TAB>data/".
  struct CCodeEntry {
    std::string Display;
    std::string Data;
  };
  std::vector<CCodeEntry> CodeTable() const;
  // The same for any code table text (a Values set by Modify, for one).
  static std::vector<CCodeEntry> ParseCodeTable(std::string_view values);
};

struct CDwTable {
  std::vector<CDwTableColumn> Columns;
  CDwAttributes Attributes;  // everything but the columns: retrieve=, arguments=, sort=, update=, ...
};

// `group(level=N ... by=(...) newpage=yes ...)`.
struct CDwGroup {
  int Level = 0;             // from level=
  CDwAttributes Attributes;  // level= included, in its written place

  std::vector<std::string> ByColumns() const;  // the entries of by=
  bool NewPage() const;                        // newpage=yes
};

// `text(...)`, `column(...)`, `compute(...)`, ... `Type` is the keyword
// lower-cased, as Describe(".Type") reports it.
struct CDwObject {
  std::string Type;
  CDwAttributes Attributes;

  std::string_view Name() const { return Attributes.Text("name"); }
  std::string_view Band() const { return Attributes.Text("band"); }
};

struct CDwModel {
  std::string ExportHeader;    // text after $PBExportHeader$, empty when absent
  std::string ExportComments;  // text after $PBExportComments$
  int Release = 0;             // 0 when there is no release statement
  CDwAttributes DataWindow;
  std::vector<CDwBand> Bands;
  CDwTable Table;
  std::vector<CDwGroup> Groups;
  std::vector<CDwObject> Objects;
  bool HasCrosstab = false;
  CDwBlock Crosstab;
  bool HasSparse = false;
  CDwBlock Sparse;
  std::vector<CDwBlock> OtherBlocks;  // in source order
  bool HasData = false;               // a data(...) block was given
  CDwData Data;

  // Index into Objects / Bands / Table.Columns, or -1. Case-insensitive.
  int FindObject(std::string_view name) const;
  int FindBand(std::string_view name) const;
  int FindColumn(std::string_view name) const;
  // Rebuilds the name indexes; the first of equal names wins.
  void Reindex();

 private:
  std::unordered_map<std::string, int> ObjectIndex;
  std::unordered_map<std::string, int> BandIndex;
  std::unordered_map<std::string, int> ColumnIndex;
};

bool operator==(const CDwBlock& a, const CDwBlock& b);
bool operator==(const CDwBand& a, const CDwBand& b);
bool operator==(const CDwTableColumn& a, const CDwTableColumn& b);
bool operator==(const CDwTable& a, const CDwTable& b);
bool operator==(const CDwGroup& a, const CDwGroup& b);
bool operator==(const CDwObject& a, const CDwObject& b);
// Compares the content; the name indexes follow from it.
bool operator==(const CDwModel& a, const CDwModel& b);
bool operator!=(const CDwModel& a, const CDwModel& b);

// True for the band names `header`, `detail`, `summary`, `footer`,
// `header.N`, `trailer.N`, `header[N]`, `tree.level.N` (any letter case).
bool IsBandName(std::string_view name);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_MODEL_H_
