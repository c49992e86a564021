// 10,000 GetCellFormat lookups over 200 distinct cell formats (a
// conversion's worth), through the entry points bound to the stand-in
// runtime in this program's folder, with the context's caches made by its
// own CreateDataStore. Prints the time of the first lookups (misses: kit
// format made, row appended) and of all lookups.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "host/pbrt_host.h"
#include "systemlibrary/system_library.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int distinct = argc > 2 ? std::atoi(argv[2]) : 200;
  if (lookups <= 0 || distinct <= 0) return 2;

  pbrt::host::CPbrtRuntime runtime;
  if (!runtime.Load()) {
    std::printf("cannot load the stand-in runtime beside the program\n");
    return 1;
  }
  systemlibrary::CSystemLibrary binding;
  binding.Load();
  pbrt::host::CPbrtSession session(runtime);
  CConverterContext context(session.Context());
  libxl::IBookT<char>* book = xlCreateXMLBook();
  if (book == nullptr || context.CellFormatStore == nullptr) return 1;

  // Distinct keys the way cells differ: fonts, alignments, backgrounds,
  // borders and number formats.
  std::vector<CFormatKey> keys(distinct);
  for (int i = 0; i < distinct; ++i) {
    CFontSpec font;
    font.Face = "Arial";
    font.Size = 8 + i % 5;
    font.Bold = (i / 5) % 2 != 0;
    CFormatKey& key = keys[i];
    key.Font = context.GetExcelFont(book, font);
    key.NumFormat = (i / 10) % 3 == 0 ? 0 : 164 + (i / 10) % 3;
    key.AlignH = i % 4;
    key.AlignV = (i / 4) % 2;
    key.BkColor = (i / 30) % 2 != 0 ? 0xC0C0C0 : 0;
    key.BorderBottom = (i / 60) % 3;
    key.BorderTop = (i / 60) % 3;
    key.BorderLeft = (i / 120) % 2;
  }

  const auto start = std::chrono::steady_clock::now();
  auto afterMisses = start;
  int nulls = 0;
  for (int n = 0; n < lookups; ++n) {
    nulls += context.GetCellFormat(book, keys[n % distinct]) == nullptr;
    if (n + 1 == distinct) afterMisses = std::chrono::steady_clock::now();
  }
  const auto end = std::chrono::steady_clock::now();

  std::printf("cell formats: %d lookups over %d distinct, %ld cache rows, %d null\n", lookups, distinct,
              DsRowCount(context.CellFormatStore), nulls);
  std::printf("first %d lookups (misses): %.1f ms\n", distinct, Milliseconds(afterMisses - start));
  std::printf("all %d lookups: %.1f ms (%.1f us per lookup)\n", lookups, Milliseconds(end - start),
              Milliseconds(end - start) * 1000.0 / lookups);
  book->Destroy();
  return 0;
}
