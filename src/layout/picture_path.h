// Where a picture that a DataWindow names lies on disk. Paths in a
// DataWindow are relative to the application's directory unless they name
// a drive or a network share.
#ifndef VELMORA_LAYOUT_PICTURE_PATH_H_
#define VELMORA_LAYOUT_PICTURE_PATH_H_

#include <string>

// A network path (two leading backslashes) or a path holding a colon stays
// as it is. A path rooted with one backslash goes on the application
// directory's drive (its first two characters); any other path goes below
// the application directory, which ends in a backslash.
std::string ResolvePicturePath(const std::string& path, const std::string& appDirectory);

// Whether the file can be opened for reading now (it is closed again).
bool CanReadFile(const std::string& path);

#endif  // VELMORA_LAYOUT_PICTURE_PATH_H_
