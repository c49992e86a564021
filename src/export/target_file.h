// The target workbook file before a conversion writes it.
#ifndef VELMORA_EXPORT_TARGET_FILE_H_
#define VELMORA_EXPORT_TARGET_FILE_H_

#include <string>

// Makes sure the target may be written: an existing file is overwritten
// only after the user agrees (unless the job ignores existing files); the
// file is then created or emptied. A file that cannot be created is
// reported in a message box. True when the file now exists, empty. An empty
// name is refused silently.
bool CheckTargetFile(const std::string& name);

#endif  // VELMORA_EXPORT_TARGET_FILE_H_
