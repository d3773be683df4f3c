// The scan profiles: the parsed profiles file and the values of the profile
// loaded last (at start or by a choice of profile).
#pragma once

#include "settings/ProfileFields.h"

#include <nlohmann/json.hpp>

#include <string>

// The profiles file's document, null until the start-up load.
extern nlohmann::json j_profiles;
// The profiles file could not be read or served, nor be kept aside: this
// run keeps the profiles in memory only and never writes the file.
extern bool b_profilesleftalone;
// The current profile's key, "profile1" to "profile8".
extern std::string g_profile;

// The values of the profile loaded last, an int for each row of
// VELDO_PROFILE_FIELDS, all 0 until the start-up load.
#define VELDO_DECLARE_PROFILE_GLOBAL(key, member, global, kind, control) extern int global;
VELDO_PROFILE_FIELDS(VELDO_DECLARE_PROFILE_GLOBAL)
#undef VELDO_DECLARE_PROFILE_GLOBAL
