// The eight scan profiles: the current one loaded at start, another loaded
// by a choice of profile, the selected one stored by Apply.
#include "VELDOMain.h"

#include "scanner/Choices.h"
#include "settings/JsonFile.h"
#include "settings/JsonFileFrame.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "ui/Controls.h"

namespace {

// The profile chosen in `pdProfile`; the current one while nothing is
// selected.
void followProfileChoice(const wxChoice* choice) {
    const std::string key = profileKey(choice->GetSelection());
    if (!key.empty()) {
        g_profile = key;
    }
}

// The window-free code knows a row's kind only from its kind column, which
// must agree with its control.
template <typename Control>
struct KindOf;
template <>
struct KindOf<wxChoice*> {
    static constexpr ProfileValue value = ProfileValue::Choice;
};
template <>
struct KindOf<wxSlider*> {
    static constexpr ProfileValue value = ProfileValue::Slider;
};

int shownValue(const wxChoice* choice) {
    return choice->GetSelection();
}

int shownValue(const wxSlider* slider) {
    return slider->GetValue();
}

// A stored index outside a choice's items leaves it without selection.
void show(wxChoice* choice, int index) {
    selectChoice(choice, index);
}

void show(wxSlider* slider, int value) {
    slider->SetValue(value);
}

}  // namespace

ProfileRecord VELDOFrame::profileFromControls() {
    ProfileRecord r;
#define VELDO_PROFILE_FROM_CONTROL(key, member, global, kind, control)                                              \
    static_assert(KindOf<decltype(control)>::value == ProfileValue::kind, #control " holds another kind of value"); \
    r.member = shownValue(control);
    VELDO_PROFILE_FIELDS(VELDO_PROFILE_FROM_CONTROL)
#undef VELDO_PROFILE_FROM_CONTROL
    return r;
}

void VELDOFrame::showProfile(const ProfileRecord& r) {
#define VELDO_PROFILE_TO_CONTROL(key, member, global, kind, control) show(control, r.member);
    VELDO_PROFILE_FIELDS(VELDO_PROFILE_TO_CONTROL)
#undef VELDO_PROFILE_TO_CONTROL
}

void VELDOFrame::loadProfiles() {
    b_profilesleftalone = false;
    nlohmann::json doc;
    const JsonLoad load = loadJsonFile(s_jsonprofiles, doc);
    if (load == JsonLoad::Parsed && profilesDocumentUsable(doc)) {
        j_profiles = std::move(doc);
    } else {
        // A file that is there but cannot serve is kept beside itself, so
        // rebuilding it loses nothing the operator wrote; one that cannot be
        // kept is not rebuilt.
        b_profilesleftalone = load != JsonLoad::Missing && !keepAsideOrLeaveAlone(s_jsonprofiles, g_language);
        // The page still shows the form's values: every profile gets them.
        // One write of the whole document, so no half-built file is left.
        j_profiles = rebuiltProfiles(profileFromControls());
        if (!b_profilesleftalone) {
            saveJsonFile(s_jsonprofiles, j_profiles);
        }
    }

    g_profile = profileKey(g_lastprofile);
    if (g_profile.empty()) {
        g_profile = profileKey(0);
        g_lastprofile = 0;
    }
    ProfileRecord record = profileFromGlobals();
    if (readProfile(j_profiles, g_profile, record, StoredChoices::NoNegative)) {
        setProfileGlobals(record);
    }
}

void VELDOFrame::On_pdProfile_Change(wxCommandEvent&) {
    followProfileChoice(pdProfile);
    ProfileRecord record = profileFromGlobals();
    readProfile(j_profiles, g_profile, record, StoredChoices::AsStored);
    setProfileGlobals(record);
    showProfile(record);

    const bool pdfOutput = pdOutputFormat->GetSelection() == OutputChoice::kPdf;
    if (pdfOutput) {
        // The single-page colour PDF output takes none of the advanced
        // modes, whatever the profile stores; the globals keep the stored
        // modes for the refusal rules to fall back on. The rules below hide
        // the pairs of the modes set to None.
        selectChoice(pdBS, AdvancedModeChoice::kNone);
        selectChoice(pdFB, AdvancedModeChoice::kNone);
        selectChoice(pdBalMode, BalanceChoice::kNone);
    }
    // The output-format rule among them fixes the colour and blank-page
    // choices for PDF output.
    HideShowControl();
}

void VELDOFrame::SaveJSON() {
    followProfileChoice(pdProfile);
    if (!b_profilesleftalone && profileEntryBroken(j_profiles, g_profile)) {
        // An edited file holds something else where this profile belongs:
        // the file is kept aside and only this entry is replaced, so the
        // other seven profiles stay as they were.
        b_profilesleftalone = !keepAsideOrLeaveAlone(s_jsonprofiles, g_language);
    }
    storeProfile(j_profiles, g_profile, profileFromControls());
    if (!b_profilesleftalone) {
        saveJsonFile(s_jsonprofiles, j_profiles);
    }
}
