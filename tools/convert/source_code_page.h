// The ANSI code page one conversion runs under. A PowerBuilder process has
// one, its Windows' own: a user of the DataWindows' language would have the
// code page of their script. The objects' fonts tell which script that is.
#ifndef VELMORA_TOOLS_CONVERT_SOURCE_CODE_PAGE_H_
#define VELMORA_TOOLS_CONVERT_SOURCE_CODE_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

// The code page a source's text needs: that of the most frequent
// `font.charset` among its objects that names a script (a tie goes to the one
// named first), 1252 when none does. `bytes` is the file as exported (UTF-8,
// UTF-16LE with its mark, or ANSI text of any code page).
unsigned SourceCodePage(std::string_view bytes);

struct CSourceNeed {
  std::string Path;
  unsigned CodePage = 0;
};

// The code page of one conversion: `given` when not 0, otherwise the one
// every source needs. False, with a message naming the sources, their code
// pages and --codepage, when the sources need different ones.
bool ChooseConversionCodePage(unsigned given, const std::vector<CSourceNeed>& sources, unsigned& codePage,
                              std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_SOURCE_CODE_PAGE_H_
