// The ANSI code pages a PowerBuilder process may run under here, and the
// font character sets (`font.charset` of DataWindow objects) that name one.
//
// A Windows process cannot change its ANSI code page once started: a tool
// that was asked for one code page and runs under another can only refuse.
#ifndef VELMORA_PLATFORM_ANSI_CODE_PAGES_H_
#define VELMORA_PLATFORM_ANSI_CODE_PAGES_H_

#include <string>

namespace platform {

// The code page of text written with no script of its own in mind.
constexpr unsigned kWesternCodePage = 1252;

// 874, 932, 936, 949, 950 and 1250 to 1258.
bool IsAnsiCodePageChoice(unsigned codePage);

// Reads a code page given on a command line; false for anything but digits
// naming one of the choices.
bool ParseAnsiCodePage(const std::string& text, unsigned& codePage);

// The choices, for messages: "874, 932, 936, 949, 950 or 1250 to 1258".
const char* AnsiCodePageChoices();

// The code page of a font character set that names a script (128 gives 932,
// 238 gives 1250, ...); 0 for the others (0 ANSI, 1 default, 2 symbol, 255
// OEM and any unknown value).
unsigned CodePageOfCharset(long charset);

// Empty when this process runs under `codePage`; otherwise why it cannot
// go on, naming both code pages and how to get the one wanted.
std::string ProcessCodePageMismatch(unsigned codePage);

}  // namespace platform

#endif  // VELMORA_PLATFORM_ANSI_CODE_PAGES_H_
