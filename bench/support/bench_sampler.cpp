/*
 * Profiles a piece of work by suspending its thread at short intervals and recording the
 * instruction pointer. Sample runs the work on the calling thread while a second thread collects
 * raw addresses into a buffer reserved beforehand. Names are looked up only after the sampler has
 * been joined: ModuleOf maps an address to its module, and SymbolTable maps addresses inside this
 * program to functions. Sorted then orders both tallies for PrintProfile.
 */
#include "bench/support/bench_sampler.h"

#include <windows.h>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace bench {

namespace {

// The functions of this program by address, from the COFF symbol table that
// the linker leaves in the image file.
class SymbolTable {
public:
    // Reads the whole image file, since the symbol table is not mapped with the running program.
    // When that fails the map stays empty and NameOf answers "?".
    SymbolTable() {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, sizeof path);
        FILE* file = std::fopen(path, "rb");
        if (!file) return;
        std::fseek(file, 0, SEEK_END);
        std::vector<unsigned char> image(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        const bool read = std::fread(image.data(), 1, image.size(), file) == image.size();
        std::fclose(file);
        if (read) Load(image);
    }

    std::string NameOf(std::uintptr_t rva) const {
        // Finds the last function starting at or below the address: with starts 0x1000 and 0x1400,
        // address 0x1234 belongs to the first. No end is known, so an address in a gap is given to
        // the function before it.
        auto it = functions_.upper_bound(rva);
        if (it == functions_.begin()) return "?";
        return std::prev(it)->second;
    }

private:
    void Load(const std::vector<unsigned char>& image) {
        if (image.size() < 0x40) return;
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
        if (static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > image.size()) {
            return;
        }
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
        const IMAGE_FILE_HEADER& header = nt->FileHeader;
        const auto* sections = IMAGE_FIRST_SECTION(nt);
        const std::size_t symbols = header.PointerToSymbolTable;
        const std::size_t count = header.NumberOfSymbols;
        // Each symbol record takes 18 bytes, and the string table follows the last one directly,
        // starting with its own 4-byte size.
        const std::size_t strings = symbols + count * 18;
        if (symbols == 0 || strings + 4 > image.size()) return;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* symbol = image.data() + symbols + i * 18;
            const unsigned char auxiliary = symbol[17];
            short section;
            std::memcpy(&section, symbol + 12, 2);
            unsigned short type;
            std::memcpy(&type, symbol + 14, 2);
            unsigned value;
            std::memcpy(&value, symbol + 8, 4);
            // The derived type sits in bits 4 to 7 of the type field, where 2 means a function, so
            // a type of 0x20 passes.
            const bool function = (type & 0xF0) == 0x20;
            // Section numbers count from 1; zero and negative numbers mark symbols that lie in no
            // section.
            if (function && section > 0 && section <= header.NumberOfSections) {
                std::string name;
                unsigned zeros;
                std::memcpy(&zeros, symbol, 4);
                // Four zero bytes mean that the name is in the string table at the offset that
                // follows. Otherwise the name fills up to 8 bytes in place, with no terminator
                // when it uses all of them.
                if (zeros == 0) {
                    unsigned offset;
                    std::memcpy(&offset, symbol + 4, 4);
                    if (strings + offset < image.size()) {
                        name = reinterpret_cast<const char*>(image.data() + strings + offset);
                    }
                } else {
                    name.assign(reinterpret_cast<const char*>(symbol),
                                strnlen(reinterpret_cast<const char*>(symbol), 8));
                }
                // The key is an address relative to the image base, as NameOf expects: a section
                // at 0x1000 and a value of 0x230 give 0x1230.
                functions_[sections[section - 1].VirtualAddress + value] = Demangled(name);
            }
            // Auxiliary records share the table and its count but hold no symbol of their own, so
            // they are stepped over.
            i += auxiliary;
        }
    }

    static std::string Demangled(std::string name) {
        // The 32-bit symbol table writes every C name with a leading underscore.
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        int status = 0;
        char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
        // Plain C names do not demangle and are kept as they are.
        if (status != 0 || plain == nullptr) return name;
        std::string result(plain);
        std::free(plain);
        // The argument list makes the lines long and tells little here.
        const std::size_t open = result.find('(');
        if (open != std::string::npos) result.erase(open);
        return result;
    }

    std::map<std::uintptr_t, std::string> functions_;
};

std::string ModuleOf(std::uintptr_t address, std::uintptr_t* base) {
    HMODULE module = nullptr;
    // The reference count is left unchanged, so there is no handle to free afterwards.
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(address), &module)) {
        *base = 0;
        return "(outside the modules: Wine's Unix side)";
    }
    *base = reinterpret_cast<std::uintptr_t>(module);
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    std::string name(path, length);
    const std::size_t slash = name.find_last_of('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<ProfileLine> Sorted(const std::map<std::string, int>& counts) {
    std::vector<ProfileLine> lines;
    for (const auto& [where, samples] : counts) lines.push_back({where, samples});
    std::sort(lines.begin(), lines.end(),
              [](const ProfileLine& a, const ProfileLine& b) { return a.samples > b.samples; });
    return lines;
}

}  // namespace

Profile Sample(const std::function<void()>& work, int milliseconds) {
    HANDLE worker = nullptr;
    // GetCurrentThread returns a pseudo-handle that means whichever thread uses it. The sampler
    // needs a real handle, or it would suspend itself.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &worker, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    std::atomic<bool> done{false};
    // Room for every sample before sampling starts: the sampler must not
    // allocate while the worker, stopped, may hold the heap's lock.
    std::vector<std::uintptr_t> addresses;
    // For 500 ms this reserves 3000 entries, above the roughly one sample per millisecond that the
    // sleep allows.
    addresses.reserve(static_cast<std::size_t>(milliseconds) * 4 + 1000);
    std::thread sampler([&] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        while (!done.load()) {
            Sleep(1);
            if (SuspendThread(worker) == static_cast<DWORD>(-1)) break;
            CONTEXT context{};
            context.ContextFlags = CONTEXT_CONTROL;
            // Reading the context also makes sure that the suspension has taken effect. The
            // capacity test keeps push_back from reallocating; samples beyond it are dropped.
            if (GetThreadContext(worker, &context) && addresses.size() < addresses.capacity()) {
                addresses.push_back(context.Eip);
            }
            // Reached whether or not the context could be read, so each successful suspension is
            // matched by a resume.
            ResumeThread(worker);
        }
    });
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        work();
    } while (static_cast<int>(end - GetTickCount()) > 0);
    // The sampler must have finished before its handle is closed and its buffer read.
    done.store(true);
    sampler.join();
    CloseHandle(worker);

    // Loaded on first use and after the sampling, so reading the image file does not appear in the
    // profile.
    static const SymbolTable symbols;
    const std::uintptr_t own = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
    std::map<std::string, int> modules, functions;
    for (std::uintptr_t address : addresses) {
        std::uintptr_t base = 0;
        ++modules[ModuleOf(address, &base)];
        // Only this program's addresses are looked up, made relative to its base; other modules
        // count by name alone.
        if (base == own) ++functions[symbols.NameOf(address - own)];
    }
    Profile profile;
    profile.samples = static_cast<int>(addresses.size());
    profile.modules = Sorted(modules);
    profile.functions = Sorted(functions);
    return profile;
}

void PrintProfile(const std::string& title, const Profile& profile, int top) {
    std::printf("  where the time goes, %s (%d samples):\n", title.c_str(), profile.samples);
    // Without samples the shares below would divide by zero.
    if (profile.samples == 0) return;
    std::printf("    by module:");
    for (const ProfileLine& line : profile.modules) {
        std::printf(" %s %.0f%%", line.where.c_str(), 100.0 * line.samples / profile.samples);
    }
    std::printf("\n");
    int shown = 0;
    for (const ProfileLine& line : profile.functions) {
        if (shown++ == top) break;
        std::printf("    %5.1f%%  %s\n", 100.0 * line.samples / profile.samples,
                    line.where.c_str());
    }
    std::fflush(stdout);
}

}  // namespace bench
