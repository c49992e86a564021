// binding_probe <module>...: loads each module in order, then the binding
// probe DLL (whose load binds the runtime), and prints the binding report.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (LoadLibraryA(argv[i]) == nullptr) {
      std::printf("cannot load %s (error %lu)\n", argv[i], GetLastError());
      return 2;
    }
  }
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string probe = self;
  probe = probe.substr(0, probe.find_last_of('\\') + 1) + "velmora_binding_probe.dll";
  std::fflush(stdout);
  HMODULE library = LoadLibraryA(probe.c_str());
  if (library == nullptr) {
    std::printf("cannot load the probe DLL (error %lu)\n", GetLastError());
    return 3;
  }
  using Report = void(__stdcall*)();
  auto report = reinterpret_cast<Report>(reinterpret_cast<void*>(GetProcAddress(library, "PrintBindingReport")));
  if (report == nullptr) return 4;
  report();
  return 0;
}
