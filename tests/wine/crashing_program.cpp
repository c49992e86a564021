// Crashes at once, reading an address that nothing maps, as a program does
// that follows a pointer into memory already given back. The address comes
// from the argument count (16 without arguments), so the compiler does not
// see it.
#include <cstdint>

int main(int argc, char**) {
  volatile const int* nowhere = reinterpret_cast<volatile const int*>(static_cast<std::uintptr_t>(argc) * 16);
  return *nowhere;
}
