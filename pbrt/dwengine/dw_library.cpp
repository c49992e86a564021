/*
 * Compiles DataWindow syntax into CDwDataWindow objects and resolves object names through a
 * process-wide library path guarded by a mutex. LoadDwLibraryObject takes one copy of the path,
 * tries each folder for <name>.srd and compiles the first file found. GetDwChild uses it to
 * create, register and reuse child windows for report and drop-down objects. GetDwScriptChild
 * narrows which of those children a script may reach.
 */
#include "dwengine/dw_library.h"

#include <mutex>

#include "dwengine/dw_expression_check.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"
#include "dwsyntax/dw_attributes.h"
#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"

namespace pbrt::dwengine {
namespace {

std::mutex& PathMutex() {
  // Function-local statics are built on first use, so the path and its mutex exist before any
  // caller touches them.
  static std::mutex mutex;
  return mutex;
}

std::string& Path() {
  static std::string path;
  return path;
}

bool IsCompositeModel(const dwsyntax::CDwModel& model) { return model.DataWindow.Text("processing") == "5"; }

}  // namespace

std::unique_ptr<CDwDataWindow> CompileDw(std::string_view syntax, std::string& error) {
  dwsyntax::CDwModel model;
  dwsyntax::CDwSyntaxError syntaxError;
  // CheckDwSourceExpression is handed to the parser, so expressions are judged while the syntax is
  // read.
  if (!dwsyntax::ParseDwSyntax(syntax, model, syntaxError, 0, &CheckDwSourceExpression)) {
    error = syntaxError.Text();
    return nullptr;
  }
  return std::make_unique<CDwDataWindow>(std::move(model));
}

void SetDwLibraryPath(std::string_view folders) {
  std::lock_guard<std::mutex> lock(PathMutex());
  Path() = std::string(folders);
}

std::string DwLibraryPath() {
  std::lock_guard<std::mutex> lock(PathMutex());
  return Path();
}

std::unique_ptr<CDwDataWindow> LoadDwLibraryObject(std::string_view name, std::string& error) {
  // The search works on a copy taken under the lock, so a concurrent SetDwLibraryPath does not
  // disturb it.
  std::string path = DwLibraryPath();
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(';', start);
    // "a;;b" yields "a", then "", then "b"; the last segment without a ';' moves start to the end
    // and stops the loop.
    std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? path.size() : end + 1;
    if (folder.empty()) continue;
    // A separator is added only when missing: folder "C:\lib" and name "x" give "C:\lib\x.srd".
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::string file = folder + std::string(name) + ".srd";
    // A missing file moves on to the next folder, but a file that exists and fails to load or
    // compile ends the search with its path prefixed to the error.
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    std::string text;
    if (!dwsyntax::LoadDwSourceFile(file, text, error)) {
      error = file + ": " + error;
      return nullptr;
    }
    auto dw = CompileDw(text, error);
    if (!dw) error = file + ": " + error;
    return dw;
  }
  error = "no " + std::string(name) + ".srd in the library path";
  return nullptr;
}

HWND GetDwChild(HWND parent, std::string_view name) {
  CDwDataWindow* dw = FindDwWindow(parent);
  if (dw == nullptr) return nullptr;
  // Children are keyed by the lower-case name, so any letter case finds the same handle.
  std::string key = dwsyntax::ToLowerAscii(name);
  // An already registered child is returned before anything is loaded.
  if (HWND child = FindDwChildWindow(parent, key)) return child;
  int index = dw->Model().FindObject(name);
  if (index < 0) return nullptr;
  const dwsyntax::CDwObject& object = dw->Model().Objects[index];
  std::string_view dataobject;
  if (object.Type == "report") {
    dataobject = object.Attributes.Text("dataobject");
  } else if (object.Type == "column") {
    dataobject = object.Attributes.Text("dddw.name");
  }
  if (dataobject.empty()) return nullptr;
  std::string error;
  auto childDw = LoadDwLibraryObject(dataobject, error);
  if (!childDw) return nullptr;
  HWND child = CreateDwWindow(std::move(childDw));
  if (child == nullptr) return nullptr;
  AddDwChildWindow(parent, key, child);
  // A composite retrieves its reports with their nest arguments.
  if (object.Type == "report" && IsCompositeModel(dw->Model())) RetrieveCompositeChild(parent, key, child);
  return child;
}

HWND GetDwScriptChild(HWND parent, std::string_view name) {
  const CDwDataWindow* dw = FindDwWindow(parent);
  if (dw == nullptr) return nullptr;
  int index = dw->Model().FindObject(name);
  if (index < 0) return nullptr;
  if (dw->Model().Objects[index].Type == "report") {
    if (!IsCompositeModel(dw->Model())) return nullptr;
    // A script reaches a report's child only in a composite parent, and only when that child is
    // itself neither composite nor holding any report.
    HWND child = GetDwChild(parent, name);
    const CDwDataWindow* childDw = FindDwWindow(child);
    if (childDw == nullptr || IsCompositeModel(childDw->Model())) return nullptr;
    for (const auto& object : childDw->Model().Objects) {
      if (object.Type == "report") return nullptr;
    }
    return child;
  }
  // Other objects go through GetDwChild, which yields a child only for a column with a dddw.name.
  return GetDwChild(parent, name);
}

}  // namespace pbrt::dwengine
