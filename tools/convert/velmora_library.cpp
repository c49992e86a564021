#include "velmora_library.h"

#include "abi/velmora_exports.h"
#include "platform/unicode_text.h"

using pbrt::host::CPbrtCallResult;
using pbrt::host::CPbrtSession;

bool CVelmoraLibrary::Load(const std::string& folder, std::string& error) {
  Module = LoadLibraryA((folder + "velmora.dll").c_str());
  if (Module == nullptr) error = "velmora.dll is not beside the program in " + platform::Utf8OfCodePage(folder, CP_ACP);
  return Module != nullptr;
}

bool CVelmoraLibrary::Call(const char* name, const std::vector<PbValue>& values, CPbrtCallResult& result,
                           std::string& error) {
  FARPROC function = GetProcAddress(Module, name);
  if (function == nullptr) {
    error = "velmora.dll has no export " + std::string(name);
    return false;
  }
  result = Session.Call(function, values);
  if (!result.Called) error = std::string(name) + " could not be called";
  return result.Called;
}

namespace {

// A text option as the library takes it.
PbValue Text(CPbrtSession& session, const std::optional<std::string>& text) {
  return session.String(platform::CodePageOfWideBestFit(platform::WideOfUtf8(text.value_or("")), CP_ACP));
}

}  // namespace

bool CallSetters(CVelmoraLibrary& library, CPbrtSession& session, const CConvertOptions& options, std::string& error) {
  const struct {
    bool Given;
    const char* Name;
    PbValue Value;
  } setters[] = {
      {options.Language.has_value(), velmoraexports::kSetLanguage, Text(session, options.Language)},
      {options.CompanyName.has_value(), velmoraexports::kSetCompanyName, Text(session, options.CompanyName)},
      {options.OpenExcelFile, velmoraexports::kSetOpenExcelFile, CPbrtSession::Boolean(true)},
      {options.ShowGridLines, velmoraexports::kSetShowGridLines, CPbrtSession::Boolean(true)},
      {options.StartColB, velmoraexports::kSetStartColB, CPbrtSession::Boolean(true)},
      {options.FreezeTitles.has_value(), velmoraexports::kSetFreezeTitles,
       CPbrtSession::Boolean(options.FreezeTitles.value_or(true))},
      {options.WriteBkColor, velmoraexports::kSetWriteBkColor, CPbrtSession::Boolean(true)},
      {options.IgnoreExists, velmoraexports::kSetIgnoreExists, CPbrtSession::Boolean(true)},
      {options.ShowProgress.has_value(), velmoraexports::kSetShowProgress,
       CPbrtSession::Boolean(options.ShowProgress.value_or(true))},
  };
  CPbrtCallResult ignored;
  for (const auto& setter : setters) {
    if (setter.Given && !library.Call(setter.Name, {setter.Value}, ignored, error)) return false;
  }
  return true;
}

bool CallConverter(CVelmoraLibrary& library, CPbrtSession& session, bool composite,
                   const std::vector<PbObjectInstance>& dataStores, const std::vector<std::string>& sheetNames,
                   const std::string& output, CPbrtCallResult& result, std::string& error) {
  if (composite) {
    return library.Call(velmoraexports::kReport2Excel,
                        {CPbrtSession::Object(dataStores.front()), session.String(output)}, result, error);
  }
  return library.Call(velmoraexports::kVelmora,
                      {session.ObjectArray(dataStores), session.StringArray(sheetNames), session.String(output)},
                      result, error);
}
