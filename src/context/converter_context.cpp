#include "context/converter_context.h"

#include "abi/pb_words.h"
#include "context/cache_store_syntax.h"
#include "context/datastore_items.h"
#include "context/pb_invoker.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// Whether the runtime offers everything a DataStore is created with; without
// it the creation fails rather than calling through a null entry point.
bool CanCreateDataStores() {
  return dwCompile != nullptr && rt_create_obinst != nullptr && ob_dup_string != nullptr && FN_DWGetHandle != nullptr;
}

}  // namespace

CConverterContext::CConverterContext(PbObThis session) : Session(session) {
  FontMetricsStore = CreateDataStore(kFontMetricsStoreSyntax);
  FontStore = CreateDataStore(kFontStoreSyntax);
  NumFormatStore = CreateDataStore(kNumFormatStoreSyntax);
  CellFormatStore = CreateDataStore(kCellFormatStoreSyntax);

  if (HDC screen = GetDC(nullptr)) {
    // Every conversion divides by these: a screen that reports no
    // resolution leaves the default.
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    if (dpiX > 0) DpiX = dpiX;
    if (dpiY > 0) DpiY = dpiY;
    ReleaseDC(nullptr, screen);
  }
  LoadLocaleFormats();
}

CConverterContext::~CConverterContext() {
  if (FontMetricsStore != nullptr) {
    const long rows = DsRowCount(FontMetricsStore);
    for (long row = 1; row <= rows; ++row) {
      const auto word =
          static_cast<std::uint32_t>(static_cast<long long>(DsGetItemNumber(FontMetricsStore, row, "hFont")));
      if (word != 0) DeleteObject(static_cast<HGDIOBJ>(HandleFromPbWord(word)));
    }
  }
  if (ob_destroy_obinst != nullptr) {
    for (PbObjectInstance instance : CreatedInstances) ob_destroy_obinst(Session, instance);
  }
}

HWND CConverterContext::CreateDataStore(const std::string& syntax) {
  if (!CanCreateDataStores()) return nullptr;
  char errors[1024] = {};
  dwCompile(syntax.c_str(), errors, Session, 0);
  if (errors[0] != '\0') return nullptr;

  PbObjectInstance instance = nullptr;
  if (rt_create_obinst(Session, "datastore", &instance) != 1 || instance == nullptr) return nullptr;

  CPbInvoker invoker(Session, 1);
  PbValue result = {};
  bool created = false;
  if (invoker.Arguments() != nullptr) {
    char* text = ob_dup_string(Session, syntax.c_str());
    // A copy the runtime placed where a 32-bit slot cannot reach is no
    // argument at all.
    if (text != nullptr && PbWordFits(text)) {
      invoker.Arguments()[0] = PbValue{PbWordFromAddress(text), kPbInfoString, kPbKindString};
      created = invoker.CallObjectFunction(instance, result, "Create");
    }
  }
  // Kept also when Create failed: the instance exists and goes with the
  // context.
  CreatedInstances.push_back(instance);
  if (!created || (result.Value & 0xFFFFu) != 1) return nullptr;
  return FN_DWGetHandle(Session, instance);
}
