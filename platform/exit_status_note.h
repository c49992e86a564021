// A program's exit status, left where whoever started it can find it.
//
// Wine's server kills a process with SIGKILL a second after its last thread
// ended, should its Unix process not be gone by then: where 32-bit Wine runs
// through emulation on a busy machine, a program that ended in good order is
// now and then seen by its starter as killed (status 137), its own status
// lost. So a program of the project notes its status, just before it ends,
// in the file that VELMORA_EXIT_STATUS_FILE names (tools/wine/run_until_exit.sh
// sets it), and the starter reads it where the program seems killed.
#ifndef VELMORA_PLATFORM_EXIT_STATUS_NOTE_H_
#define VELMORA_PLATFORM_EXIT_STATUS_NOTE_H_

namespace platform {

// Writes `status` (its low byte, as the Unix side sees it) into the file
// that VELMORA_EXIT_STATUS_FILE names, where it is set; returns `status`.
int NoteExitStatus(int status);

}  // namespace platform

#endif  // VELMORA_PLATFORM_EXIT_STATUS_NOTE_H_
