// The eleven exports of velmora.dll: the contract between the library and a
// program that calls it as PowerScript does (declared there as system
// functions; the README shows the declarations). The library defines them;
// a host loads the library and finds them under these names.
//
// Each takes the runtime context and the argument count in the standard
// calling convention, fetches its arguments from the runtime and returns 1
// to it; the PowerScript result, where there is one, goes back through the
// runtime. The setters apply to the next conversion only.
#ifndef VELMORA_ABI_VELMORA_EXPORTS_H_
#define VELMORA_ABI_VELMORA_EXPORTS_H_

#include "abi/pb_handles.h"

// The type of every export, as a host holds one it found by name.
typedef long(__stdcall* VelmoraExport)(PbObThis obthis, long argumentCount);

extern "C" {
// Setters: one argument each, no PowerScript result.
long __stdcall SetLanguage(PbObThis obthis, long argumentCount);       // string: the language code
long __stdcall SetCompanyName(PbObThis obthis, long argumentCount);    // string: the dialog's caption
long __stdcall SetOpenExcelFile(PbObThis obthis, long argumentCount);  // boolean: offer to open the file
long __stdcall SetShowGridLines(PbObThis obthis, long argumentCount);  // boolean
long __stdcall SetStartColB(PbObThis obthis, long argumentCount);      // boolean: true starts in column B
long __stdcall SetFreezeTitles(PbObThis obthis, long argumentCount);   // boolean
long __stdcall SetWriteBkColor(PbObThis obthis, long argumentCount);   // boolean
long __stdcall SetIgnoreExists(PbObThis obthis, long argumentCount);   // boolean: overwrite without asking
long __stdcall SetShowProgress(PbObThis obthis, long argumentCount);   // boolean

// Converters: integer kSaved, kCancelled or kFailed (below).
// DataWindow array, sheet-name array, file name: one sheet per DataWindow.
long __stdcall Velmora(PbObThis obthis, long argumentCount);
// Composite DataWindow, file name: one sheet per nested report.
long __stdcall Report2Excel(PbObThis obthis, long argumentCount);
}

namespace velmoraexports {

// What a converter returns to PowerScript.
constexpr long kSaved = 1;
constexpr long kCancelled = 0;
constexpr long kFailed = -1;

// The names a host finds the exports under.
constexpr char kSetLanguage[] = "SetLanguage";
constexpr char kSetCompanyName[] = "SetCompanyName";
constexpr char kSetOpenExcelFile[] = "SetOpenExcelFile";
constexpr char kSetShowGridLines[] = "SetShowGridLines";
constexpr char kSetStartColB[] = "SetStartColB";
constexpr char kSetFreezeTitles[] = "SetFreezeTitles";
constexpr char kSetWriteBkColor[] = "SetWriteBkColor";
constexpr char kSetIgnoreExists[] = "SetIgnoreExists";
constexpr char kSetShowProgress[] = "SetShowProgress";
constexpr char kVelmora[] = "Velmora";
constexpr char kReport2Excel[] = "Report2Excel";

}  // namespace velmoraexports

#endif  // VELMORA_ABI_VELMORA_EXPORTS_H_
