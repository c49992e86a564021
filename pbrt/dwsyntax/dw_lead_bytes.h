// Lead bytes of the double-byte characters of an ANSI code page.
//
// In code pages such as 936 a character's second byte can be '~' (0x7E), so
// scanning quoted text for tilde escapes, and writing them, must step over a
// lead byte and its trail byte together. Single-byte code pages such as 1252
// have no lead bytes.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_LEAD_BYTES_H_
#define VELMORA_PBRT_DWSYNTAX_DW_LEAD_BYTES_H_

namespace pbrt::dwsyntax {

class CDwLeadBytes {
 public:
  // 0 is the process's ANSI code page.
  explicit CDwLeadBytes(unsigned codePage);

  bool IsLead(char c) const { return Lead[static_cast<unsigned char>(c)]; }
  bool Any() const { return HasLeadBytes; }

  // The process's ANSI code page, read once.
  static const CDwLeadBytes& Process();
  // Process() for 0, otherwise the given code page.
  static CDwLeadBytes For(unsigned codePage) { return codePage == 0 ? Process() : CDwLeadBytes(codePage); }

 private:
  bool Lead[256] = {};
  bool HasLeadBytes = false;
};

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_LEAD_BYTES_H_
