// A folder of its own for a test that names files in any script: made
// under the temporary folder, emptied and removed when the test ends.
// Paths are UTF-8, as the converter has them.
#ifndef VELMORA_TESTS_CONVERT_SCRATCH_FOLDER_H_
#define VELMORA_TESTS_CONVERT_SCRATCH_FOLDER_H_

#include <string>
#include <vector>

class CScratchFolder {
 public:
  CScratchFolder();
  ~CScratchFolder();
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  // The folder's path, ending in a backslash.
  const std::string& Path() const { return Folder; }

  // `name` below the folder: a file holding `bytes`, or a folder.
  void Write(const std::string& name, const std::string& bytes) const;
  void MakeFolder(const std::string& name) const;
  // The bytes of the file `name`; empty where there is none.
  std::string Read(const std::string& name) const;
  // The names of the files (not folders) directly in the folder, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string Folder;
};

#endif  // VELMORA_TESTS_CONVERT_SCRATCH_FOLDER_H_
