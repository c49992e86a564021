/*
 * Collects every name already in use (lower-cased real object names and table column names),
 * clears generated names a real name or an earlier object now holds, then numbers each still
 * unnamed object from the model's counter, skipping taken names.
 */
#include "dwsyntax/dw_object_names.h"

#include <string>
#include <unordered_set>

namespace pbrt::dwsyntax {

void NameUnnamedDwObjects(CDwModel& model) {
  std::unordered_set<std::string> taken;
  for (const CDwObject& object : model.Objects) {
    if (!object.Name().empty()) taken.insert(ToLowerAscii(object.Name()));
  }
  for (const CDwTableColumn& column : model.Table.Columns) taken.insert(ToLowerAscii(column.Name));
  // Names given before are kept first, so that a new number never repeats one.
  for (CDwObject& object : model.Objects) {
    // A generated name is cleared when its object now has a real name, or when the insert fails
    // because a real name, a column or an earlier object already holds it.
    if (!object.Name().empty() || (!object.GeneratedName.empty() && !taken.insert(object.GeneratedName).second)) {
      object.GeneratedName.clear();
    }
  }
  for (CDwObject& object : model.Objects) {
    if (!object.Name().empty() || !object.GeneratedName.empty()) continue;
    std::string name;
    do {
      name = "obj_" + std::to_string(++model.LastGeneratedNumber);
    } while (!taken.insert(name).second);
    object.GeneratedName = std::move(name);
  }
}

}  // namespace pbrt::dwsyntax
