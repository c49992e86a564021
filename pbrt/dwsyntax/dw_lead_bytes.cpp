#include "dwsyntax/dw_lead_bytes.h"

#include <windows.h>

namespace pbrt::dwsyntax {

CDwLeadBytes::CDwLeadBytes(unsigned codePage) {
  CPINFO info = {};
  if (!GetCPInfo(codePage == 0 ? CP_ACP : codePage, &info)) return;
  // LeadByte holds ranges as pairs of bytes, ended by a zero pair.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
    for (int c = info.LeadByte[i]; c <= info.LeadByte[i + 1]; ++c) Lead[c] = true;
    HasLeadBytes = true;
  }
}

const CDwLeadBytes& CDwLeadBytes::Process() {
  static const CDwLeadBytes process(0);
  return process;
}

}  // namespace pbrt::dwsyntax
