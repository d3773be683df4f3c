/*
 * Defines the profiles document, its write flag, the current key, and one zero-initialized int per
 * profile field.
 */
#include "settings/ProfileGlobals.h"

nlohmann::json j_profiles;
bool b_profilesleftalone = false;
std::string g_profile;

#define VELDO_DEFINE_PROFILE_GLOBAL(key, member, global, kind, control) int global = 0;
VELDO_PROFILE_FIELDS(VELDO_DEFINE_PROFILE_GLOBAL)
#undef VELDO_DEFINE_PROFILE_GLOBAL
