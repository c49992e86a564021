// Exported DataWindow source files and their encodings.
//
// PowerBuilder writes .srd files as UTF-8 with a byte-order mark, UTF-16LE
// with a byte-order mark, or plain ANSI text. The runtime keeps all text in
// the process's ANSI code page, so the first two are converted on loading
// (characters that code page lacks become its default character); plain
// text is taken as it is.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_SOURCE_FILE_H_
#define VELMORA_PBRT_DWSYNTAX_DW_SOURCE_FILE_H_

#include <string>
#include <string_view>

namespace pbrt::dwsyntax {

// Converts the bytes of a source file to ANSI text without a byte-order mark.
// False, with `error` set, when the bytes are not valid in their encoding.
bool DecodeDwSource(std::string_view bytes, std::string& text, std::string& error);

// Reads and decodes the file at `path` (an ANSI path).
bool LoadDwSourceFile(const std::string& path, std::string& text, std::string& error);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_SOURCE_FILE_H_
