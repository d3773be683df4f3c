#include "settings/ProfileFile.h"

#include "settings/LastSetting.h"
#include "settings/ProfileGlobals.h"

#include <iterator>

namespace {

using json = nlohmann::json;

struct Field {
    const char* key;
    int ProfileRecord::*member;
    bool choice;  // a choice index rather than a slider value
};

// The keys in the order the profile is read and written.
constexpr Field kFields[] = {
    {"Color", &ProfileRecord::color, true},
    {"DPI", &ProfileRecord::dpi, true},
    {"ScanningSide", &ProfileRecord::scanningSide, true},
    {"SkillBlankPage", &ProfileRecord::skillBlankPage, true},
    {"OutputFormat", &ProfileRecord::outputFormat, true},
    {"ColorAutoBrightness", &ProfileRecord::colorAutoBrightness, true},
    {"BinarizationMode", &ProfileRecord::binarizationMode, true},
    {"BackgroundSmoothing", &ProfileRecord::backgroundSmoothing, true},
    {"SLBackgroundSmoothing", &ProfileRecord::slBackgroundSmoothing, false},
    {"ForegroundBoldness", &ProfileRecord::foregroundBoldness, true},
    {"SLForegroundBoldness", &ProfileRecord::slForegroundBoldness, false},
    {"ColorDropOut", &ProfileRecord::colorDropOut, true},
    {"SLColorDropOut", &ProfileRecord::slColorDropOut, false},
    {"ColorBalanceMode", &ProfileRecord::colorBalanceMode, true},
    {"SLBalAgress", &ProfileRecord::slBalAgress, false},
    {"SLBalRed", &ProfileRecord::slBalRed, false},
    {"SLBalBlue", &ProfileRecord::slBalBlue, false},
    {"SLBalGreen", &ProfileRecord::slBalGreen, false},
    {"BinarizationContrast", &ProfileRecord::binarizationContrast, false},
};
static_assert(std::size(kFields) == 19, "a profile has 19 keys");

// The member `key` of an object, or null when there is none. Never adds
// anything to the document.
const json* member(const json& doc, const char* key) {
    if (!doc.is_object()) {
        return nullptr;
    }
    const auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

bool objectOrNull(const json* value) {
    return value == nullptr || value->is_null() || value->is_object();
}

// `doc`[key] as an object, replacing whatever else stands there.
json& objectMember(json& doc, const std::string& key) {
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

std::string profileKey(int index) {
    if (index < 0 || index >= kProfileCount) {
        return {};
    }
    return "profile" + std::to_string(index + 1);
}

bool readProfile(const json& doc, const std::string& key, ProfileRecord& record, StoredChoices choices) {
    const json* profiles = member(doc, "profiles");
    const json* profile = profiles != nullptr ? member(*profiles, key.c_str()) : nullptr;
    if (profile == nullptr || !profile->is_object()) {
        return false;
    }
    for (const Field& field : kFields) {
        const json* value = member(*profile, field.key);
        int stored = 0;
        if (value == nullptr || !settingInt(*value, stored)) {
            continue;
        }
        if (field.choice && choices == StoredChoices::NoNegative) {
            stored = noNegative(stored);
        }
        record.*field.member = stored;
    }
    return true;
}

bool profilesDocumentUsable(const json& doc) {
    return (doc.is_null() || doc.is_object()) && objectOrNull(member(doc, "profiles"));
}

bool profileEntryBroken(const json& doc, const std::string& key) {
    const json* profiles = member(doc, "profiles");
    return profiles != nullptr && !objectOrNull(member(*profiles, key.c_str()));
}

void storeProfile(json& doc, const std::string& key, const ProfileRecord& record) {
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
        storeProfile(doc, profileKey(index), record);
    }
    return doc;
}

ProfileRecord profileFromGlobals() {
    ProfileRecord r;
    r.color = g_color;
    r.dpi = g_dpi;
    r.scanningSide = g_scanning_side;
    r.skillBlankPage = g_skillblankpage;
    r.outputFormat = g_outputformat;
    r.colorAutoBrightness = g_colorautobrightness;
    r.binarizationMode = g_binarizationmode;
    r.backgroundSmoothing = g_backgroundsmoothing;
    r.slBackgroundSmoothing = g_slbackgroundsmoothing;
    r.foregroundBoldness = g_foregroundboldness;
    r.slForegroundBoldness = g_slforegroundboldness;
    r.colorDropOut = g_colordropout;
    r.slColorDropOut = g_slcolordropout;
    r.colorBalanceMode = g_colorbalancemode;
    r.slBalAgress = g_slbalagress;
    r.slBalRed = g_slbalred;
    r.slBalBlue = g_slbalblue;
    r.slBalGreen = g_slbalgreen;
    r.binarizationContrast = g_slbinarizationcontrast;
    return r;
}

void setProfileGlobals(const ProfileRecord& r) {
    g_color = r.color;
    g_dpi = r.dpi;
    g_scanning_side = r.scanningSide;
    g_skillblankpage = r.skillBlankPage;
    g_outputformat = r.outputFormat;
    g_colorautobrightness = r.colorAutoBrightness;
    g_binarizationmode = r.binarizationMode;
    g_backgroundsmoothing = r.backgroundSmoothing;
    g_slbackgroundsmoothing = r.slBackgroundSmoothing;
    g_foregroundboldness = r.foregroundBoldness;
    g_slforegroundboldness = r.slForegroundBoldness;
    g_colordropout = r.colorDropOut;
    g_slcolordropout = r.slColorDropOut;
    g_colorbalancemode = r.colorBalanceMode;
    g_slbalagress = r.slBalAgress;
    g_slbalred = r.slBalRed;
    g_slbalblue = r.slBalBlue;
    g_slbalgreen = r.slBalGreen;
    g_slbinarizationcontrast = r.binarizationContrast;
}
