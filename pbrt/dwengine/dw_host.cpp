/*
 * Makes DataStores and controls by compiling syntax into a CDwDataWindow and handing it to a
 * window, and builds report stores and composite children from the rows of a child DataWindow that
 * a parent row selects. The selection pairs the child's arguments= with the report's
 * nest_arguments by position. Each argument filters one child column, found by name or by reading
 * the retrieve text, in SQL form or in the painter's PBSELECT form. The extern "C" exports wrap
 * the C++ functions, catch every exception and copy error texts into the caller's buffer.
 */
#include "dwengine/dw_host.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "dwengine/dw_expressions.h"
#include "dwengine/dw_library.h"
#include "dwengine/dw_retrieval_arguments.h"
#include "dwengine/dw_window.h"
#include "dwsyntax/dw_source_file.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

// The first text of a list entry: `("expr")` or `"expr"` alike.
std::string FirstText(const dwsyntax::CDwAttributeValue& value) {
  // A list recurses into its first item, so nested lists also end at their first text; an empty
  // list gives empty text.
  if (!value.IsList()) return value.Text;
  return value.Items.empty() ? std::string() : FirstText(value.Items.front().Value);
}

std::vector<std::string> ListTexts(const dwsyntax::CDwAttributeValue* list) {
  std::vector<std::string> texts;
  // A missing attribute or a plain value gives no entries.
  if (list == nullptr || !list->IsList()) return texts;
  for (const auto& item : list->Items) texts.push_back(FirstText(item.Value));
  return texts;
}

// Dots count as name characters, so a qualified name like table.column is taken whole.
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The column a painter's PBSELECT compares with the argument `key`
// (":name", lower case) in `retrieve` (lower case):
// WHERE( EXP1 ="table.column" OP ="=" EXP2 =":name" ), the column name
// possibly quoted; 0 when none.
int PbSelectColumn(const CDwDataWindow& dw, const std::string& retrieve, const std::string& key) {
  // These are the characters around the tokens of the painter's notation: blanks, the = after each
  // keyword, quotes and ~ escapes.
  auto isNoise = [](char c) { return c == ' ' || c == '=' || c == '"' || c == '~' || c == '\t'; };
  for (size_t at = retrieve.find(key); at != std::string::npos; at = retrieve.find(key, at + 1)) {
    size_t after = at + key.size();
    // A match followed by a name character is a longer argument, as :id inside :idx, and is
    // skipped.
    if (after < retrieve.size() && IsNamePart(retrieve[after])) continue;
    // Searches back from the argument for the nearest exp2, then the nearest op before it, then
    // the nearest exp1 before that.
    size_t exp2 = retrieve.rfind("exp2", at);
    size_t op = retrieve.rfind("op", exp2);
    size_t exp1 = retrieve.rfind("exp1", op);
    if (exp2 == std::string::npos || op == std::string::npos || exp1 == std::string::npos) continue;
    bool argumentOnly = true;
    // The argument must be the whole content of exp2 apart from noise.
    for (size_t i = exp2 + 4; i < at; ++i) argumentOnly = argumentOnly && isNoise(retrieve[i]);
    std::string comparison;
    for (size_t i = op + 2; i < exp2; ++i) {
      // Only blanks, quotes and tildes are dropped, so the keyword's own = stays: OP ="=" reads
      // "==" and passes, while OP =">" reads "=>" and does not.
      if (retrieve[i] != ' ' && retrieve[i] != '"' && retrieve[i] != '~') comparison += retrieve[i];
    }
    if (!argumentOnly || comparison != "==") continue;
    std::string name;
    for (size_t i = exp1 + 4; i < op; ++i) {
      if (!isNoise(retrieve[i])) name += retrieve[i];
    }
    // Only the part after the last dot is looked up, so "emp.dept_id" is looked up as dept_id.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    // A name that is not a column lets the search go on to the next occurrence of the argument.
    if (int column = dw.FindColumn(name)) return column;
  }
  return 0;
}

// The column that `retrieve` compares with ":argument" (`table.column = :argument`); 0 when none.
int RetrieveColumn(const CDwDataWindow& dw, const std::string& argument) {
  // Both the retrieve text and the key are lower-cased, so the match ignores case.
  std::string retrieve = dwsyntax::ToLowerAscii(dw.Model().Table.Attributes.Text("retrieve"));
  std::string key = ":" + dwsyntax::ToLowerAscii(argument);
  for (size_t at = retrieve.find(key); at != std::string::npos; at = retrieve.find(key, at + 1)) {
    size_t after = at + key.size();
    if (after < retrieve.size() && IsNamePart(retrieve[after])) continue;
    // Walks back over blanks to an =, then over blanks to the name before it: in "where
    // emp.dept_id = :dept" the name is emp.dept_id, looked up as dept_id.
    size_t i = at;
    while (i > 0 && retrieve[i - 1] == ' ') --i;
    // Only an argument whose nearest non-blank character before it is = goes on.
    if (i == 0 || retrieve[i - 1] != '=') continue;
    --i;
    while (i > 0 && retrieve[i - 1] == ' ') --i;
    size_t end = i;
    while (i > 0 && IsNamePart(retrieve[i - 1])) --i;
    std::string name = retrieve.substr(i, end - i);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    if (int column = dw.FindColumn(name)) return column;
  }
  // When no SQL-style comparison names a column, the painter's PBSELECT notation is tried.
  return PbSelectColumn(dw, retrieve, key);
}

// The rows of `child` that parent row `row` selects through the report's
// nest_arguments; false with the reason when an argument cannot be evaluated.
bool SelectNestedRows(const CDwDataWindow& parent, const dwsyntax::CDwObject& report, long row,
                      const CDwDataWindow& child, std::vector<dwsyntax::CDwRow>& rows, std::string& error) {
  // Arguments are paired with nest_arguments by position; extra entries on either side are
  // ignored.
  std::vector<std::string> names = ListTexts(child.Model().Table.Attributes.Find("arguments"));
  std::vector<std::string> expressions = ListTexts(report.Attributes.Find("nest_arguments"));
  std::vector<std::pair<int, expr::CDwValue>> filters;
  for (size_t i = 0; i < names.size() && i < expressions.size(); ++i) {
    int column = child.FindColumn(names[i]);
    // An argument whose name is itself a child column filters that column; otherwise the retrieve
    // text decides.
    if (column == 0) column = RetrieveColumn(child, names[i]);
    // An argument with no column to filter is never evaluated, so its expression cannot refuse the
    // selection.
    if (column == 0) continue;
    expr::CDwValue value;
    if (!EvaluateDwExpression(parent, expressions[i], row, value)) {
      error = "nest argument " + std::to_string(i + 1) + " (" + expressions[i] + ") cannot be evaluated";
      return false;
    }
    filters.emplace_back(column, value);
  }
  // A child row is kept only when it equals the value of every filter; with no filters, every row
  // is kept. Rows are numbered from 1, so row r is Data.Rows[r - 1].
  for (long r = 1; r <= child.RowCount(); ++r) {
    bool selected = true;
    for (const auto& filter : filters) {
      expr::CDwValue item;
      // A cell that cannot be read counts as not equal.
      if (!child.GetItem(r, filter.first, item) ||
          expr::CompareDwValues(item, filter.second) != expr::EDwOrder::Equal) {
        selected = false;
        break;
      }
    }
    if (selected) rows.push_back(child.Model().Data.Rows[r - 1]);
  }
  return true;
}

// The values of the report's nest_arguments at parent row `row`, bound to
// the child's retrieval arguments in order; one that cannot be evaluated
// stays null.
void BindNestArguments(const CDwDataWindow& parent, const dwsyntax::CDwObject& report, long row, CDwDataWindow& child) {
  std::vector<std::string> expressions = ListTexts(report.Attributes.Find("nest_arguments"));
  // The whole list is replaced and sized to the nest_arguments count, so values bound earlier are
  // lost.
  child.ArgumentValues.assign(expressions.size(), expr::CDwValue());
  for (size_t i = 0; i < expressions.size(); ++i) {
    if (!EvaluateDwExpression(parent, expressions[i], row, child.ArgumentValues[i])) child.ArgumentValues[i].SetNull();
  }
  // Called after the arguments change, as SetDwRetrievalArgument also does, so that evaluation
  // state kept from the old values is not reused.
  child.EvalState().Forget();
}

}  // namespace

bool SetDwRetrievalArgument(HWND handle, std::string_view name, std::string_view text) {
  CDwDataWindow* dw = FindDwWindow(handle);
  if (dw == nullptr) return false;
  // The index is the argument's position in arguments=. The text must read as that argument's
  // declared type before anything is stored.
  int index = FindDwRetrievalArgument(dw->Model(), name);
  expr::CDwValue value;
  if (index < 0 ||
      !DwRetrievalArgumentValue(DwRetrievalArguments(dw->Model())[static_cast<size_t>(index)].Type, text, value)) {
    return false;
  }
  // Grows the list when fewer values are bound than this position needs; the added entries are
  // default-constructed.
  if (dw->ArgumentValues.size() <= static_cast<size_t>(index))
    dw->ArgumentValues.resize(static_cast<size_t>(index) + 1);
  dw->ArgumentValues[static_cast<size_t>(index)] = value;
  dw->EvalState().Forget();
  return true;
}

HWND CreateDwDataStore(std::string_view syntax, std::string* error) {
  std::string why;
  auto dw = CompileDw(syntax, why);
  if (!dw) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  // The window takes ownership of the compiled DataWindow.
  HWND handle = CreateDwWindow(std::move(dw));
  if (handle == nullptr && error != nullptr) *error = "the DataWindow's window cannot be created";
  return handle;
}

HWND CreateDwDataStoreFromFile(const std::string& path, std::string* error) {
  std::string text, why;
  if (!dwsyntax::LoadDwSourceFile(path, text, why)) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return CreateDwDataStore(text, error);
}

bool DestroyDwDataStore(HWND handle) { return DestroyDwWindow(handle); }

HWND CreateDwControl(HWND parent, int x, int y, int width, int height) {
  if (parent == nullptr) return nullptr;
  // A control starts with the DataWindow of an empty model, which CompileDwInto later replaces.
  return CreateDwControlWindow(std::make_unique<CDwDataWindow>(dwsyntax::CDwModel()), parent,
                               RECT{x, y, x + width, y + height});
}

bool CompileDwInto(HWND handle, std::string_view syntax, std::string* error) {
  // This reason stands when the handle is not the engine's, for which nothing is compiled.
  std::string why = "not a DataWindow of the engine";
  std::unique_ptr<CDwDataWindow> dw;
  if (FindDwWindow(handle) != nullptr) dw = CompileDw(syntax, why);
  // Replacement is tried only with a compiled DataWindow, so a syntax that does not compile leaves
  // the old one in place.
  if (dw && ReplaceDwWindowDataWindow(handle, std::move(dw))) return true;
  if (error != nullptr) *error = why;
  return false;
}

void SetDwHostLibraryPath(std::string_view folders) { SetDwLibraryPath(folders); }

CDwDataWindow* FindDwDataStore(HWND handle) { return FindDwWindow(handle); }

void RetrieveCompositeChild(HWND parent, std::string_view report, HWND child) {
  const CDwDataWindow* parentDw = FindDwWindow(parent);
  CDwDataWindow* childDw = FindDwWindow(child);
  // Without a parent DataWindow the index is -1, so the check below returns before parentDw is
  // dereferenced.
  int index = parentDw ? parentDw->Model().FindObject(report) : -1;
  if (childDw == nullptr || index < 0) return;
  const dwsyntax::CDwObject& object = parentDw->Model().Objects[index];
  // Only a report object with nest_arguments is filled; anything else leaves the child as it is.
  if (object.Type != "report" || object.Attributes.Find("nest_arguments") == nullptr) return;
  std::vector<dwsyntax::CDwRow> selected;
  std::string why;
  // The nest arguments are evaluated at the composite's first row; a failure returns before the
  // child is changed.
  if (!SelectNestedRows(*parentDw, object, 1, *childDw, selected, why)) return;
  childDw->Model().Data.Rows = std::move(selected);
  BindNestArguments(*parentDw, object, 1, *childDw);
}

HWND CreateDwReportStore(HWND parent, std::string_view report, long row, const char* rows, std::string* error) {
  std::string why;
  HWND handle = nullptr;
  const CDwDataWindow* parentDw = FindDwWindow(parent);
  int index = parentDw ? parentDw->Model().FindObject(report) : -1;
  HWND child = nullptr;
  if (parentDw == nullptr) {
    why = "not a DataWindow of the engine";
  } else if (index < 0 || parentDw->Model().Objects[index].Type != "report") {
    why = "no report object " + std::string(report);
  } else if (row < 1 || row > parentDw->RowCount()) {
    why = "no parent row " + std::to_string(row);
  } else if ((child = GetDwChild(parent, report)) == nullptr) {
    why = "the report's DataWindow object cannot be loaded";
  } else {
    const CDwDataWindow& childDw = *FindDwWindow(child);
    std::vector<dwsyntax::CDwRow> selected;
    // When data text is given, row selection and its possible failure are skipped; selected stays
    // empty, so ImportText fills a DataWindow that starts with no rows.
    if (rows != nullptr || SelectNestedRows(*parentDw, parentDw->Model().Objects[index], row, childDw, selected, why)) {
      // Works on a copy of the child's model, so the child from GetDwChild keeps its own rows.
      dwsyntax::CDwModel model = childDw.Model();
      model.Data.Rows = std::move(selected);
      auto dw = std::make_unique<CDwDataWindow>(std::move(model));
      BindNestArguments(*parentDw, parentDw->Model().Objects[index], row, *dw);
      // A negative ImportText result refuses the store with its reason, and the new DataWindow is
      // released at the end of the block.
      if (rows == nullptr || dw->ImportText(rows, why) >= 0) {
        handle = CreateDwWindow(std::move(dw));
        if (handle == nullptr) why = "the DataWindow's window cannot be created";
      }
    }
  }
  if (handle == nullptr && error != nullptr) *error = why;
  return handle;
}

}  // namespace pbrt::dwengine

namespace {

// Copies at most size - 1 bytes and always terminates them: with size 4, "no path" becomes "no ".
// A null buffer or a size of 0 or less writes nothing.
void CopyError(const std::string& text, char* error, long size) {
  if (error == nullptr || size <= 0) return;
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

}  // namespace

extern "C" {

HWND __stdcall DwHostCreateDataStore(const char* syntax, char* error, long errorSize) {
  // Every export catches all exceptions so that none crosses the C boundary, and reports any of
  // them as out of memory.
  try {
    std::string why = "no syntax";
    // A null syntax keeps the reason "no syntax".
    HWND handle = syntax ? pbrt::dwengine::CreateDwDataStore(syntax, &why) : nullptr;
    if (handle == nullptr) CopyError(why, error, errorSize);
    return handle;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return nullptr;
  }
}

HWND __stdcall DwHostCreateDataStoreFromFile(const char* path, char* error, long errorSize) {
  try {
    std::string why = "no path";
    HWND handle = path ? pbrt::dwengine::CreateDwDataStoreFromFile(path, &why) : nullptr;
    if (handle == nullptr) CopyError(why, error, errorSize);
    return handle;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return nullptr;
  }
}

// Returns 1 when a DataStore of the engine was destroyed, otherwise 0.
long __stdcall DwHostDestroyDataStore(HWND handle) { return pbrt::dwengine::DestroyDwDataStore(handle) ? 1 : 0; }

HWND __stdcall DwHostCreateControl(HWND parent, long x, long y, long width, long height) {
  try {
    return pbrt::dwengine::CreateDwControl(parent, x, y, width, height);
  } catch (...) {
    return nullptr;
  }
}

long __stdcall DwHostCompileInto(HWND handle, const char* syntax, char* error, long errorSize) {
  try {
    std::string why = "no syntax";
    // A null syntax skips compilation and reports "no syntax".
    if (syntax != nullptr && pbrt::dwengine::CompileDwInto(handle, syntax, &why)) return 1;
    CopyError(why, error, errorSize);
    return 0;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return 0;
  }
}

HWND __stdcall DwHostCreateReportStore(HWND parent, const char* report, long row, const char* rows, char* error,
                                       long errorSize) {
  try {
    std::string why = "no report name";
    // A null report name keeps "no report name"; the other checks are made by CreateDwReportStore.
    HWND handle = report ? pbrt::dwengine::CreateDwReportStore(parent, report, row, rows, &why) : nullptr;
    if (handle == nullptr) CopyError(why, error, errorSize);
    return handle;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return nullptr;
  }
}

long __stdcall DwHostSetRetrievalArgument(HWND handle, const char* name, const char* text) {
  try {
    // A null name or text gives 0 without touching the DataStore.
    return name && text && pbrt::dwengine::SetDwRetrievalArgument(handle, name, text) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void __stdcall DwHostSetLibraryPath(const char* folders) {
  try {
    // A null folder list is passed on as an empty one.
    pbrt::dwengine::SetDwHostLibraryPath(folders ? folders : "");
  } catch (...) {
  }
}

}  // extern "C"
