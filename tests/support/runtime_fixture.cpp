#include "support/runtime_fixture.h"

#include <cstring>

#include "context/cache_store_syntax.h"
#include "support/child_process.h"
#include "systemlibrary/pb_entry_points.h"
#include "systemlibrary/system_library.h"

namespace testsupport {

namespace {

typedef HWND(__stdcall* CreateStoreFn)(const char* syntax, char* error, long errorSize);
typedef long(__stdcall* DestroyStoreFn)(HWND handle);

HMODULE EngineModule() { return GetModuleHandleA("PBDWE90.DLL"); }

template <class Fn>
Fn HostFunction(const char* name) {
  HMODULE engine = EngineModule();
  if (engine == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(engine, name)));
}

}  // namespace

bool BindStandInRuntime() {
  static const bool bound = [] {
    const std::string folder = testsupport::ProgramDirectory();
    bool loaded = true;
    for (const char* name : {"PBVM90.DLL", "PBSHR90.DLL", "PBDWE90.DLL", "PBSYS90.DLL"}) {
      loaded = LoadLibraryA((folder + name).c_str()) != nullptr && loaded;
    }
    systemlibrary::CSystemLibrary binding;
    binding.Load();
    return loaded;
  }();
  return bound;
}

CHostStore::CHostStore(const std::string& syntax) {
  auto create = HostFunction<CreateStoreFn>("DwHostCreateDataStore");
  if (create == nullptr) {
    ErrorText = "no DwHostCreateDataStore";
    return;
  }
  char error[1024] = {};
  Window = create(syntax.c_str(), error, sizeof error);
  ErrorText = error;
}

CHostStore::~CHostStore() {
  auto destroy = HostFunction<DestroyStoreFn>("DwHostDestroyDataStore");
  if (Window != nullptr && destroy != nullptr) destroy(Window);
}

CEntryPointSnapshot::CEntryPointSnapshot() {
  Saved.reserve(systemlibrary::PbEntryPointCount);
  for (const auto& row : systemlibrary::PbEntryPoints) Saved.push_back(systemlibrary::GetEntryPoint(row));
}

CEntryPointSnapshot::~CEntryPointSnapshot() {
  for (int i = 0; i < systemlibrary::PbEntryPointCount; ++i) {
    std::memcpy(systemlibrary::PbEntryPoints[i].Global, &Saved[i], sizeof(FARPROC));
  }
}

CHostContext::CHostContext()
    : Metrics(kFontMetricsStoreSyntax),
      Fonts(kFontStoreSyntax),
      NumFormats(kNumFormatStoreSyntax),
      CellFormats(kCellFormatStoreSyntax) {
  {
    // The context makes no stores of its own here.
    CEntryPointSnapshot snapshot;
    rt_create_obinst = nullptr;
    ConverterContext = std::make_unique<CConverterContext>(nullptr);
  }
  ConverterContext->FontMetricsStore = Metrics.Handle();
  ConverterContext->FontStore = Fonts.Handle();
  ConverterContext->NumFormatStore = NumFormats.Handle();
  ConverterContext->CellFormatStore = CellFormats.Handle();
}

}  // namespace testsupport
