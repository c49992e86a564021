// The characters an exported DataWindow source shows, where its encoding
// says which they are.
#ifndef VELMORA_CODEPAGE_SOURCE_CHARACTERS_H_
#define VELMORA_CODEPAGE_SOURCE_CHARACTERS_H_

#include <string_view>

#include "platform/code_page_characters.h"

// Counts the characters beyond ASCII of a source exported as UTF-8 or
// UTF-16LE with its byte-order mark: its labels, headers, expressions, face
// names and data values. The export header lines ($PBExportHeader$,
// $PBExportComments$) are left out: the DataWindow does not show them.
// False, counting nothing, for ANSI text (no mark: its bytes say nothing of
// their characters) and for bytes that are not valid in their encoding.
bool CountSourceCharacters(std::string_view bytes, platform::CCharacterCounts& counts);

#endif  // VELMORA_CODEPAGE_SOURCE_CHARACTERS_H_
