// Entry handler shared by the runtime stand-in's modules: none of them needs
// per-process or per-thread set-up of its own.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
