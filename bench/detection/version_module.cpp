// A component module as detection sees it: a DLL whose version resource names
// its file version. Detection never loads it to run it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
