// What the converter settles before the runtime and the library are
// loaded: how the sources are converted, the ANSI code page the conversion
// runs under, the names the library is given in it (sheets, output, the
// library path's folders), and the refusals that need neither.
#ifndef VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_
#define VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_

#include <optional>
#include <string>
#include <vector>

#include "codepage/source_code_page.h"
#include "convert_options.h"
#include "library_path.h"
#include "output_target.h"
#include "sheet_name_check.h"

struct CConversionPlan {
  explicit CConversionPlan(const CConvertOptions& options) : Options(options) {}

  const CConvertOptions& Options;
  // What each source asks for; a source that cannot be read asks for
  // nothing here: loading it says why.
  std::vector<CSourceNeed> Needs;
  // The one source goes through Report2Excel: --composite, or a composite
  // given alone without --composite (CompositeByStyle, which is told).
  bool Composite = false;
  bool CompositeByStyle = false;
  unsigned CodePage = 0;  // the conversion's, once chosen
  // Once the process is known to run under the code page:
  CSheetNames SheetNames;  // not made for a composite, whose sheets the library names
  COutputTarget Output;
  CLibraryFolders LibraryFolders;
};

// Runs the checks, in this order: the output is no DataWindow source (a
// workbook written over it would lose it); a composite is converted alone
// (this settles plan.Composite); the sources' code pages agree, the sheet
// names' characters having their say (this chooses plan.CodePage);
// --which-codepage is answered with it; the process runs under it; the
// sheet names can be written; the output and the --lib folders have names
// the library can be given (without --lib, the sources' folders make the
// library path, and one without such a name is left out of it). The exit
// status the run ends with, when one refuses (why is said, as Refuse says
// it) or answers; none when the conversion goes on.
std::optional<int> CheckBeforeTheLibrary(CConversionPlan& plan);

// Says which code page the conversion runs under and, for a composite given
// without --composite, that it goes through Report2Excel; then, as
// warnings, the characters of the sources that the code page lacks and the
// sheet names that fell back for want of one.
void AnnounceCodePage(const CConversionPlan& plan);

#endif  // VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_
