// Searches in narrow text of the process's ANSI code page that step by
// characters, so that a byte such as 0x5C ('\') found as the trail byte of a
// double-byte character is never taken for the character itself.
#ifndef VELMORA_CONTEXT_MULTIBYTE_TEXT_H_
#define VELMORA_CONTEXT_MULTIBYTE_TEXT_H_

// The last occurrence of the single-byte character c in text; null when none.
const char* FindLastMultibyteChar(const char* text, char c);

// Whether needle occurs in text starting on a character boundary.
bool ContainsMultibyte(const char* text, const char* needle);

#endif  // VELMORA_CONTEXT_MULTIBYTE_TEXT_H_
