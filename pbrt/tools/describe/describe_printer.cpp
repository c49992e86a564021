#include "tools/describe/describe_printer.h"

#include <algorithm>
#include <vector>

#include "dwengine/dw_describe.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_library.h"
#include "dwengine/dw_modify.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::describe {
namespace {

const char kLineEnd[] = "\r\n";

std::string Describe(const dwengine::CDwDataWindow& dw, const std::string& request) {
  return dwengine::DescribeDw(dw, request);
}

// A block printed as it is, with a line end after it unless it has one.
std::string Block(const std::string& text) {
  if (text.empty() || text.back() == '\n') return text;
  return text + kLineEnd;
}

std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool HasValue(const std::string& answer) { return !answer.empty() && answer != "?" && answer != "!"; }

// "<dataobject>: N rows", or why the child cannot be had; empty for an
// object that has no child.
std::string ChildState(HWND store, const dwengine::CDwDataWindow& dw, const std::string& name,
                       const std::string& type) {
  std::string dataobject;
  if (type == "report") {
    dataobject = Describe(dw, name + ".DataObject");
  } else if (type == "column") {
    dataobject = Describe(dw, name + ".dddw.name");
  }
  if (!HasValue(dataobject)) return {};
  std::string state = "child " + dataobject + ": ";
  if (HWND child = dwengine::GetDwChild(store, name)) {
    const dwengine::CDwDataWindow* childDw = dwengine::FindDwDataStore(child);
    long rows = childDw == nullptr ? 0 : childDw->RowCount();
    return state + std::to_string(rows) + (rows == 1 ? " row" : " rows");
  }
  // The engine only says that there is no child; loading it again says why.
  std::string why;
  if (dwengine::LoadDwLibraryObject(dataobject, why)) why = "its DataWindow cannot be created";
  return state + why;
}

}  // namespace

std::string EvaluateRequest(const std::string& expression, long row) {
  // Quotes inside an expression sit in its string literals, where ~' and ~"
  // stand for them.
  char quote = '\'';
  std::string body = expression;
  if (expression.find('\'') != std::string::npos) {
    if (expression.find('"') == std::string::npos) {
      quote = '"';
    } else {
      body.clear();
      for (char c : expression) {
        if (c == '\'') body += '~';
        body += c;
      }
    }
  }
  return "Evaluate(" + std::string(1, quote) + body + quote + ", " + std::to_string(row) + ")";
}

std::string PrintDescribeRequest(HWND store, const std::string& file, const CDescribeRequest& request) {
  dwengine::CDwDataWindow* dw = dwengine::FindDwDataStore(store);
  if (dw == nullptr) return "no DataStore" + std::string(kLineEnd);
  switch (request.Kind) {
    case EDescribeRequestKind::Summary:
      return PrintDescribeSummary(store, file);
    case EDescribeRequestKind::Describe:
      return Block(request.Text + " = " + Describe(*dw, request.Text));
    case EDescribeRequestKind::Evaluate: {
      std::vector<long> rows = request.Rows;
      if (request.AllRows) {
        rows.clear();
        for (long row = 1; row <= dw->RowCount(); ++row) rows.push_back(row);
      }
      std::string out;
      for (long row : rows) {
        std::string evaluate = EvaluateRequest(request.Text, row);
        out += Block(evaluate + " = " + Describe(*dw, evaluate));
      }
      return out;
    }
    case EDescribeRequestKind::RowCount:
      return "RowCount = " + std::to_string(dw->RowCount()) + kLineEnd;
    case EDescribeRequestKind::Syntax:
      return Block(Describe(*dw, "DataWindow.Syntax"));
    case EDescribeRequestKind::Data:
      return Block(Describe(*dw, "DataWindow.Data"));
    case EDescribeRequestKind::Modify: {
      std::string error;
      bool accepted = dwengine::ModifyDw(*dw, request.Text, error);
      if (!accepted && error.empty()) error = "refused";
      return Block("Modify(" + request.Text + ") =" + (accepted ? std::string() : " " + error));
    }
  }
  return {};
}

std::string PrintDescribeSummary(HWND store, const std::string& file) {
  dwengine::CDwDataWindow* dw = dwengine::FindDwDataStore(store);
  if (dw == nullptr) return "no DataStore" + std::string(kLineEnd);
  std::vector<std::string> bands = dwsyntax::SplitTabList(Describe(*dw, "DataWindow.Bands"));
  std::vector<std::string> objects = dwsyntax::SplitTabList(Describe(*dw, "DataWindow.Objects"));
  std::string bandList;
  for (const auto& band : bands) bandList += (bandList.empty() ? "" : ", ") + band;

  std::string out;
  out += "file        " + file + kLineEnd;
  out += "processing  " + Describe(*dw, "DataWindow.Processing") + kLineEnd;
  out += "units       " + Describe(*dw, "DataWindow.Units") + kLineEnd;
  out += "bands       " + bandList + kLineEnd;
  out += "rows        " + std::to_string(dw->RowCount()) + kLineEnd;
  out += "objects     " + std::to_string(objects.size()) + kLineEnd;

  struct CObjectLine {
    std::string Name, Type, Band, Child;
  };
  std::vector<CObjectLine> lines;
  size_t nameWidth = 0, typeWidth = 0, bandWidth = 0;
  for (const auto& name : objects) {
    CObjectLine line{name, Describe(*dw, name + ".Type"), Describe(*dw, name + ".Band"), {}};
    line.Child = ChildState(store, *dw, name, line.Type);
    nameWidth = std::max(nameWidth, line.Name.size());
    typeWidth = std::max(typeWidth, line.Type.size());
    bandWidth = std::max(bandWidth, line.Band.size());
    lines.push_back(line);
  }
  for (const auto& line : lines) {
    std::string text = "  " + Padded(line.Name, nameWidth) + "  " + Padded(line.Type, typeWidth) + "  " +
                       (line.Child.empty() ? line.Band : Padded(line.Band, bandWidth) + "  " + line.Child);
    out += text + kLineEnd;
  }
  return out;
}

std::string FrameDescribeAnswer(size_t run, size_t answer, const std::string& text) {
  return "[answer " + std::to_string(run) + "." + std::to_string(answer) + ": " + std::to_string(text.size()) +
         " bytes]" + kLineEnd + text;
}

}  // namespace pbrt::describe
