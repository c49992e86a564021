// The target workbook file before a conversion writes it.
#ifndef VELMORA_EXPORT_TARGET_FILE_H_
#define VELMORA_EXPORT_TARGET_FILE_H_

#include <string>

// Makes sure the target may be written, without changing it: an existing
// file is to be overwritten only after the user agrees (unless the job
// ignores existing files); then the target must open for writing (a missing
// one must be creatable, and is not left created) and a new file must be
// creatable in its folder, where the save writes the workbook before moving
// it over the target. A target that cannot be written is reported in a
// message box. True when the conversion may go on; the target then holds
// what it held before, or is still missing. An empty name is refused
// silently.
bool CheckTargetFile(const std::string& name);

#endif  // VELMORA_EXPORT_TARGET_FILE_H_
