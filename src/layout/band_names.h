// The bands of a DataWindow: their names as Describe gives them, and the
// order in which they print: header, group headers (outer first), tree
// levels, detail, group trailers (inner first), summary, footer.
#ifndef VELMORA_LAYOUT_BAND_NAMES_H_
#define VELMORA_LAYOUT_BAND_NAMES_H_

#include <string>

enum class EBandKind {
  Header,
  CrosstabHeader,  // one per header row of a crosstab: "header[1]", ...
  GroupHeader,
  TreeLevel,
  Detail,
  GroupTrailer,
  Summary,
  Footer,
};

// The name of a band: "header", "header[2]", "header.1", "tree.level.3",
// "detail", "trailer.1", "summary", "footer". The level counts for the kinds
// that have levels only.
std::string BandName(EBandKind kind, int level = 0);

// Whether the band is a level of a tree view ("tree.level.N").
bool IsTreeLevelBand(const std::string& band);

// Where a band prints among the bands of a DataWindow with groupLevels group
// levels, from 1 (the header) to 2 * groupLevels + 4 (the footer); 0 for a
// band outside that order (tree levels, crosstab header rows, unknown names).
long PrintedBandPosition(const std::string& band, int groupLevels);

#endif  // VELMORA_LAYOUT_BAND_NAMES_H_
