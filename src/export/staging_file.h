// A workbook's new file beside its target: written whole under a name of its
// own in the target's folder, then moved over the target. Until that move the
// target keeps what it held (or stays missing), whatever happens to the
// conversion.
#ifndef VELMORA_EXPORT_STAGING_FILE_H_
#define VELMORA_EXPORT_STAGING_FILE_H_

#include <string>

// Whether a new file can be made in the target's folder, as the save will
// make one. Nothing is left there.
bool CanCreateFileBeside(const std::string& target);

// Whether Windows refuses to write the target or move a file over it: a
// read-only file, or a folder. Wine, run by root, would write a read-only
// file; the library refuses it there alike.
bool IsUnwritableTarget(const std::string& target);

class CStagingFile {
 public:
  // Makes a new, empty file in the target's folder, named after this process
  // and a counter of its own so that no conversion running beside this one
  // and no file of the user's has the name.
  explicit CStagingFile(const std::string& target);
  // Deletes the file unless it replaced the target.
  ~CStagingFile();
  CStagingFile(const CStagingFile&) = delete;
  CStagingFile& operator=(const CStagingFile&) = delete;

  // The new file's full path; empty when no file could be made.
  const std::string& Path() const { return Staged; }

  // Moves the file over the target, replacing what is there, and returns
  // once the move is on disk. False leaves the target as it was, also a
  // read-only one, and the file deleted.
  bool ReplaceTarget();

 private:
  std::string Target;
  std::string Staged;
};

#endif  // VELMORA_EXPORT_STAGING_FILE_H_
