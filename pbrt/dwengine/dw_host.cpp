#include "dwengine/dw_host.h"

#include <cstring>

#include "dwengine/dw_library.h"
#include "dwengine/dw_window.h"
#include "dwsyntax/dw_source_file.h"

namespace dwengine {

HWND CreateDwDataStore(std::string_view syntax, std::string* error) {
  std::string why;
  auto dw = CompileDw(syntax, why);
  if (!dw) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  HWND handle = CreateDwWindow(std::move(dw));
  if (handle == nullptr && error != nullptr) *error = "the DataWindow's window cannot be created";
  return handle;
}

HWND CreateDwDataStoreFromFile(const std::string& path, std::string* error) {
  std::string text, why;
  if (!dwsyntax::LoadDwSourceFile(path, text, why)) {
    if (error != nullptr) *error = path + ": " + why;
    return nullptr;
  }
  return CreateDwDataStore(text, error);
}

bool DestroyDwDataStore(HWND handle) { return DestroyDwWindow(handle); }

void SetDwHostLibraryPath(std::string_view folders) { SetDwLibraryPath(folders); }

CDwDataWindow* FindDwDataStore(HWND handle) { return FindDwWindow(handle); }

}  // namespace dwengine

namespace {

void CopyError(const std::string& text, char* error, long size) {
  if (error == nullptr || size <= 0) return;
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

}  // namespace

extern "C" {

HWND __stdcall DwHostCreateDataStore(const char* syntax, char* error, long errorSize) {
  try {
    std::string why = "no syntax";
    HWND handle = syntax ? dwengine::CreateDwDataStore(syntax, &why) : nullptr;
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
    HWND handle = path ? dwengine::CreateDwDataStoreFromFile(path, &why) : nullptr;
    if (handle == nullptr) CopyError(why, error, errorSize);
    return handle;
  } catch (...) {
    CopyError("out of memory", error, errorSize);
    return nullptr;
  }
}

long __stdcall DwHostDestroyDataStore(HWND handle) { return dwengine::DestroyDwDataStore(handle) ? 1 : 0; }

void __stdcall DwHostSetLibraryPath(const char* folders) {
  try {
    dwengine::SetDwHostLibraryPath(folders ? folders : "");
  } catch (...) {
  }
}

}  // extern "C"
