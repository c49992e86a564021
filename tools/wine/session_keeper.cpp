// velmora-wine-session.exe: stays in a prefix's lasting Wine session so that
// its desktop stays too.
//
// Wine closes a desktop a second after its last program leaves, and the next
// program starts the desktop process (explorer.exe) again. Under emulation on
// a loaded machine that start takes longer than Wine waits for it (ten
// seconds), and the program gets no window: a conversion's progress dialog
// fails, a test's window is null. While this program runs, the desktop made
// with the session's display serves every program at once.
//
// Prints "ready" once it has made a window (the desktop is up, with a
// display), then waits until the session is ended. Where the session's
// desktop has no display it can make no window: it prints "no window" and
// ends, so that it never holds a desktop that serves no one.
#include <windows.h>

#include <cstdio>

#include "process_windows.h"

int main() {
  if (!CanMakeWindows()) {
    std::puts("no window");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
