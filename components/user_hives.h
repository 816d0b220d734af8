#pragma once

#include <string>
#include <vector>

namespace components {

// The program runs as the system account, as deployment tools start it: its
// own user's keys are not the users' settings.
bool RunsAsSystemAccount();

// The users' registry hives as the machine has them now: those loaded below
// HKEY_USERS (a user logged on, or a service's), by SID, and the profiles of
// the machine whose hives are not loaded, whose settings no program reaches
// until their user logs on (the profile's folder, UTF-8, or its SID when the
// folder is not recorded).
struct UserHives {
    std::vector<std::string> loaded;
    std::vector<std::string> notLoaded;
};
UserHives FindUserHives();

}  // namespace components
