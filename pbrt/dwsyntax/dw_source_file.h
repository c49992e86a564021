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

// Converts the bytes of a source file to ANSI text without a byte-order mark,
// ending before the binary data section some exports append (see
// DwSyntaxPart). False, with `error` set, when the bytes are not valid in
// their encoding.
bool DecodeDwSource(std::string_view bytes, std::string& text, std::string& error);

// The text up to the line "Start of PowerBuilder Binary Data Section ...",
// which begins the hexadecimal data of OLE objects and the like: that data
// is no syntax. The whole text when there is no such line.
std::string_view DwSyntaxPart(std::string_view text);

// Reads and decodes the file at `path` (an ANSI path). The error does not
// name the file: the caller does.
bool LoadDwSourceFile(const std::string& path, std::string& text, std::string& error);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_SOURCE_FILE_H_
