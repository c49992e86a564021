// What the target check asks of the file system before a conversion: the
// kit's save writes the workbook into a new file in the target's folder and
// moves it over the target, so both the folder and the target must take it.
#ifndef VELMORA_EXPORT_TARGET_ACCESS_H_
#define VELMORA_EXPORT_TARGET_ACCESS_H_

#include <string>

// Whether a new file can be made in the target's folder, as the save will
// make one. Nothing is left there.
bool CanCreateFileBeside(const std::string& target);

// Whether Windows refuses to write the target or move a file over it: a
// read-only file, or a folder. Wine, run by root, would write a read-only
// file; the library refuses it there alike.
bool IsUnwritableTarget(const std::string& target);

#endif  // VELMORA_EXPORT_TARGET_ACCESS_H_
