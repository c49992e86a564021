#include "export/sheet_names.h"

bool SheetNamesAreValid(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty() || name.size() > 31) return false;
    if (name.find_first_of(":*?/") != std::string::npos) return false;
    for (size_t j = i + 1; j < names.size(); ++j) {
      if (names[j].compare(0, 31, name) == 0) return false;
    }
  }
  return true;
}
