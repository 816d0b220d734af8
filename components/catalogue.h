#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace components {

// Every text of a record holds at most this many bytes (code page 949).
inline constexpr std::size_t kMaxRecordText = 255;

// One slot of the catalogue: the maker's data (index, displayName, clsid) and
// the fields that detection, selection and removal fill in at run time.
struct ComponentRecord {
    std::int32_t index = 0;
    std::string displayName;
    std::string clsid;  // registry form, braces included; compared byte for byte
    std::int32_t selected = 0;
    std::int32_t zelkFileCount = 0;
    std::int32_t activexFileCount = 0;
    std::string version;
    std::string modulePath;
    std::int32_t registryOnly = 0;
    // Listed for what is left of it (ListRemnants): the number of remnants,
    // each a step of the remnant pass; 0 for a slot listed otherwise or not at all.
    std::int32_t remnantCount = 0;
};

// 22 slots, 20 filled; slots 20 and 21 stay empty and never match anything.
inline constexpr int kCatalogueSlots = 22;
inline constexpr int kFilledSlots = 20;

using ComponentCatalogue = std::array<ComponentRecord, kCatalogueSlots>;

// The catalogue as the maker's data gives it, every run-time field zero or empty.
ComponentCatalogue InitialCatalogue();

// The process-wide catalogue, built from InitialCatalogue on first use.
ComponentCatalogue& TheCatalogue();

// A folder name, as the file system keeps it, that is exactly the class id
// (byte for byte: class ids are plain ASCII). Never true for an empty id.
bool NamesClassId(std::wstring_view folderName, const std::string& clsid);

// Entry 7 brings two companion classes that its removal clears as well.
inline constexpr int kCompanionOwnerSlot = 7;
inline constexpr std::array<const char*, 2> kCompanionClsids = {
    "{680C545D-7297-494D-A62D-9559E4AB4ADB}",
    "{666B236B-45FD-48EC-8968-88761BF6153D}",
};

}  // namespace components
