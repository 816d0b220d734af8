// A module for the unregistration benchmark: its DllUnregisterServer answers at
// once (S_OK), or, built with BENCH_MODULE_HANGS, never (it sleeps ten minutes).
#include <windows.h>

extern "C" __attribute__((dllexport)) HRESULT WINAPI DllUnregisterServer() {
#ifdef BENCH_MODULE_HANGS
    Sleep(10 * 60 * 1000);
#endif
    return S_OK;
}
