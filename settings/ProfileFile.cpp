/*
 * Each operation here walks one table of 19 fields built from VELDO_PROFILE_FIELDS, where each
 * entry pairs a file key with a ProfileRecord member pointer and a global's address. readProfile
 * copies a stored profile's keys into a record. storeProfile writes a record back into the
 * document. profileFromGlobals and setProfileGlobals move a record to and from the globals, and
 * rebuiltProfiles stores one record under every profile key.
 */
#include "settings/ProfileFile.h"

#include "settings/JsonMember.h"
#include "settings/LastSetting.h"
#include "settings/ProfileGlobals.h"

#include <iterator>

namespace {

using json = nlohmann::json;

// The member pointer lets one loop read or write the same member of any record, while the global
// pointer reaches the global of the same row.
struct Field {
    const char* key;
    int ProfileRecord::*member;
    int* global;
    bool choice;  // a choice index rather than a slider value
};

// The profile's values in the order they are read and written.
constexpr Field kFields[] = {
#define VELDO_PROFILE_FILE_FIELD(key, member, global, kind, control) \
    {key, &ProfileRecord::member, &global, ProfileValue::kind == ProfileValue::Choice},
    VELDO_PROFILE_FIELDS(VELDO_PROFILE_FILE_FIELD)
#undef VELDO_PROFILE_FILE_FIELD
};
// Ties the table to the 19 keys a stored profile holds, so a row added to or dropped from the
// field list fails to compile until this count changes.
static_assert(std::size(kFields) == 19, "a profile has 19 keys");

// A null pointer stands for an absent member and counts the same as a null value: storeProfile
// turns either into an object.
bool objectOrNull(const json* value) {
    return value == nullptr || value->is_null() || value->is_object();
}

// `doc`[key] as an object, replacing whatever else stands there.
json& objectMember(json& doc, const std::string& key) {
    // On an object, or on null (which nlohmann::json turns into an object), this inserts a null
    // member when the key is absent. An array or number found here is dropped with its content.
    json& value = doc[key];
    if (!value.is_object()) {
        value = json::object();
    }
    return value;
}

}  // namespace

bool ProfileRecord::operator==(const ProfileRecord& other) const {
    for (const Field& field : kFields) {
        if (this->*field.member != other.*field.member) {
            return false;
        }
    }
    return true;
}

// Index 0 gives "profile1" and 7 gives "profile8"; -1 (no selection) and 8 give the empty key.
std::string profileKey(int index) {
    if (index < 0 || index >= kProfileCount) {
        return {};
    }
    return "profile" + std::to_string(index + 1);
}

bool readProfile(const json& doc, const std::string& key, ProfileRecord& record, StoredChoices choices) {
    const json* profiles = jsonMember(doc, "profiles");
    const json* profile = profiles != nullptr ? jsonMember(*profiles, key.c_str()) : nullptr;
    if (profile == nullptr || !profile->is_object()) {
        return false;
    }
    for (const Field& field : kFields) {
        const json* value = jsonMember(*profile, field.key);
        int stored = 0;
        // A missing key, or one settingInt rejects such as a string, keeps the field's earlier
        // value.
        if (value == nullptr || !settingInt(*value, stored)) {
            continue;
        }
        // Only choice indices are clamped: a stored choice of -1 loads as 0 at start, while a
        // slider value such as -10 stays as stored.
        if (field.choice && choices == StoredChoices::NoNegative) {
            stored = noNegative(stored);
        }
        record.*field.member = stored;
    }
    return true;
}

bool profilesDocumentUsable(const json& doc) {
    // For example, {"profiles":[]} and a top-level array are unusable, while {} is usable.
    return (doc.is_null() || doc.is_object()) && objectOrNull(jsonMember(doc, "profiles"));
}

bool profileEntryBroken(const json& doc, const std::string& key) {
    const json* profiles = jsonMember(doc, "profiles");
    // When "profiles" is absent there is nothing to replace, so the result is false.
    return profiles != nullptr && !objectOrNull(jsonMember(*profiles, key.c_str()));
}

void storeProfile(json& doc, const std::string& key, const ProfileRecord& record) {
    // A non-object top level, such as an array, is replaced whole.
    if (!doc.is_object()) {
        doc = json::object();
    }
    json& profile = objectMember(objectMember(doc, "profiles"), key);
    for (const Field& field : kFields) {
        profile[field.key] = record.*field.member;
    }
}

json rebuiltProfiles(const ProfileRecord& record) {
    json doc = json::object();
    for (int index = 0; index < kProfileCount; ++index) {
        // Each call adds one key to the same document, from "profile1" to "profile8", each with
        // identical values.
        storeProfile(doc, profileKey(index), record);
    }
    return doc;
}

ProfileRecord profileFromGlobals() {
    ProfileRecord record;
    for (const Field& field : kFields) {
        record.*field.member = *field.global;
    }
    return record;
}

void setProfileGlobals(const ProfileRecord& record) {
    for (const Field& field : kFields) {
        *field.global = record.*field.member;
    }
}
