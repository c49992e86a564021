// Searches in narrow text of the process's ANSI code page that step by
// characters, so that a byte such as 0x5C ('\') found as the trail byte of
// a double-byte character is never taken for the character itself. Module
// and folder names are searched so from the binding at load on.
#ifndef VELMORA_SYSTEMLIBRARY_MULTIBYTE_SEARCH_H_
#define VELMORA_SYSTEMLIBRARY_MULTIBYTE_SEARCH_H_

// The last occurrence of the single-byte character c in text; null when none.
const char* FindLastMultibyteChar(const char* text, char c);

// Whether needle occurs in text starting on a character boundary.
bool ContainsMultibyte(const char* text, const char* needle);

#endif  // VELMORA_SYSTEMLIBRARY_MULTIBYTE_SEARCH_H_
