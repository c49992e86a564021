// The runtime's display-formatting entry points, with the exact types the
// library calls them through. PBSHR90.DLL exports them under these names.
//
// Compile functions write a compiled mask (see compiled_mask.h) into the
// caller's buffer of bufferSize bytes. Format functions write the text into
// `out`: shformatDateTime and shformatDouble at most outSize bytes including
// the terminating NUL; shformatString at most outSize characters plus the NUL
// (its buffer holds outSize + 1 bytes). A text that does not fit is cut at a
// character boundary and terminated. The `reserved` arguments are ignored.
//
// Statuses: kFormatOk; kFormatTruncated (the text was cut to fit);
// kFormatBadArgument (a null pointer or a size below what the call needs:
// nothing written to a null or zero-size buffer, otherwise the empty text);
// kFormatMaskTooLarge (the compiled mask does not fit: the buffer then holds
// a mask that no format function accepts); kFormatBadMask (the compiled
// buffer is not a compiled mask of the right kind: `out` gets the empty text).
#ifndef VELMORA_PBRT_FORMAT_FORMAT_ENTRY_POINTS_H_
#define VELMORA_PBRT_FORMAT_FORMAT_ENTRY_POINTS_H_

#include "abi/pb_entry_point_types.h"

namespace pbrt::format {

constexpr PbStatus kFormatOk = 1;
constexpr PbStatus kFormatTruncated = 0;
constexpr PbStatus kFormatBadArgument = -1;
constexpr PbStatus kFormatMaskTooLarge = -2;
constexpr PbStatus kFormatBadMask = -3;

}  // namespace pbrt::format

extern "C" {

PbStatus __stdcall shformatCmplDateTimeMask(void* compiled, const char* mask, long bufferSize);
PbStatus __stdcall shformatCmplNumericMask(void* compiled, const char* mask, long bufferSize);
PbStatus __stdcall shformatCmplStringMask(void* compiled, const char* mask, long bufferSize);

PbStatus __stdcall shformatDateTime(char* out, long outSize, const void* compiledMask, const PbDateTime* value,
                                    long reserved);
PbStatus __stdcall shformatDouble(char* out, long outSize, const void* compiledMask, double value, long reserved);
PbStatus __stdcall shformatString(char* out, long outSize, const void* compiledMask, const char* text, long reserved);

// The default text of a date/time (see DefaultDateTimeText) into a buffer of
// 50 bytes; returns the buffer, or null for a null record or buffer.
char* __stdcall shdtParseToString(const PbDateTime* value, char* buffer, short kind);

}  // extern "C"

#endif  // VELMORA_PBRT_FORMAT_FORMAT_ENTRY_POINTS_H_
