// RK numbers: the 30-bit form in which BIFF8 stores a number cell in four
// bytes instead of eight, when the number survives it exactly. The .xls
// writer writes number cells in it; the cell store keeps numbers in it too,
// whichever format the book is saved in.
#ifndef VELMORA_KIT_RK_NUMBER_H_
#define VELMORA_KIT_RK_NUMBER_H_

#include <cstdint>

namespace kit {

// The RK value of `value` in `rk` when one gives back exactly the same
// double (an integer of 30 bits, such an integer divided by 100, or a double
// whose low 34 bits are zero); false otherwise.
bool EncodeRk(double value, std::uint32_t* rk);

// The number an RK value stands for.
double DecodeRk(std::uint32_t rk);

}  // namespace kit

#endif  // VELMORA_KIT_RK_NUMBER_H_
