// Whether this process can make windows. The library converts inside its
// progress dialog, and fails without a word where no dialog can be made.
// Under Wine a process gets no windows when it has no display of its own,
// or when it joins a session of its prefix that was started without one
// (that session's desktop has no window driver, whatever the newcomer has).
// Under heavy load a process of a session with a display also gets none
// for a while now and then (seen in whole test runs side by side), so the
// answer waits for that to pass.
#ifndef VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_
#define VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_

// Makes a hidden window and closes it again, trying for up to twenty
// seconds; false when none could be made.
bool CanMakeWindows();

#endif  // VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_
