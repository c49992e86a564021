#include "layout/check_box_tick.h"

#include <windows.h>

#include <climits>

namespace {

// `bytes` of the ANSI code page in UTF-16; empty when Windows cannot
// convert them.
std::wstring AnsiToWide(const char* bytes, std::size_t length) {
  if (length == 0 || length > static_cast<std::size_t>(INT_MAX)) return std::wstring();
  const int count = static_cast<int>(length);
  const int units = MultiByteToWideChar(CP_ACP, 0, bytes, count, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes, count, &wide[0], units);
  return wide;
}

CCheckBoxTick FindProcessTick() {
  CCheckBoxTick tick = {{kCheckBoxTickStandIn, '\0', '\0', '\0'}, true};
  const std::string bytes = CheckBoxTickBytes(GetACP());
  if (!bytes.empty() && bytes.size() < sizeof tick.Bytes) {
    bytes.copy(tick.Bytes, bytes.size());
    tick.Bytes[bytes.size()] = '\0';
    tick.StandIn = false;
  }
  return tick;
}

}  // namespace

std::string CheckBoxTickBytes(unsigned codePage) {
  const wchar_t tick = kCheckBoxTickCharacter;
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  // Without best fit a code page that lacks the tick gives its default
  // character and says so, instead of a "v" that merely looks alike.
  const int length =
      WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &tick, 1, bytes, sizeof bytes, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::string();
  return std::string(bytes, static_cast<std::size_t>(length));
}

const CCheckBoxTick& ProcessCheckBoxTick() {
  // Trivially destructible: nothing of it runs when the library unloads.
  static const CCheckBoxTick tick = FindProcessTick();
  return tick;
}

std::wstring TextWithTick(const std::string& text, std::size_t tickAt) {
  if (tickAt >= text.size()) return AnsiToWide(text.data(), text.size());
  std::wstring wide = AnsiToWide(text.data(), tickAt);
  wide += kCheckBoxTickCharacter;
  wide += AnsiToWide(text.data() + tickAt + 1, text.size() - tickAt - 1);
  return wide;
}
