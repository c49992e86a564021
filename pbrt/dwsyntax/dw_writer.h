// Writes a CDwModel back as DataWindow source: the text DataWindow.Syntax
// answers, which ParseDwSyntax compiles to an equal model.
//
// Form (what readers of the syntax scan for): one block per line, CR LF line
// ends, attributes separated by one blank, each block closed by " )":
//   release 9;
//   datawindow(units=0 ... )
//   header(height=72 ... )                 the bands in model order
//   table(column=(type=long ... name=id ... ) ... retrieve="..." )
//   group(level=1 by=("dept_id" ) newpage=yes ... )
//   column(name=emp_id band=detail id=1 row_in_detail=2 ... )
//   ...objects, crosstab, sparse, other blocks
// `group(level=N ` always starts a group, and `name=` always comes first in
// an object, both written bare as are newpage= and row_in_detail=.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_WRITER_H_
#define VELMORA_PBRT_DWSYNTAX_DW_WRITER_H_

#include <string>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwsyntax {

struct CDwWriteOptions {
  bool ExportHeader = false;  // the $PBExportHeader$ / $PBExportComments$ lines, when the model has them
  bool Data = false;          // the data clause after the table (when the model has one)
  unsigned CodePage = 0;      // of the model's texts; 0 for the process's ANSI code page
};

std::string WriteDwSyntax(const CDwModel& model, const CDwWriteOptions& options = {});

// The data clause alone: "data(" each value followed by "," with a CR LF
// after each row, then ") ". Without rows it is exactly "data(null ) ".
std::string WriteDwData(const CDwModel& model, unsigned codePage = 0);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_WRITER_H_
