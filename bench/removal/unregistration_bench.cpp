// What unregistering a module in a helper process costs: the program started
// once more for each module (components::UnregisterModule) against the module's
// DllUnregisterServer called in this process, as the removal once did; and what
// a module that never answers costs: the limit, plus ending its helper.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/support/bench_support.h"
#include "components/module_unregistration.h"
#include "win/module.h"

namespace {

using DllUnregisterServerFn = HRESULT(STDAPICALLTYPE*)();

// The limit the hung module meets here; the removal's own is 30 s.
constexpr DWORD kBenchLimitMs = 2000;

std::wstring OwnFolder() {
    std::wstring path = win::OwnProgramPath();
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace

int main() {
    const std::wstring bench = OwnFolder();
    const std::wstring program =
        bench.substr(0, bench.find_last_of(L'\\')) + L"\\HoxaActiveXManager.exe";
    const std::wstring answering = bench + L"\\bench_module_answers.dll";
    const std::wstring hanging = bench + L"\\bench_module_hangs.dll";

    bool failed = false;
    const bench::Work inHelper{[&] {
        if (!components::UnregisterModule(answering, program, 30000)) failed = true;
    }};
    const bench::Work inProcess{[&] {
        win::Module module = win::LoadModuleFromFullPath(answering);
        auto unregister = win::BindProc<DllUnregisterServerFn>(module.Get(), "DllUnregisterServer");
        if (unregister == nullptr || FAILED(unregister())) failed = true;
    }};
    const bench::Options options{2, 9};
    bench::Report report("unregistration: a module's DllUnregisterServer in a helper process",
                         options);
    report.Ratio("helper process / in this process (a module that answers at once)",
                 bench::MeasurePair(inHelper, inProcess, options), 0);

    const bench::Options hangOptions{0, 5};
    bench::Samples hung =
        bench::Measure(bench::Work{[&] {
                           if (components::UnregisterModule(hanging, program, kBenchLimitMs)) {
                               failed = true;
                           }
                       }},
                       hangOptions);
    report.Ratio("a module that never answers / its limit", hung.Median(), kBenchLimitMs, "ms",
                 1.25);
    char text[200];
    std::snprintf(text, sizeof text,
                  "a hung module costs its limit (%lu ms here, %lu ms in the program) and %.0f ms "
                  "more to end its helper",
                  static_cast<unsigned long>(kBenchLimitMs),
                  static_cast<unsigned long>(components::kDefaultUnregistrationLimitMs),
                  hung.Median() - kBenchLimitMs);
    report.Note(text);
    if (failed) report.Note("CHECK FAILED: a module did not unregister as expected");
    return 0;
}
