// Saving a file so that its target is either replaced whole or left as it
// was: the content is written under a short temporary name in the target's
// folder, then moved over the target.
#ifndef VELMORA_KIT_SAVE_THROUGH_TEMP_H_
#define VELMORA_KIT_SAVE_THROUGH_TEMP_H_

#include <functional>

namespace kit {

// Writes the whole file at the path it is given; false when it could not.
using FileWriter = std::function<bool(const char* path)>;

// Writes through `write` to a new temporary file beside `target` (ANSI),
// then replaces `target` with it. A read-only target, or a directory, is
// refused with ERROR_ACCESS_DENIED before anything is written. On any
// failure `target` is left as it was, no temporary file remains, and
// GetLastError tells what the system refused. Never throws.
bool SaveThroughTemporaryFile(const char* target, const FileWriter& write);

}  // namespace kit

#endif  // VELMORA_KIT_SAVE_THROUGH_TEMP_H_
