// The scan profiles file ("JSONprofiles.json"): one profile's record, the
// rules by which its keys are read, and the document's shape.
//
//   {"profiles":{"profile1":{...19 keys...},...,"profile8":{...}}}
#pragma once

#include "settings/ProfileFields.h"

#include <nlohmann/json.hpp>

#include <string>

// The Profile page's values: choice indices (-1 for no selection) and slider
// values, a member for each row of VELDO_PROFILE_FIELDS.
struct ProfileRecord {
#define VELDO_PROFILE_RECORD_MEMBER(key, member, global, kind, control) int member = 0;
    VELDO_PROFILE_FIELDS(VELDO_PROFILE_RECORD_MEMBER)
#undef VELDO_PROFILE_RECORD_MEMBER

    bool operator==(const ProfileRecord& other) const;
    bool operator!=(const ProfileRecord& other) const { return !(*this == other); }
};

// The number of profiles the file holds.
constexpr int kProfileCount = 8;

// "profile1" to "profile8" for the choice index 0 to 7; empty for any other.
std::string profileKey(int index);

// How the choice indices of a stored profile are taken.
enum class StoredChoices {
    AsStored,    // a profile chosen by the operator
    NoNegative,  // the profile loaded at start: a negative index becomes 0
};

// Reads every key of "profiles"/`key` that holds a number or a boolean into
// `record`; any other key leaves its field as it was. Returns false, reading
// nothing, when the document holds no such profile object.
bool readProfile(const nlohmann::json& doc, const std::string& key, ProfileRecord& record, StoredChoices choices);

// Whether a document read from the file can hold profiles: its top level and
// its "profiles" are objects, or null or absent (they become objects when a
// profile is stored).
bool profilesDocumentUsable(const nlohmann::json& doc);

// Whether "profiles"/`key` holds something other than an object (null
// counts as absent), which a store would have to replace.
bool profileEntryBroken(const nlohmann::json& doc, const std::string& key);

// Sets the 19 keys of "profiles"/`key` and keeps every other member of the
// document. Whatever stands where an object is needed and is not one (a
// null, an array from an edited file) is replaced by an empty object first.
void storeProfile(nlohmann::json& doc, const std::string& key, const ProfileRecord& record);

// The document of a rebuilt file: all eight profiles equal to `record`.
nlohmann::json rebuiltProfiles(const ProfileRecord& record);

// The profile globals as a record, and the globals set from one.
ProfileRecord profileFromGlobals();
void setProfileGlobals(const ProfileRecord& record);
