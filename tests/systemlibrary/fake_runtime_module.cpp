// A stand-in runtime module for the binding tests. Copies of it under the
// runtime's file names make up each test process's module list; its exports
// (see the .def files) are only looked up, never called.
#include <windows.h>

extern "C" {
void FakeEntryA() {}
void FakeEntryB() {}
void FakeEntryC() {}
void FakeEntryD() {}
}
