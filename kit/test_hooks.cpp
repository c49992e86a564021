#include "kit/test_hooks.h"

namespace kit {

KitFaults& Faults() {
  static KitFaults faults;
  return faults;
}

void ResetFaults() { Faults() = KitFaults(); }

}  // namespace kit
