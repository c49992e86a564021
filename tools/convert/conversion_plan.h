// What the converter settles before the runtime and the library are
// loaded: the ANSI code page the conversion runs under, and the refusals
// that need neither.
#ifndef VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_
#define VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_

#include <optional>
#include <vector>

#include "codepage/source_code_page.h"
#include "convert_options.h"

struct CConversionPlan {
  explicit CConversionPlan(const CConvertOptions& options) : Options(options) {}

  const CConvertOptions& Options;
  // What each source asks for; a source that cannot be read asks for
  // nothing here: loading it says why.
  std::vector<CSourceNeed> Needs;
  unsigned CodePage = 0;  // the conversion's, once chosen
};

// Runs the checks, in this order: the output is no DataWindow source (a
// workbook written over it would lose it); the sources' code pages agree
// (this chooses plan.CodePage); --which-codepage is answered with it; the
// process runs under it; the sheet names can be written. The exit status
// the run ends with, when one refuses (why is said, as Refuse says it) or
// answers; none when the conversion goes on.
std::optional<int> CheckBeforeTheLibrary(CConversionPlan& plan);

// Says which code page the conversion runs under, then, as warnings, the
// characters of the sources that it lacks.
void AnnounceCodePage(const CConversionPlan& plan);

#endif  // VELMORA_TOOLS_CONVERT_CONVERSION_PLAN_H_
