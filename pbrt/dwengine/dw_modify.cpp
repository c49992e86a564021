/*
 * Applies Modify text to a CDwDataWindow all or nothing. ParseAssignments splits the text into
 * target, property and value. ModifyDw then resolves and applies each assignment to a working copy
 * of the model, holding the runtime flags and crosstab state in locals, and swaps them all in only
 * after every assignment succeeded. Unless the text sets the crosstab's StaticMode, the copy is
 * made without rows and the rows are moved across at the end, so the cost does not grow with the
 * row count.
 */
#include "dwengine/dw_modify.h"

#include <algorithm>
#include <vector>

#include "dwengine/dw_crosstab.h"
#include "dwsyntax/dw_attributes.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::IsBlank;

struct CAssignment {
  std::string Target;  // everything before the last '.' of the left side
  std::string Property;
  std::string Value;
  // Chooses MakeQuoted over MakeBare, so the attribute keeps the quoting it was written with.
  bool Quoted = false;
};

bool ParseAssignments(std::string_view text, std::vector<CAssignment>& out, std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return true;
    size_t start = i;
    while (i < text.size() && text[i] != '=' && !IsBlank(text[i])) ++i;
    std::string_view left = text.substr(start, i - start);
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') {
      error = "missing '=' after \"" + std::string(left) + "\"";
      return false;
    }
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    CAssignment assignment;
    // The split is at the last dot: "datawindow.print.margin.left" gives target
    // "datawindow.print.margin" and property "left". No dot, a leading dot or a trailing dot is an
    // error.
    size_t dot = left.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == left.size()) {
      error = "no property in \"" + std::string(left) + "\"";
      return false;
    }
    assignment.Target = std::string(left.substr(0, dot));
    assignment.Property = std::string(left.substr(dot + 1));
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      char quote = text[i++];
      assignment.Quoted = true;
      bool closed = false;
      while (i < text.size()) {
        char c = text[i++];
        if (c == '~' && i < text.size()) {
          char e = text[i++];
          // ~t, ~r and ~n become control characters, and any other character after a tilde stands
          // for itself, so ~" ~' ~~ give a quote or a tilde; a tilde at the very end is kept and
          // the quote stays open.
          assignment.Value += e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else if (c == quote) {
          closed = true;
          break;
        } else {
          assignment.Value += c;
        }
      }
      if (!closed) {
        error = "unterminated quote in the value of \"" + std::string(left) + "\"";
        return false;
      }
    } else {
      size_t valueStart = i;
      while (i < text.size() && !IsBlank(text[i])) ++i;
      assignment.Value = std::string(text.substr(valueStart, i - valueStart));
    }
    out.push_back(std::move(assignment));
  }
}

dwsyntax::CDwAttributeValue MakeValue(const CAssignment& a) {
  return a.Quoted ? dwsyntax::CDwAttributeValue::MakeQuoted(a.Value) : dwsyntax::CDwAttributeValue::MakeBare(a.Value);
}

// Flags are on for "yes" in any case or "1", off for anything else.
bool IsYes(std::string_view value) { return EqualsNoCase(value, "yes") || value == "1"; }

// The attribute list the target names, with the property's name inside it
// (band and DataWindow properties keep their dotted rest: print.margin.left).
dwsyntax::CDwAttributes* Resolve(dwsyntax::CDwModel& model, const CAssignment& a, std::string& name) {
  std::string_view target = a.Target;
  name = a.Property;
  // The target must be exactly "datawindow" or continue with '.', so "datawindowx" is looked up as
  // an object; substr keeps a shorter target safe.
  if (EqualsNoCase(target.substr(0, 10), "datawindow") && (target.size() == 10 || target[10] == '.')) {
    std::string_view rest = target.size() > 10 ? target.substr(11) : std::string_view();
    if (rest.empty()) return &model.DataWindow;
    if (EqualsNoCase(rest, "table")) return &model.Table.Attributes;
    // Longest band name first: "header.1" before "header".
    dwsyntax::CDwBand* best = nullptr;
    for (auto& band : model.Bands) {
      size_t n = band.Name.size();
      bool match =
          rest.size() >= n && EqualsNoCase(rest.substr(0, n), band.Name) && (rest.size() == n || rest[n] == '.');
      // Rest "header.1" matches both "header" (a '.' follows) and "header.1", and the longer band
      // wins.
      if (match && (best == nullptr || n > best->Name.size())) best = &band;
    }
    if (best != nullptr) {
      // What follows the band is put before the property: rest "detail.font" with property "face"
      // sets "font.face" on the detail band.
      if (rest.size() > best->Name.size()) name = std::string(rest.substr(best->Name.size() + 1)) + "." + name;
      return &best->Attributes;
    }
    // A group's header.N / trailer.N band keeps its properties in the group.
    for (auto& group : model.Groups) {
      for (const char* kind : {"header.", "trailer."}) {
        std::string band = kind + std::to_string(group.Level);
        if (rest.size() >= band.size() && EqualsNoCase(rest.substr(0, band.size()), band) &&
            (rest.size() == band.size() || rest[band.size()] == '.')) {
          std::string inner = rest.size() > band.size() ? std::string(rest.substr(band.size() + 1)) + "." : "";
          // For a group of level 2, "datawindow.header.2" with "color" sets "header.color" on the
          // group, and "datawindow.trailer.2.x" with "y" sets "trailer.x.y".
          name = kind + inner + name;
          return &group.Attributes;
        }
      }
    }
    // Anything else is a dotted DataWindow property: "datawindow.print.margin" with "left" sets
    // "print.margin.left".
    name = std::string(rest) + "." + name;
    return &model.DataWindow;
  }
  // An object property may itself be dotted: "t_1.font.face".
  size_t dot = target.find('.');
  // Only the text before the first dot names the object; an unknown object makes ModifyDw fail.
  std::string_view objectName = target.substr(0, dot);
  int index = model.FindObject(objectName);
  if (index < 0) return nullptr;
  if (dot != std::string_view::npos) name = std::string(target.substr(dot + 1)) + "." + name;
  return &model.Objects[index].Attributes;
}

bool IsStaticModeAssignment(const CAssignment& a) {
  return EqualsNoCase(a.Target, "datawindow.crosstab") && EqualsNoCase(a.Property, "staticmode");
}

// The model without its rows: a copy that costs what the syntax costs,
// whatever the number of rows.
dwsyntax::CDwModel CopyWithoutRows(dwsyntax::CDwModel& source) {
  // The rows are moved out so the copy does not duplicate them, and moved back on success and on
  // an exception alike, so the source always keeps its rows.
  std::vector<dwsyntax::CDwRow> rows = std::move(source.Data.Rows);
  source.Data.Rows.clear();
  try {
    dwsyntax::CDwModel copy = source;
    source.Data.Rows = std::move(rows);
    return copy;
  } catch (...) {
    source.Data.Rows = std::move(rows);
    throw;
  }
}

}  // namespace

bool ModifyDw(CDwDataWindow& dw, std::string_view text, std::string& error) {
  std::vector<CAssignment> assignments;
  if (!ParseAssignments(text, assignments, error)) return false;
  // Resolve every target on a copy first, so a bad one changes nothing. Only
  // a crosstab's static mode changes the rows; other assignments leave them
  // where they are (a Modify costs the same on a million rows as on one).
  const bool changesRows = std::any_of(assignments.begin(), assignments.end(), IsStaticModeAssignment);
  // StaticMode changes the rows, so then the copy must carry them and the whole model is copied.
  dwsyntax::CDwModel model = changesRows ? dw.Model() : CopyWithoutRows(dw.Model());
  bool noUserPrompt = dw.NoUserPrompt;
  bool staticMode = dw.CrosstabStaticMode;
  // The crosstab state is shared, and SetCrosstabStaticMode may replace the local pointer without
  // touching dw's.
  std::shared_ptr<const CDwCrosstabState> crosstab = dw.Crosstab;
  for (const CAssignment& a : assignments) {
    if (EqualsNoCase(a.Target, "datawindow") && EqualsNoCase(a.Property, "nouserprompt")) {
      noUserPrompt = IsYes(a.Value);
      continue;
    }
    if (IsStaticModeAssignment(a)) {
      staticMode = IsYes(a.Value);
      // Later assignments see the expanded (or restored) DataWindow.
      if (!SetCrosstabStaticMode(model, crosstab, staticMode, error)) return false;
      continue;
    }
    std::string name;
    dwsyntax::CDwAttributes* attributes = Resolve(model, a, name);
    if (attributes == nullptr) {
      error = "unknown object \"" + a.Target + "\"";
      return false;
    }
    attributes->Set(name, MakeValue(a));
  }
  model.Reindex();
  // The rows move from dw into the copy only after every assignment succeeded, just before dw's
  // model is replaced.
  if (!changesRows) model.Data.Rows = std::move(dw.Model().Data.Rows);
  dw.Model() = std::move(model);
  dw.NoUserPrompt = noUserPrompt;
  dw.CrosstabStaticMode = staticMode;
  dw.Crosstab = std::move(crosstab);
  return true;
}

}  // namespace pbrt::dwengine
