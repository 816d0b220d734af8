#pragma once

#include <map>
#include <string>
#include <vector>

// A machine with some of the maker's components installed the way their
// installers leave them: module files in a component folder (named by the
// class identifier) under one or both module folders, or elsewhere and only
// registered; the class registered by the module's own DllRegisterServer
// through Wine's regsvr32; an entry in the list of installed programs; and the
// settings the component saved, as a file in each saved-settings folder and as
// two values under the user's saved-settings key. Beside them lie settings
// that all components share and a folder of another product.
//
// The demo (scripts/seed-demo) and the end-to-end tests install the same set.
namespace installed_set {

enum class Place { kZelk, kActiveX, kBothFolders, kRegisteredOnly };

struct Component {
    int slot;  // catalogue slot
    Place place;
    std::string variant;  // module fixture (tests/fixtures/modules)
    std::string module;   // the module's file name
    // Other files of the component folder, relative to it (in every folder of
    // the component).
    std::vector<std::string> otherFiles;
};

// The set a person sees in the demo: six components in every kind of place.
const std::vector<Component>& DemoSet();

// The catalogue's display name and class identifier of a component.
std::string DisplayName(const Component& component);
std::string Clsid(const Component& component);
// The name its settings are saved under (spaces become underscores).
std::string SavedName(const Component& component);

// Folders, computed here from %ProgramFiles% as the maker's installers do.
std::string HoxaRoot();
std::string ZelkModules();
std::string ActiveXModules();
std::string ZelkSaved();
std::string ActiveXSaved();

// The component folders of a component (none for a registered-only one).
std::vector<std::string> ComponentFolders(const Component& component);
// The module file its class registration names.
std::string RegisteredModule(const Component& component);

// Settings that belong to no single component: a file in each saved-settings
// folder and a value under the saved-settings key. The removal of everything
// empties the ActiveX saved folder and deletes the key; the Zelk file stays.
std::string SharedZelkFile();
std::string SharedActiveXFile();
inline constexpr char kSavedValuesKey[] =
    "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX\\saved";
inline constexpr char kSharedValue[] = "SharedOption";
// Another product's folder among the component folders.
std::string ForeignFolder();

// Installs the components and the shared settings on a clean machine; false
// (naming what failed in *failure) when a step fails.
bool Install(const std::vector<Component>& components, std::string* failure = nullptr);

// Removes everything the maker's components and this set may have left:
// the Hoxa folder tree, the catalogue's class keys and Uninstall entries, the
// saved-settings key and the module fixtures' records.
void RemoveAll();

// What a component has on the machine, read back through independent paths:
// the file system, and Wine's reg tool for the registry.
struct Traces {
    int filesPresent = 0;  // of its module and other files, in all its folders
    int filesSeeded = 0;
    int foldersPresent = 0;  // of its component folders
    int foldersSeeded = 0;
    bool classKey = false;
    bool uninstallEntry = false;
    bool zelkSavedFile = false;
    bool activexSavedFile = false;
    bool savedValue = false;
    bool expireCheckValue = false;

    bool AllPresent() const;
    bool AllGone() const;
    std::string Describe() const;
};
Traces TracesOf(const Component& component);

// The shared settings: Zelk file, ActiveX file, value.
struct SharedTraces {
    bool zelkFile = false;
    bool activexFile = false;
    bool value = false;
};
SharedTraces SharedTracesNow();

}  // namespace installed_set
