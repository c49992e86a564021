// GetRow, CurrentRow, RowCount, Page, PageCount, PageAbs, PageAcross,
// PageCountAcross, RowHeight, LookUpDisplay, Describe, GetText, IsRowNew,
// IsRowModified, IsSelected, Bitmap, Paint. GetRow and RowCount come from the
// evaluation and its rows; CurrentRow, RowHeight, LookUpDisplay, Describe and
// GetText ask the evaluator's context and cannot be evaluated without one;
// so does IsExpanded.
// The stand-in does not paginate: all rows are on page 1 of 1, across too.
// Its rows are as retrieved: none new, modified or selected.
#include "expr/dw_eval_context.h"
#include "expr/dw_function_support.h"
#include "expr/dw_number_text.h"
#include "expr/dw_row_source.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

CDwSignature Signature(int minArgs, int maxArgs, const char* params, char result) {
  CDwSignature s;
  s.MinArgs = minArgs;
  s.MaxArgs = maxArgs;
  s.Params = params;
  s.Result = result;
  return s;
}

}  // namespace

void RegisterDwRowFunctions(CDwFunctionRegistry& registry) {
  registry.Register("getrow", Signature(0, 0, "", 'n'), [](CDwCall& call, CDwValue& r) {
    r.SetNumber(static_cast<double>(call.Row()));
    return true;
  });
  registry.Register("rowcount", Signature(0, 0, "", 'n'), [](CDwCall& call, CDwValue& r) {
    r.SetNumber(static_cast<double>(call.Source().RowCount()));
    return true;
  });
  registry.Register("currentrow", Signature(0, 0, "", 'n'), [](CDwCall& call, CDwValue& r) {
    if (!call.Context()) return false;
    r.SetNumber(static_cast<double>(call.Context()->CurrentRow()));
    return true;
  });
  auto one = [](CDwCall&, CDwValue& r) {
    r.SetNumber(1);
    return true;
  };
  for (const char* name : {"page", "pagecount", "pageabs", "pageacross", "pagecountacross"}) {
    registry.Register(name, Signature(0, 0, "", 'n'), one);
  }
  auto no = [](CDwCall&, CDwValue& r) {
    r.SetBoolean(false);
    return true;
  };
  for (const char* name : {"isrownew", "isrowmodified", "isselected"}) {
    registry.Register(name, Signature(0, 0, "", 'b'), no);
  }
  // IsExpanded(row, level): a TreeView DataWindow opens with its groups
  // expanded down to tree.defaultexpandtolevel, and the stand-in's rows stay
  // as they opened; other DataWindows have nothing expanded.
  registry.Register("isexpanded", Signature(2, 2, "n", 'b'), [](CDwCall& call, CDwValue& r) {
    const CDwValue* row = call.Arg(0);
    const CDwValue* level = call.Arg(1);
    if (!row || !level) return false;
    if (row->IsNull() || level->IsNull()) {
      r.SetNull();
      return true;
    }
    if (row->Kind() != EDwValueKind::Number || level->Kind() != EDwValueKind::Number || !call.Context()) return false;
    std::string answer;
    double expandTo = 0;
    if (!call.Context()->Describe("DataWindow.Tree.DefaultExpandToLevel", answer) ||
        !ParseDwNumberText(answer, expandTo)) {
      expandTo = 0;
    }
    r.SetBoolean(level->AsNumber() >= 1 && level->AsNumber() <= expandTo);
    return true;
  });
  // The text of the current row's item in the column that has the focus, as
  // its edit control shows it; empty when no column has the focus.
  registry.Register("gettext", Signature(0, 0, "", 's'), [](CDwCall& call, CDwValue& r) {
    const IDwEvalContext* context = call.Context();
    if (!context) return false;
    std::string text;
    int column = context->CurrentColumn();
    long row = context->CurrentRow();
    if (column > 0 && row > 0 && !context->LookUpDisplay(column, row, text)) return false;
    r.SetString(text);
    return true;
  });
  registry.Register("rowheight", Signature(0, 0, "", 'n'), [](CDwCall& call, CDwValue& r) {
    double height = 0;
    if (!call.Context() || !call.Context()->RowHeight(call.Row(), height)) return false;
    r.SetNumber(height);
    return true;
  });
  // LookUpDisplay(column): the argument is a column reference, not a value.
  registry.Register("lookupdisplay", Signature(1, 1, "c", 's'), [](CDwCall& call, CDwValue& r) {
    std::string text;
    if (!call.Context() || !call.Context()->LookUpDisplay(call.ArgColumn(0), call.Row(), text)) return false;
    r.SetString(text);
    return true;
  });
  registry.Register("describe", Signature(1, 1, "s", 's'), [](CDwCall& call, CDwValue& r) {
    const CDwValue* request = call.Arg(0);
    if (!request) return false;
    if (request->IsNull()) {
      r.SetNull();
      return true;
    }
    std::string answer;
    if (request->Kind() != EDwValueKind::String || !call.Context() ||
        !call.Context()->Describe(request->AsString(), answer)) {
      return false;
    }
    r.SetString(answer);
    return true;
  });
  // Bitmap(file) and Paint(text) give their text: what a computed field shows
  // (a picture's file name, a painted text) is the engine's business.
  auto sameText = [](const CDwArgs& a, CDwValue& r) {
    r.SetString(a.Text(0));
    return true;
  };
  RegisterDwStrict(registry, "bitmap", 1, 1, "s", 's', sameText);
  RegisterDwStrict(registry, "paint", 1, 1, "s", 's', sameText);
}

}  // namespace pbrt::expr
