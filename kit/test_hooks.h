// Faults that tests of the library can inject into the kit. Process-wide;
// everything is off until a test sets it.
#ifndef VELMORA_KIT_TEST_HOOKS_H_
#define VELMORA_KIT_TEST_HOOKS_H_

#include <string>

namespace kit {

struct KitFaults {
  bool FactoriesFail = false;  // xlCreateBook and xlCreateXMLBook return null
  bool SaveFails = false;      // Save returns false and writes nothing
  std::string RefusedSheetName;  // AppendSheet returns null for this name (ANSI)
  unsigned XlsFontLimit = 500;   // fonts an .xls book accepts
  unsigned XlsFormatLimit = 4000;
};

KitFaults& Faults();
void ResetFaults();

}  // namespace kit

#endif  // VELMORA_KIT_TEST_HOOKS_H_
