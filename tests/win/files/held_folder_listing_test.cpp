// Listing a held folder through its handle: the same entries and answers as
// FileFinder's listing by name, of exactly the folder held, and a driver's
// answer read only within its bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/fixtures/modules/fixture_support.h"
#include "tests/support/files.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/held_folder_listing.h"

namespace {

// Entries read through a held folder's handle are compared with those FileFinder reads by name,
// over folders filled to strain names, sizes and attributes. Both listings are turned into the
// same sorted tuples, so the order of the file system plays no part. A second test swaps the
// folder behind its name while the handle stays open, which the two ways of listing must answer
// differently. The last test needs no files: it builds answers byte by byte and checks which
// records the reader takes, passes over or calls malformed.
const std::string kFolder = "C:\\HoxaListingTest";
const std::wstring kWideFolder = L"C:\\HoxaListingTest";

bool MakeWideFolder(const std::wstring& path) {
    return CreateDirectoryW(win::LongPathForm(path).c_str(), nullptr) != FALSE;
}

// The attributes are given at creation, which works even for a read-only file: the handle that
// creates it may still have write access. As CREATE_NEW accepts no existing file, each name must
// be new in its folder.
bool MakeWideFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE file = CreateFileW(win::LongPathForm(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Keeps only the low byte of each character, so it is right for ASCII paths alone. The case that
// uses it passes a folder such as C:\HoxaListingTest\case5.
std::string Ascii(const std::wstring& text) {
    std::string ascii;
    for (wchar_t c : text) ascii += static_cast<char>(c);
    return ascii;
}

// What the walks read of an entry.
using Entry = std::tuple<std::wstring, DWORD, bool, bool, bool>;

// Both kinds of listing offer the same five questions, so one template reads them and the tuples
// can be compared directly. The dots flag is the fifth element, which NamesOf reads by its index.
template <typename Listing>
Entry EntryOf(const Listing& listing) {
    return {listing.Name(), listing.Attributes(), listing.IsDirectory(), listing.IsReparsePoint(),
            listing.IsDots()};
}

// The reference listing. It keeps the dots, so they are compared as well.
std::vector<Entry> ByName(const std::wstring& folder) {
    std::vector<Entry> entries;
    win::FileFinder finder;
    for (bool more = finder.First(folder); more; more = finder.Next()) {
        entries.push_back(EntryOf(finder));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The flag reports how the entries were obtained, as the listing said at the last one. It stays
// false when there was no entry at all, so a failed listing cannot pass for one through the
// handle.
std::vector<Entry> ThroughHandle(const win::HeldFolder& folder, bool& throughHandle) {
    std::vector<Entry> entries;
    win::HeldFolderListing listing;
    throughHandle = false;
    for (bool more = listing.First(folder); more; more = listing.Next()) {
        throughHandle = listing.ThroughHandle();
        entries.push_back(EntryOf(listing));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Leaves out the dots and keeps the order, so sorted entries give sorted names.
std::vector<std::wstring> NamesOf(const std::vector<Entry>& entries) {
    std::vector<std::wstring> names;
    for (const Entry& entry : entries) {
        if (!std::get<4>(entry)) names.push_back(std::get<0>(entry));
    }
    return names;
}

class HeldFolderListing : public ::testing::Test {
protected:
    void SetUp() override {
        module_fixtures::RemoveTreeFromUnixSide(kFolder);
        // The target folder is cleared too, since a file left there would show up in a listing
        // that goes through a link.
        module_fixtures::RemoveTreeFromUnixSide(kFolder + "Target");
        ASSERT_TRUE(testing_support::MakeFolders(kFolder));
    }
    void TearDown() override {
        for (const std::string& link : links_) module_fixtures::RemoveSymbolicLink(link);
        module_fixtures::RemoveTreeFromUnixSide(kFolder);
        module_fixtures::RemoveTreeFromUnixSide(kFolder + "Target");
    }
    // The link is noted before it is made, so TearDown also tries to remove one whose making
    // reported failure. The result is returned rather than asserted, so that a case can chain it
    // with its other steps.
    bool Link(const std::string& target, const std::string& link) {
        links_.push_back(link);
        return module_fixtures::MakeSymbolicLink(target, link);
    }
    std::vector<std::string> links_;
};

TEST_F(HeldFolderListing, GivesWhatTheListingByNameGives) {
    const struct {
        const char* name;
        // Fills the case's folder; returns the folder to list, empty when it
        // could not be made.
        std::function<std::wstring(const std::wstring&)> make;
    } cases[] = {
        {"empty", [](const std::wstring& folder) { return folder; }},
        {"files and folders",
         [](const std::wstring& folder) {
             // The steps run from left to right and stop at the first failure, so res exists
             // before inner.dat is made inside it.
             bool made = MakeWideFile(win::JoinPath(folder, L"module.dll")) &&
                         MakeWideFolder(win::JoinPath(folder, L"res")) &&
                         MakeWideFile(win::JoinPath(folder, L"res\\inner.dat")) &&
                         MakeWideFolder(win::JoinPath(folder, L"empty"));
             return made ? folder : L"";
         }},
        // About 340 bytes a record: 700 of them need at least four answers.
        {"more entries than one answer holds",
         [](const std::wstring& folder) {
             for (int i = 0; i < 700; ++i) {
                 // The number in front keeps the names distinct; the letters only add length. Each
                 // name has 112 to 114 characters, or 224 to 228 bytes in its record.
                 std::wstring name = std::to_wstring(i) + L"_" + std::wstring(110, L'n');
                 if (!MakeWideFile(win::JoinPath(folder, name))) return std::wstring();
             }
             return folder;
         }},
        {"the longest names, in a folder past MAX_PATH",
         [](const std::wstring& folder) {
             // Returns the deepest folder rather than the one it was given, so the listing starts
             // where the path is already past MAX_PATH.
             std::wstring deep = folder;
             for (wchar_t letter : {L'a', L'b', L'c'}) {
                 deep = win::JoinPath(deep, std::wstring(200, letter));
                 if (!MakeWideFolder(deep)) return std::wstring();
             }
             // A name of 255 characters takes 510 bytes in its record, which a buffer sized for
             // typical names would not hold.
             bool made = MakeWideFile(win::JoinPath(deep, std::wstring(255, L'f'))) &&
                         MakeWideFolder(win::JoinPath(deep, std::wstring(255, L'd'))) &&
                         MakeWideFile(win::JoinPath(deep, std::wstring(254, L'\uAE00')));
             return made ? deep : L"";
         }},
        {"names beyond one code page",
         [](const std::wstring& folder) {
             // The last name lies beyond the 16-bit range and takes two wchar_t, a surrogate pair
             // that must come back whole.
             for (const wchar_t* name : {L"x\u20A9..\u20A9..\u20A9target", L"caf\u00e9",
                                         L"\u0e01\u0e32", L"\uD55C\uAE00.dll", L"\U0001F600"}) {
                 if (!MakeWideFile(win::JoinPath(folder, name))) return std::wstring();
             }
             return MakeWideFolder(win::JoinPath(folder, L"\uD55C\uAE00")) ? folder : L"";
         }},
        {"read-only, hidden and system entries, and links",
         [this](const std::wstring& folder) {
             // A folder cannot be given attributes when it is made, so the hidden one is changed
             // afterwards. The links lead to the sibling folder, once to the folder itself and
             // once to a file in it.
             bool made =
                 MakeWideFile(win::JoinPath(folder, L"read-only"), FILE_ATTRIBUTE_READONLY) &&
                 MakeWideFile(win::JoinPath(folder, L"hidden"), FILE_ATTRIBUTE_HIDDEN) &&
                 MakeWideFile(win::JoinPath(folder, L"system"), FILE_ATTRIBUTE_SYSTEM) &&
                 MakeWideFile(win::JoinPath(folder, L"all"), FILE_ATTRIBUTE_READONLY |
                                                                 FILE_ATTRIBUTE_HIDDEN |
                                                                 FILE_ATTRIBUTE_SYSTEM) &&
                 MakeWideFolder(win::JoinPath(folder, L"hidden folder")) &&
                 SetFileAttributesW(win::JoinPath(folder, L"hidden folder").c_str(),
                                    FILE_ATTRIBUTE_HIDDEN) &&
                 testing_support::WriteFileBytes(kFolder + "Target\\theirs.dll", "theirs") &&
                 Link(kFolder + "Target", Ascii(folder) + "\\linked folder") &&
                 Link(kFolder + "Target\\theirs.dll", Ascii(folder) + "\\linked.dll");
             return made ? folder : L"";
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a numbered folder of its own, case0 onwards, so no case sees another's
        // entries.
        const std::wstring root = win::JoinPath(kWideFolder, L"case" + std::to_wstring(index++));
        ASSERT_TRUE(MakeWideFolder(root));
        const std::wstring folder = c.make(root);
        // An empty path means that the case could not be built; stopping here keeps that apart
        // from a wrong listing.
        ASSERT_FALSE(folder.empty());
        win::HeldFolder held = win::HeldFolder::Open(folder);
        ASSERT_TRUE(held);
        bool throughHandle = false;
        const std::vector<Entry> listed = ThroughHandle(held, throughHandle);
        // Compared with the listing by name only where it did not fall back to it.
        EXPECT_TRUE(throughHandle);
        // The folder is still held at this point, so the listing by name also shows that holding
        // it does not keep others from reading it.
        const std::vector<Entry> expected = ByName(folder);
        EXPECT_EQ(listed, expected);
        // Two empty listings would be equal too. Even the empty folder must give its two dot
        // entries.
        EXPECT_GE(listed.size(), 2u) << "the dots";
    }
}

// The name of a held folder cannot be given to another folder from Windows (it
// is held without delete sharing), but the Unix side ignores sharing: there a
// link takes its name, and only the held handle still names the folder checked.
TEST_F(HeldFolderListing, ListsTheFolderHeldWhereverItsNameLeadsNow) {
    ASSERT_TRUE(testing_support::WriteFileBytes(kFolder + "\\held\\own.dll", "own"));
    ASSERT_TRUE(testing_support::WriteFileBytes(kFolder + "Target\\theirs.dll", "theirs"));
    win::HeldFolder held = win::HeldFolder::Open(kWideFolder + L"\\held");
    ASSERT_TRUE(held);
    // The handle stays open across this removal and the new link, so from here on the name and the
    // handle stand for different folders.
    ASSERT_TRUE(module_fixtures::RemoveTreeFromUnixSide(kFolder + "\\held"));
    ASSERT_TRUE(Link(kFolder + "Target", kFolder + "\\held"));
    // Checks the premise: by its name the folder now shows the target's file. Without this, the
    // last check could pass although the swap had not worked.
    ASSERT_EQ(NamesOf(ByName(held.Path())), std::vector<std::wstring>{L"theirs.dll"});

    bool throughHandle = false;
    const std::vector<std::wstring> listed = NamesOf(ThroughHandle(held, throughHandle));
    // Only the absence of the target's file is asked for. The held folder has been removed, so
    // what its handle still lists is left open.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"theirs.dll"), 0);
}

// A file system driver's answer, read one record at a time: a record is taken
// only when it and its name lie within the answer's bytes and before the next
// record, wherever the driver placed it.
TEST(ListedEntry, IsReadOnlyWithinTheAnswer) {
    // The fixed part of a record ends where its name begins, at byte 104. The cases are measured
    // from there.
    constexpr std::size_t kNameOffset = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);
    // Both markers are replaced before the record is written, so this value itself is not tested.
    // The largest numbers tried are 0xFFFFFFFE, which is even, and 0xFFFFFFF8, a multiple of
    // eight, so neither can be refused merely for being odd or misaligned.
    constexpr DWORD kToNext = 0xFFFFFFFF;     // the record right after this one
    constexpr DWORD kAsWritten = 0xFFFFFFFF;  // the name's own length
    const std::wstring kModule = L"module.dll";
    const struct {
        const char* what;
        std::size_t at;  // where the record starts
        std::wstring name;
        // Counted in bytes from the start of this record, not of the answer; 0 marks the last
        // record.
        DWORD nextOffset;
        // In bytes, not characters: 7 would fit inside the record but ends in the middle of a
        // wchar_t.
        DWORD nameLength;
        std::size_t kept;  // the answer's bytes from the record on; 0 for all
        win::EntryReading expected;
    } cases[] = {
        {"a record before another", 0, kModule, kToNext, kAsWritten, 0, win::EntryReading::kTaken},
        {"the last record", 0, kModule, 0, kAsWritten, 0, win::EntryReading::kTaken},
        {"a record off the records' alignment", 3, kModule, kToNext, kAsWritten, 0,
         win::EntryReading::kTaken},
        {"a record later in the answer", 320, kModule, kToNext, kAsWritten, 0,
         win::EntryReading::kTaken},
        {"its name reaching past the answer", 0, kModule, 0, 4096, 0,
         win::EntryReading::kMalformed},
        {"the largest name length", 0, kModule, 0, 0xFFFFFFFE, 0, win::EntryReading::kMalformed},
        {"half a character of name", 0, kModule, kToNext, 7, 0, win::EntryReading::kMalformed},
        {"the next record past the answer", 0, kModule, 1 << 20, kAsWritten, 0,
         win::EntryReading::kMalformed},
        {"the largest next offset", 0, kModule, 0xFFFFFFF8, kAsWritten, 0,
         win::EntryReading::kMalformed},
        {"the next record inside its name", 0, kModule, kNameOffset + 4, kAsWritten, 0,
         win::EntryReading::kMalformed},
        {"its fields cut by the answer's end", 0, kModule, 0, kAsWritten, kNameOffset - 1,
         win::EntryReading::kMalformed},
        {"its name cut by the answer's end", 0, kModule, 0, kAsWritten, kNameOffset + 6,
         win::EntryReading::kMalformed},
        {"no name", 0, L"", kToNext, kAsWritten, 0, win::EntryReading::kPassedOver},
        {"a path", 0, L"..\\..\\Windows", kToNext, kAsWritten, 0, win::EntryReading::kPassedOver},
        {"a path with slashes", 0, L"a/b", kToNext, kAsWritten, 0, win::EntryReading::kPassedOver},
        {"a stream", 0, L"module.dll:hidden", kToNext, kAsWritten, 0,
         win::EntryReading::kPassedOver},
        {"a name cut by a NUL", 0, std::wstring(L"a\0.dll", 6), kToNext, kAsWritten, 0,
         win::EntryReading::kPassedOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t nameBytes = c.name.size() * sizeof(wchar_t);
        // Rounds up to a multiple of eight, as records are spaced. For module.dll, 104 and 20
        // bytes make 124, so the next record starts 128 bytes on. An offset of 108 would fall
        // inside the name.
        const std::size_t recordSize = (kNameOffset + nameBytes + 7) & ~std::size_t{7};
        // The record at c.at, then a last one, then the answer cut as the case says.
        std::vector<unsigned char> answer(c.at + recordSize + kNameOffset + 8, 0xCC);
        FILE_ID_BOTH_DIR_INFO record{};
        record.NextEntryOffset = c.nextOffset == kToNext ? recordSize : c.nextOffset;
        record.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        record.FileNameLength = c.nameLength == kAsWritten ? nameBytes : c.nameLength;
        // Copied as bytes because the record may start at an odd place such as 3, where writing
        // through a structure pointer would be misaligned. Only the fixed part is copied; the name
        // follows separately.
        std::memcpy(answer.data() + c.at, &record, kNameOffset);
        std::memcpy(answer.data() + c.at + kNameOffset, c.name.data(), nameBytes);
        FILE_ID_BOTH_DIR_INFO last{};
        // One character of two bytes and no next offset: a valid end for the cases whose record
        // points onwards.
        last.FileNameLength = 2;
        std::memcpy(answer.data() + c.at + recordSize, &last, kNameOffset);
        std::memcpy(answer.data() + c.at + recordSize + kNameOffset, L"x", 2);
        // Cutting comes last, when all bytes are in place. Keeping 103 bytes loses the last byte
        // of the fixed part; keeping 110 leaves 6 of the name's 20 bytes.
        if (c.kept != 0) answer.resize(c.at + c.kept);

        win::ListedEntry entry;
        ASSERT_EQ(win::ReadListedEntry(answer.data(), answer.size(), c.at, entry), c.expected);
        // A malformed record gives nothing to rely on, so the entry is not looked at.
        if (c.expected == win::EntryReading::kMalformed) continue;
        // A record passed over must still give its next offset, or the listing could not go on to
        // the entries behind it.
        EXPECT_EQ(entry.nextOffset, record.NextEntryOffset);
        if (c.expected == win::EntryReading::kTaken) {
            EXPECT_EQ(entry.name, c.name);
            EXPECT_EQ(entry.attributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
        }
    }
    // A place at or past the answer's end holds no record.
    std::vector<unsigned char> answer(kNameOffset + 8, 0);
    win::ListedEntry entry;
    // Exactly at the end no bytes are left, although the place is not beyond the answer.
    EXPECT_EQ(win::ReadListedEntry(answer.data(), answer.size(), answer.size(), entry),
              win::EntryReading::kMalformed);
    // Past the end, size minus place would wrap round to a huge unsigned number, so the place has
    // to be compared with the size before any subtraction.
    EXPECT_EQ(win::ReadListedEntry(answer.data(), answer.size(), answer.size() + 8, entry),
              win::EntryReading::kMalformed);
}

}  // namespace
