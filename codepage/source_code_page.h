// The ANSI code page one conversion runs under. A PowerBuilder process has
// one, its Windows' own: a user of the DataWindows' language would have the
// code page of their script. The objects' fonts tell which script that is
// when they name one; otherwise the characters of a source exported in
// Unicode tell which code page holds them. Names that become text of the
// conversion (a sheet name taken from a file name) have their say where the
// sources leave the choice open.
//
// Both velmora-convert and pbrt-describe ask this, each of its sources.
#ifndef VELMORA_CODEPAGE_SOURCE_CODE_PAGE_H_
#define VELMORA_CODEPAGE_SOURCE_CODE_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page_characters.h"

// What decides the code page a source asks for.
enum class ESourceNeedBasis {
  Fonts,       // the most frequent `font.charset` among its objects that names a script
  AnsiText,    // ANSI text beyond ASCII whose fonts name no script: 1252, as its bytes say nothing more
  Characters,  // its characters: the code page that holds them (none needed for ASCII)
};

struct CSourceNeed {
  std::string Path;
  // Fonts and AnsiText: the code page the source asks for whatever else the
  // conversion holds. Characters: the one its characters ask for alone, 0
  // when they are all ASCII and any code page does.
  unsigned CodePage = 0;
  ESourceNeedBasis Basis = ESourceNeedBasis::Fonts;
  // Its characters beyond ASCII, where its encoding tells them (UTF-8 or
  // UTF-16LE with its mark), whatever the basis; empty for ANSI text.
  platform::CCharacterCounts Characters;
};

// Reads what a source asks for from its file's bytes (UTF-8 or UTF-16LE
// with its mark, or ANSI text of any code page). Fonts that name a script
// decide (the most frequent; a tie goes to the one named first); else the
// characters of a Unicode export; else 1252 for ANSI text beyond ASCII.
CSourceNeed ReadSourceNeed(const std::string& path, std::string_view bytes);

// What a name that becomes text of the conversion asks for, as characters
// do: the first code page that holds its characters (the one that holds
// most of them when none holds all), 0 when they are all ASCII. `path`
// names the source it belongs to.
CSourceNeed ReadNameNeed(const std::string& path, std::wstring_view name);

// The code page one source converts under when alone: the one it asks for,
// 1252 when any code page does.
unsigned SourceCodePage(std::string_view bytes);

// The code page of one conversion: `given` when not 0. Otherwise, when the
// fonts or ANSI text of sources ask for one, that one, provided it holds the
// characters of the sources whose characters decide; when none do, the
// first code page that holds all those characters (1252 when there are none
// beyond ASCII). Failing that, the code page every source asks for on its
// own, if they agree (characters are then lost: see LostCharacterWarnings).
// False, with a message naming the sources, their code pages and why, and
// --codepage, when they do not.
bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources, unsigned& codePage,
                              std::string& error);

// The same with the needs of names beside the sources': chosen as above
// for the sources and the names together where that succeeds, else for the
// sources alone (a name's characters the code page lacks are the caller's
// to handle, never a reason to refuse). The error names sources only.
bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources,
                              const std::vector<CSourceNeed>& names, unsigned& codePage, std::string& error);

// One line per source whose characters have no place in `codePage`: the
// file, how many there are, what they become, and the code page that holds
// them where one does ("jp.srd: 14 characters have no place in ANSI code
// page 1252 and become \"?\" (code page 932 holds them: --codepage 932)").
std::vector<std::string> LostCharacterWarnings(const std::vector<CSourceNeed>& sources, unsigned codePage);

#endif  // VELMORA_CODEPAGE_SOURCE_CODE_PAGE_H_
