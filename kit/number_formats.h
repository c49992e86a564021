// Excel's built-in number formats (the ids below 164 that need no
// declaration in a file).
#ifndef VELMORA_KIT_NUMBER_FORMATS_H_
#define VELMORA_KIT_NUMBER_FORMATS_H_

namespace kit {

constexpr int kFirstCustomNumberFormat = 164;

// The format code of a built-in id whose code does not depend on the
// locale; null for any other id. Id 0 is "General".
const char* BuiltInNumberFormat(int id);

}  // namespace kit

#endif  // VELMORA_KIT_NUMBER_FORMATS_H_
