/*
 * Counts and times selected GDI calls by redirecting this program's import table to wrappers while
 * the work runs. Hooks lists, for each function, its name, its wrapper and the wrapper's static
 * storage for the original address and the counter. CountGdiCalls clears the counters, patches the
 * table, runs the work, restores the table and only then turns the ticks into figures per run. The
 * wrappers update plain static counters without a lock, so the work should make its GDI calls from
 * one thread.
 */
#include "bench/support/bench_gdi_calls.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/support/bench_support.h"

namespace bench {

namespace {

struct Counter {
    long long calls = 0;
    LONGLONG ticks = 0;
};

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// One counting wrapper per function: F is the function's type, Original the
// address found in the import table, which the wrapper calls.
template <int Id, typename R, typename... A>
struct Wrapper {
    using Function = R(WINAPI*)(A...);
    // These statics exist once per instantiation. Id keeps functions with the same signature
    // apart: GetTextColor and GetBkColor would otherwise share one original and one counter.
    static inline Function original = nullptr;
    static inline Counter counter;
    static R WINAPI Call(A... arguments) {
        const LONGLONG start = Now();
        R result = original(arguments...);
        counter.ticks += Now() - start;
        ++counter.calls;
        return result;
    }
};

struct Hook {
    const char* name;
    void** original;
    void* wrapper;
    Counter* counter;
};

// Deduces the signature from the function pointer, which serves no other purpose here; the address
// to call later comes from the import table.
template <int Id, typename R, typename... A>
Hook HookOf(const char* name, R(WINAPI*)(A...)) {
    using W = Wrapper<Id, R, A...>;
    // The typed pointer is exposed as void**, so that Patch can fill in originals of different
    // signatures through one kind of record.
    return {name, reinterpret_cast<void**>(&W::original), reinterpret_cast<void*>(&W::Call),
            &W::counter};
}

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks = {
        HookOf<0>("CreateFontIndirectA", &CreateFontIndirectA),
        HookOf<1>("SelectObject", &SelectObject),
        HookOf<2>("DeleteObject", &DeleteObject),
        HookOf<3>("GetTextMetricsA", &GetTextMetricsA),
        HookOf<4>("GetTextExtentPoint32A", &GetTextExtentPoint32A),
        HookOf<5>("TextOutA", &TextOutA),
        HookOf<6>("SetTextJustification", &SetTextJustification),
        HookOf<7>("SetBkMode", &SetBkMode),
        HookOf<8>("SetTextColor", &SetTextColor),
        HookOf<9>("SetBkColor", &SetBkColor),
        HookOf<10>("GetBkMode", &GetBkMode),
        HookOf<11>("GetTextColor", &GetTextColor),
        HookOf<12>("GetBkColor", &GetBkColor),
        HookOf<13>("DrawTextA", &DrawTextA),
        HookOf<14>("GetDeviceCaps", &GetDeviceCaps),
    };
    return hooks;
}

// Swaps the program's import table entries of the hooked functions with the
// wrappers (install) or back (remove).
void Patch(bool install) {
    // Installing and removing must alternate. A second install in a row would save the wrapper's
    // own address as the original, and the wrapper would then call itself without end.
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The 32-bit structures match an image whose addresses fit in a DWORD, as the casts below also
    // require.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        // Without the separate name table the functions cannot be identified, because the loader
        // has overwritten the other table with addresses.
        if (import->OriginalFirstThunk == 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + import->FirstThunk);
        // The two tables run in parallel: entry n of one names the function whose address is in
        // slot n of the other.
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (names->u1.Ordinal & IMAGE_ORDINAL_FLAG32) continue;
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            for (Hook& hook : Hooks()) {
                if (std::strcmp(hook.name, name) != 0) continue;
                DWORD protection;
                // The import table may be read-only, so the slot is made writable for the change
                // and gets its earlier protection back afterwards.
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                               &protection);
                // The original is saved before the slot changes, since a wrapper reached without
                // it would call a null pointer.
                if (install) {
                    *hook.original = reinterpret_cast<void*>(slots->u1.Function);
                    slots->u1.Function = reinterpret_cast<DWORD>(hook.wrapper);
                } else if (*hook.original != nullptr) {
                    slots->u1.Function = reinterpret_cast<DWORD>(*hook.original);
                }
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection,
                               &protection);
            }
        }
    }
}

}  // namespace

GdiCalls CountGdiCalls(const std::function<void()>& work, int repeat) {
    for (Hook& hook : Hooks()) *hook.counter = Counter{};
    Patch(true);
    const double milliseconds = TimeMilliseconds([&] {
        for (int i = 0; i < repeat; ++i) work();
    });
    Patch(false);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    GdiCalls result;
    result.milliseconds = milliseconds / repeat;
    for (const Hook& hook : Hooks()) {
        // Functions that were not called are left out, which also keeps the division by calls in
        // PrintGdiCalls away from zero.
        if (hook.counter->calls == 0) continue;
        // For 3000 ticks at 10,000,000 per second over 3 runs, this gives 1000 * 3000 / 10,000,000
        // / 3 = 0.1 ms per run.
        result.calls.push_back({hook.name, static_cast<double>(hook.counter->calls) / repeat,
                                1000.0 * static_cast<double>(hook.counter->ticks) /
                                    static_cast<double>(frequency.QuadPart) / repeat});
    }
    return result;
}

void PrintGdiCalls(const std::string& title, const GdiCalls& calls) {
    double total = 0;
    for (const GdiCall& call : calls.calls) total += call.milliseconds;
    std::printf("  GDI calls, %s: %.1f of %.1f us in GDI\n", title.c_str(), 1000 * total,
                1000 * calls.milliseconds);
    for (const GdiCall& call : calls.calls) {
        // The stored milliseconds are printed as microseconds: 4 calls in 0.02 ms show as 20 us, 5
        // us each.
        std::printf("    %-22s %7.1f calls %9.1f us %7.2f us each\n", call.name.c_str(), call.calls,
                    1000 * call.milliseconds, 1000 * call.milliseconds / call.calls);
    }
    std::fflush(stdout);
}

}  // namespace bench
