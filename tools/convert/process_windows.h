// Whether this process can make windows. The library converts inside its
// progress dialog, and fails without a word where no dialog can be made.
// Under Wine a process gets no windows when it has no display of its own,
// or when it joins a session of its prefix that was started without one
// (that session's desktop has no window driver, whatever the newcomer has).
#ifndef VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_
#define VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_

// Makes a hidden window and closes it again; false when none can be made.
bool CanMakeWindows();

#endif  // VELMORA_TOOLS_CONVERT_PROCESS_WINDOWS_H_
