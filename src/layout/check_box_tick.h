// The tick "√" (U+221A) that a checked check box shows in its cell.
//
// Cell texts are narrow strings in the process's ANSI code page. Where that
// code page holds the tick (932, 936, 949 and 950), a text carries the
// tick's own bytes. Where it does not (the single-byte code pages), the text
// carries a one-byte stand-in, the cell record notes where it stands, and
// the band writer writes that text in UTF-16 with the tick in its place.
#ifndef VELMORA_LAYOUT_CHECK_BOX_TICK_H_
#define VELMORA_LAYOUT_CHECK_BOX_TICK_H_

#include <cstddef>
#include <string>

constexpr wchar_t kCheckBoxTickCharacter = L'\u221A';

// Marks the tick's place in a text whose code page has none: a control
// character that no painted text or display mask holds, one byte in every
// ANSI code page and never the second byte of a double-byte character.
constexpr char kCheckBoxTickStandIn = '\x1A';

// The tick as the process's texts carry it.
struct CCheckBoxTick {
  char Bytes[4];  // NUL-terminated: the tick's bytes, or the stand-in alone
  bool StandIn;   // the code page has no tick; Bytes is the stand-in
};

// The tick's bytes in code page `codePage`, or the empty text when the code
// page has no "√" of its own (a best-fit look-alike does not count).
std::string CheckBoxTickBytes(unsigned codePage);

// The tick in the process's ANSI code page, found on first use: a process's
// code page never changes.
const CCheckBoxTick& ProcessCheckBoxTick();

// `text` (ANSI code page) in UTF-16 with "√" for its byte at `tickAt`; a
// `tickAt` beyond the text adds no tick.
std::wstring TextWithTick(const std::string& text, std::size_t tickAt);

#endif  // VELMORA_LAYOUT_CHECK_BOX_TICK_H_
