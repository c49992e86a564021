#include "layout/column_grid.h"

#include "context/converter_context.h"
#include "layout/layout_store_syntax.h"

CColumnGrid::CColumnGrid(CConverterContext* context) : Context(context) {
  Columns = context->CreateDataStore(kGridColumnStoreSyntax);
  PageBreaks = context->CreateDataStore(kPageBreakStoreSyntax);
}
