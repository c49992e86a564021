#include "layout/band_names.h"

#include "context/text_helpers.h"

std::string BandName(EBandKind kind, int level) {
  const std::string number = std::to_string(level);
  switch (kind) {
    case EBandKind::Header:
      return "header";
    case EBandKind::CrosstabHeader:
      return "header[" + number + "]";
    case EBandKind::GroupHeader:
      return "header." + number;
    case EBandKind::TreeLevel:
      return "tree.level." + number;
    case EBandKind::Detail:
      return "detail";
    case EBandKind::GroupTrailer:
      return "trailer." + number;
    case EBandKind::Summary:
      return "summary";
    case EBandKind::Footer:
      return "footer";
  }
  return std::string();
}

bool IsTreeLevelBand(const std::string& band) { return band.rfind("tree.level.", 0) == 0; }

long PrintedBandPosition(const std::string& band, int groupLevels) {
  if (band == BandName(EBandKind::Header)) return 1;
  if (band == BandName(EBandKind::Detail)) return groupLevels + 2;
  if (band == BandName(EBandKind::Summary)) return 2 * groupLevels + 3;
  if (band == BandName(EBandKind::Footer)) return 2 * groupLevels + 4;
  size_t at = band.find("header.");
  if (at != std::string::npos) return ReadDecimalInt(band.substr(at + 7)) + 1;
  at = band.find("trailer.");
  if (at != std::string::npos) {
    // Trailers close inner groups first: level N prints after level N + 1.
    const long level = ReadDecimalInt(band.substr(at + 8));
    return groupLevels + 2 + (groupLevels - level + 1);
  }
  return 0;
}
