// Writes each parity case as <name>.kit.xlsx through the kit, and as
// <name>.lxw.xlsx through libxlsxwriter's own calls in its normal mode, and
// <name>.lxw-cm.xlsx in its constant-memory mode where the case fits it.
// check_xlsx_parity.py compares them.
//
//   xlsx_parity_books <output folder\>
//
// Prints "case <name> <files...>" per case written; exits 1
// when a book could not be written.
#include <cstdio>
#include <string>

#include "tests/kit/xlsx_parity/kit_case_writer.h"
#include "tests/kit/xlsx_parity/lxw_case_writer.h"
#include "tests/kit/xlsx_parity/parity_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xlsx_parity_books <output folder\\>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool written = true;
  for (const parity::ParityCase& parityCase : parity::ParityCases()) {
    const std::string base = folder + parityCase.Name;
    std::string files = parityCase.Name + ".kit.xlsx " + parityCase.Name + ".lxw.xlsx";
    bool ok = parity::WriteThroughKit(parityCase, base + ".kit.xlsx") &&
              parity::WriteThroughLibrary(parityCase, base + ".lxw.xlsx", false);
    if (ok && parity::FitsConstantMemory(parityCase)) {
      ok = parity::WriteThroughLibrary(parityCase, base + ".lxw-cm.xlsx", true);
      files += " " + parityCase.Name + ".lxw-cm.xlsx";
    }
    if (ok) std::printf("case %s %s\n", parityCase.Name.c_str(), files.c_str());
    written = written && ok;
  }
  return written ? 0 : 1;
}
