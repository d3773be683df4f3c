// The eight scan profiles through the real frame: the load at start (with
// the rebuild of a file that cannot serve), a choice of profile, and Apply's
// store of the selected profile.
#include "settings/InstallPaths.h"
#include "settings/JsonFile.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/HardConditions.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using json = nlohmann::json;

// One profile as the rebuild writes it: the Profile page's initial values.
const std::string kDefaultProfileText =
    R"({"BackgroundSmoothing":0,"BinarizationContrast":0,"BinarizationMode":0,"Color":3,)"
    R"("ColorAutoBrightness":0,"ColorBalanceMode":0,"ColorDropOut":0,"DPI":0,"ForegroundBoldness":0,)"
    R"("OutputFormat":0,"SLBackgroundSmoothing":0,"SLBalAgress":0,"SLBalBlue":0,"SLBalGreen":0,"SLBalRed":0,)"
    R"("SLColorDropOut":0,"SLForegroundBoldness":0,"ScanningSide":1,"SkillBlankPage":0})";

// All fields are zero except Color 3 and ScanningSide 1, matching kDefaultProfileText.
ProfileRecord defaultProfile() {
    ProfileRecord r;
    r.color = 3;
    r.scanningSide = 1;
    return r;
}

// A profile as the file holds it, written here key by key (not with the
// program's own key table, so that a key mixed up with another shows).
json profileJson(const ProfileRecord& r) {
    // The nineteen keys are nested under one profile, and their order here does not matter because
    // nlohmann::json sorts object keys.
    return {{"Color", r.color},
            {"DPI", r.dpi},
            {"ScanningSide", r.scanningSide},
            {"SkillBlankPage", r.skillBlankPage},
            {"OutputFormat", r.outputFormat},
            {"ColorAutoBrightness", r.colorAutoBrightness},
            {"BinarizationMode", r.binarizationMode},
            {"BackgroundSmoothing", r.backgroundSmoothing},
            {"SLBackgroundSmoothing", r.slBackgroundSmoothing},
            {"ForegroundBoldness", r.foregroundBoldness},
            {"SLForegroundBoldness", r.slForegroundBoldness},
            {"ColorDropOut", r.colorDropOut},
            {"SLColorDropOut", r.slColorDropOut},
            {"ColorBalanceMode", r.colorBalanceMode},
            {"SLBalAgress", r.slBalAgress},
            {"SLBalRed", r.slBalRed},
            {"SLBalBlue", r.slBalBlue},
            {"SLBalGreen", r.slBalGreen},
            {"BinarizationContrast", r.binarizationContrast}};
}

// Profile n of a file whose eight profiles all differ, and in which no two
// keys follow the same values over the profiles 1, 2, 4 and 8 the tests
// load (the two-item choices take the bits of n).
ProfileRecord distinctProfile(int n) {
    // The two-item choices take bits of n and the rest are simple functions of n. For n = 2: color
    // 2, dpi 0, scanningSide 1, skillBlankPage 0, binarizationMode 1, slBackgroundSmoothing -3.
    const int bit0 = n & 1, bit1 = (n >> 1) & 1, bit2 = (n >> 2) & 1;
    ProfileRecord r;
    r.color = n % 4;
    r.dpi = bit0;
    r.scanningSide = bit1;
    r.skillBlankPage = bit2;
    // Output format is 0 in every profile, so no PDF rule forces any value when one of them is
    // loaded.
    r.outputFormat = 0;
    r.colorAutoBrightness = 1 - bit0;
    r.binarizationMode = bit0 ^ bit1;
    r.backgroundSmoothing = n % 3;
    r.slBackgroundSmoothing = n - 5;
    r.foregroundBoldness = (n + 1) % 3;
    r.slForegroundBoldness = 5 - n;
    r.colorDropOut = n % 8;
    r.slColorDropOut = n;
    r.colorBalanceMode = (n + 2) % 4;
    r.slBalAgress = n % 3 - 1;
    r.slBalRed = 10 * n - 40;
    r.slBalBlue = 40 - 10 * n;
    r.slBalGreen = 5 * n;
    r.binarizationContrast = -5 * n;
    return r;
}

// Builds profile1 to profile8 under "profiles", each from distinctProfile of its own number.
json eightDistinctProfiles() {
    json doc = json::object();
    for (int n = 1; n <= kProfileCount; ++n)
        doc["profiles"]["profile" + std::to_string(n)] = profileJson(distinctProfile(n));
    return doc;
}

// What the Profile page shows, read control by control.
ProfileRecord pageValues(TestFrame* f) {
    // Each field is read from its own control. An unselected choice reads as wxNOT_FOUND, which is
    // -1.
    ProfileRecord r;
    r.color = f->pdColor->GetSelection();
    r.dpi = f->pdDPI->GetSelection();
    r.scanningSide = f->pdSide->GetSelection();
    r.skillBlankPage = f->pdBlankPage->GetSelection();
    r.outputFormat = f->pdOutputFormat->GetSelection();
    r.colorAutoBrightness = f->pdAutoBright->GetSelection();
    r.binarizationMode = f->pdBinMode->GetSelection();
    r.backgroundSmoothing = f->pdBS->GetSelection();
    r.slBackgroundSmoothing = f->slBSAgg->GetValue();
    r.foregroundBoldness = f->pdFB->GetSelection();
    r.slForegroundBoldness = f->slFBAgg->GetValue();
    r.colorDropOut = f->pdCDO->GetSelection();
    r.slColorDropOut = f->slCDOAgg->GetValue();
    r.colorBalanceMode = f->pdBalMode->GetSelection();
    r.slBalAgress = f->slBalAgg->GetValue();
    r.slBalRed = f->slBalRed->GetValue();
    r.slBalBlue = f->slBalBlue->GetValue();
    r.slBalGreen = f->slBalGreen->GetValue();
    r.binarizationContrast = f->slContrast->GetValue();
    return r;
}

class ProfilesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        resetGlobals();
    }

    // Every case starts from the globals a fresh process has.
    static void resetGlobals() {
        // The globals go back to a zero record, no loaded document, no profile name and last
        // profile 0.
        setProfileGlobals(ProfileRecord{});
        j_profiles = nullptr;
        g_profile.clear();
        g_lastprofile = 0;
    }

    static std::string profilesPath() { return install::appFolder() + "JSON/JSONprofiles.json"; }
    static std::string lastSettingPath() { return install::appFolder() + "JSON/lastsetting.json"; }

    static void writeFile(const std::string& path, const std::string& text) {
        // Writes the bytes unchanged and truncates any earlier content.
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as an empty string.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }

    // profileIndex counts from 0, so index n selects "profile" followed by n + 1.
    static void choose(TestFrame* frame, int profileIndex) {
        frame->pdProfile->SetSelection(profileIndex);
        wxCommandEvent event(wxEVT_CHOICE);
        frame->On_pdProfile_Change(event);
    }
};

}  // namespace

TEST_F(ProfilesTest, AFileThatCannotServeIsRebuiltWithThePagesInitialValues) {
    // The rebuild must produce exactly this compact text: profile1 to profile8 in order, each the
    // default profile.
    std::string expected = "{\"profiles\":{";
    for (int n = 1; n <= kProfileCount; ++n) {
        expected += (n > 1 ? ",\"profile" : "\"profile") + std::to_string(n) + "\":" + kDefaultProfileText;
    }
    expected += "}}";

    // The cases are: no file, empty, not JSON, truncated JSON, an array, "profiles" not an object,
    // and a bare number.
    const char* contents[] = {nullptr, "", "not JSON", "{\"profiles\":", "[1,2]", "{\"profiles\":5}", "7"};
    for (const char* content : contents) {
        SCOPED_TRACE(content ? content : "no file");
        // Each case gets a fresh install root, so a file or ".unreadable" copy from an earlier
        // case cannot count.
        testsupport::freshInstallRoot();
        resetGlobals();
        if (content != nullptr) {
            writeFile(profilesPath(), content);
        }
        TestFrame* frame = TestFrame::create();

        // The rebuild has already happened once the frame exists.
        EXPECT_EQ(readFile(profilesPath()), expected);
        EXPECT_EQ(pageValues(frame), defaultProfile());
        if (content != nullptr) {
            // The content that could not serve is kept aside under ".unreadable" byte for byte.
            // With no file there is nothing to keep.
            EXPECT_TRUE(exists(profilesPath() + ".unreadable"));
            EXPECT_EQ(readFile(profilesPath() + ".unreadable"), content);
        } else {
            EXPECT_FALSE(exists(profilesPath() + ".unreadable"));
        }
        EXPECT_EQ(g_profile, "profile1");
        EXPECT_EQ(profileFromGlobals(), defaultProfile());
        // The document in memory is the rebuilt one, not a copy of the bad content.
        EXPECT_EQ(j_profiles, json::parse(expected));
        // Windows are destroyed before the next case builds its own frame.
        destroyAllWindows();
    }
}

TEST_F(ProfilesTest, ADocumentWithoutTheCurrentProfileIsKeptAndReadsNothing) {
    // Each of these is valid JSON but has no usable profile1.
    const char* contents[] = {
        "{}",
        "null",
        R"({"profiles":null,"note":1})",
        R"({"profiles":{"profile2":{"Color":1}}})",
        R"({"profiles":{"profile1":[1,2]}})",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        testsupport::freshInstallRoot();
        resetGlobals();
        writeFile(profilesPath(), content);
        TestFrame::create();

        // Such a document is left in place unchanged, and no copy is kept aside.
        EXPECT_EQ(readFile(profilesPath()), content);
        EXPECT_FALSE(exists(profilesPath() + ".unreadable"));
        EXPECT_EQ(g_profile, "profile1");
        // The globals keep the zero record from resetGlobals, not the default profile that a
        // rebuild would give.
        EXPECT_EQ(profileFromGlobals(), ProfileRecord{});
        destroyAllWindows();
    }
}

// Every one of the eleven choice keys goes through the rule, none of the
// eight slider keys does.
TEST_F(ProfilesTest, AtStartEveryNegativeChoiceLoadsAsZeroAndEverySliderAsStored) {
    // Every choice key holds -1 and every slider key its own negative value, so a slider wrongly
    // clamped to 0 would show.
    writeFile(profilesPath(),
              R"({"profiles":{"profile1":{"Color":-1,"DPI":-1,"ScanningSide":-1,"SkillBlankPage":-1,)"
              R"("OutputFormat":-1,"ColorAutoBrightness":-1,"BinarizationMode":-1,"BackgroundSmoothing":-1,)"
              R"("SLBackgroundSmoothing":-1,"ForegroundBoldness":-1,"SLForegroundBoldness":-2,"ColorDropOut":-1,)"
              R"("SLColorDropOut":-3,"ColorBalanceMode":-1,"SLBalAgress":-2,"SLBalRed":-5,"SLBalBlue":-6,)"
              R"("SLBalGreen":-7,"BinarizationContrast":-8}}})");
    TestFrame::create();
    // A default ProfileRecord has every field 0, and only the slider fields are changed below.
    ProfileRecord expected;  // every choice 0
    expected.slBackgroundSmoothing = -1;
    expected.slForegroundBoldness = -2;
    expected.slColorDropOut = -3;
    expected.slBalAgress = -2;
    expected.slBalRed = -5;
    expected.slBalBlue = -6;
    expected.slBalGreen = -7;
    expected.binarizationContrast = -8;
    EXPECT_EQ(profileFromGlobals(), expected);
}

TEST_F(ProfilesTest, StoredValuesFollowTheKeyRulesAtStartAndOnAChoice) {
    // Values of odd types: a fraction, a boolean, a string, null, a number too large for an int,
    // and a negative fraction.
    writeFile(profilesPath(),
              R"({"profiles":{"profile1":{"Color":-1,"DPI":1.9,"ScanningSide":true,"SkillBlankPage":"1",)"
              R"("OutputFormat":null,"ColorDropOut":6,"SLColorDropOut":-4,"SLBalRed":-20,"SLBalBlue":1e12,)"
              R"("BinarizationContrast":-7.8,"ColorBalanceMode":3,"BackgroundSmoothing":-2},)"
              R"("profile2":{"Color":9,"DPI":5}}})");
    TestFrame* frame = TestFrame::create();

    // At start a negative choice index loads as 0; slider values as stored.
    ProfileRecord atStart;
    // Worked through: DPI 1.9 loads as 1, true as 1, and -7.8 as -7. The string "1", null and 1e12
    // load as 0, which is why skillBlankPage, outputFormat and slBalBlue are left at 0.
    atStart.color = 0;
    atStart.dpi = 1;
    atStart.scanningSide = 1;
    atStart.colorDropOut = 6;
    atStart.slColorDropOut = -4;
    atStart.slBalRed = -20;
    atStart.binarizationContrast = -7;
    atStart.colorBalanceMode = 3;
    atStart.backgroundSmoothing = 0;
    EXPECT_EQ(profileFromGlobals(), atStart);

    // A choice takes the stored indices unchanged.
    choose(frame, 0);
    EXPECT_EQ(g_color, -1);
    EXPECT_EQ(g_backgroundsmoothing, -2);
    // A stored -1 leaves the choice without a selection.
    EXPECT_EQ(frame->pdColor->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->pdBS->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->pdDPI->GetSelection(), 1);
    EXPECT_EQ(frame->pdCDO->GetSelection(), 6);
    EXPECT_EQ(frame->slCDOAgg->GetValue(), -4);
    EXPECT_EQ(frame->slBalRed->GetValue(), -20);
    EXPECT_EQ(frame->slContrast->GetValue(), -7);
    // ColorDropOut 6 shows its slider and ColorBalanceMode 3 shows the colour sliders.
    EXPECT_TRUE(frame->slCDOAgg->IsShown());
    EXPECT_TRUE(frame->slBalRed->IsShown());

    // Indices beyond the items leave the choices without selection (no
    // toolkit assertion); the keys profile2 lacks keep their values.
    choose(frame, 1);
    EXPECT_EQ(g_color, 9);
    EXPECT_EQ(g_dpi, 5);
    EXPECT_EQ(frame->pdColor->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->pdDPI->GetSelection(), wxNOT_FOUND);
    // profile2 has no SLBalRed, so the -20 from profile1 stays.
    EXPECT_EQ(g_slbalred, -20);
    EXPECT_EQ(g_profile, "profile2");
}

TEST_F(ProfilesTest, TheLastSelectedProfileIsLoadedAtStart) {
    struct Case {
        const char* lastSetting;  // nullptr: no file
        const char* key;
        int lastProfile;
    };
    // The stored Profile counts from 0, so 3 loads profile4. Out-of-range values such as 9 and -1
    // fall back to profile1 and 0.
    const Case cases[] = {
        {R"({"Profile":3})", "profile4", 3},
        {R"({"Profile":7})", "profile8", 7},
        {R"({"Profile":9})", "profile1", 0},
        {R"({"Profile":-1})", "profile1", 0},
        {nullptr, "profile1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSetting ? c.lastSetting : "no last settings");
        testsupport::freshInstallRoot();
        resetGlobals();
        writeFile(profilesPath(), eightDistinctProfiles().dump());
        if (c.lastSetting != nullptr) {
            writeFile(lastSettingPath(), c.lastSetting);
        }
        TestFrame* frame = TestFrame::create();
        EXPECT_EQ(g_profile, c.key);
        EXPECT_EQ(g_lastprofile, c.lastProfile);
        EXPECT_EQ(frame->pdProfile->GetSelection(), c.lastProfile);
        // The loaded record is the distinct profile whose number is the last profile plus 1.
        EXPECT_EQ(profileFromGlobals(), distinctProfile(c.lastProfile + 1));
        destroyAllWindows();
    }
}

TEST_F(ProfilesTest, ChoosingAProfileShowsItAndPdfOutputForcesItsSettings) {
    json doc = eightDistinctProfiles();
    // profile3 gets PDF output together with advanced modes, colour 0 and blank page 1, all of
    // which the PDF rules override on the page.
    ProfileRecord pdf = distinctProfile(3);
    pdf.outputFormat = 1;
    pdf.backgroundSmoothing = 1;
    pdf.foregroundBoldness = 2;
    pdf.colorBalanceMode = 2;
    pdf.color = 0;
    pdf.skillBlankPage = 1;
    doc["profiles"]["profile3"] = profileJson(pdf);
    const std::string text = doc.dump();
    writeFile(profilesPath(), text);
    TestFrame* frame = TestFrame::create();

    choose(frame, 1);
    EXPECT_EQ(pageValues(frame), distinctProfile(2));
    EXPECT_EQ(profileFromGlobals(), distinctProfile(2));
    EXPECT_EQ(g_profile, "profile2");

    // On the page, the three advanced modes show 0, colour shows 3, blank page shows 0, and the
    // sliders are hidden.
    choose(frame, 2);
    ProfileRecord shown = pdf;
    shown.backgroundSmoothing = 0;
    shown.foregroundBoldness = 0;
    shown.colorBalanceMode = 0;
    shown.color = 3;
    shown.skillBlankPage = 0;
    EXPECT_EQ(pageValues(frame), shown);
    EXPECT_FALSE(frame->pdColor->IsEnabled());
    EXPECT_FALSE(frame->pdBlankPage->IsEnabled());
    for (wxWindow* w : {static_cast<wxWindow*>(frame->slBSAgg), static_cast<wxWindow*>(frame->slFBAgg),
                        static_cast<wxWindow*>(frame->slBalAgg), static_cast<wxWindow*>(frame->slBalRed)}) {
        EXPECT_FALSE(w->IsShown()) << w->GetName();
    }
    // The globals keep what the profile stores; nothing is written.
    EXPECT_EQ(profileFromGlobals(), pdf);
    EXPECT_EQ(readFile(profilesPath()), text);
    // Choosing a profile does not change the last selected profile.
    EXPECT_EQ(g_lastprofile, 0);

    // Back on an image profile the two choices are free again.
    choose(frame, 0);
    EXPECT_TRUE(frame->pdColor->IsEnabled());
    EXPECT_TRUE(frame->pdBlankPage->IsEnabled());
    // Every value of profile1 is shown again, with nothing carried over from the PDF profile.
    EXPECT_EQ(pageValues(frame), distinctProfile(1));
}

TEST_F(ProfilesTest, ChoosingAnAbsentProfileChangesNothingUntilApplyCreatesIt) {
    writeFile(profilesPath(), R"({"profiles":{"profile1":{"Color":2,"SLBalRed":12}}})");
    TestFrame* frame = TestFrame::create();
    const json before = j_profiles;
    const ProfileRecord loaded = profileFromGlobals();

    // Index 4 is profile5, which the file lacks. Only the profile name changes; the globals, the
    // page and the document stay as they were.
    choose(frame, 4);
    EXPECT_EQ(g_profile, "profile5");
    EXPECT_EQ(profileFromGlobals(), loaded);
    EXPECT_EQ(frame->pdColor->GetSelection(), 2);
    EXPECT_EQ(frame->slBalRed->GetValue(), 12);
    EXPECT_EQ(j_profiles, before);

    // Apply creates profile5 from what the page shows and leaves profile1 as it was.
    frame->SaveJSON();
    const json saved = json::parse(readFile(profilesPath()));
    EXPECT_EQ(saved["profiles"]["profile1"], before["profiles"]["profile1"]);
    EXPECT_EQ(saved["profiles"]["profile5"], profileJson(pageValues(frame)));
}

TEST_F(ProfilesTest, ApplyStoresOnlyTheSelectedProfileAndKeepsTheGlobals) {
    json doc = eightDistinctProfiles();
    doc["note"] = "kept";
    writeFile(profilesPath(), doc.dump(2));  // an indented file comes back compact
    TestFrame* frame = TestFrame::create();
    const ProfileRecord loaded = profileFromGlobals();

    // Three stores in which no two of the two-item choices follow the same
    // values, so that each key is seen to come from its own control.
    const int rounds[][6] = {
        // DPI, side, blank page, output, auto brightness, binarization
        {0, 0, 0, 1, 1, 1},
        {0, 1, 1, 0, 0, 1},
        {1, 0, 1, 0, 1, 0},
    };
    // The same Apply runs once per row, each time over the result of the row before.
    for (const auto& round : rounds) {
        // Index 2 makes profile3 the entry that Apply replaces.
        frame->pdProfile->SetSelection(2);
        frame->pdColor->SetSelection(wxNOT_FOUND);  // stored as -1
        frame->pdDPI->SetSelection(round[0]);
        frame->pdSide->SetSelection(round[1]);
        frame->pdBlankPage->SetSelection(round[2]);
        frame->pdOutputFormat->SetSelection(round[3]);
        frame->pdAutoBright->SetSelection(round[4]);
        frame->pdBinMode->SetSelection(round[5]);
        frame->pdBS->SetSelection(2);
        frame->pdFB->SetSelection(1);
        frame->pdCDO->SetSelection(7);
        frame->pdBalMode->SetSelection(3);
        frame->slBSAgg->SetValue(-9);
        frame->slFBAgg->SetValue(8);
        frame->slCDOAgg->SetValue(-7);
        frame->slBalAgg->SetValue(-2);
        frame->slBalRed->SetValue(21);
        frame->slBalBlue->SetValue(-22);
        frame->slBalGreen->SetValue(-33);
        frame->slContrast->SetValue(44);
        // The page is read before Apply, so the expectation does not depend on anything Apply
        // changes.
        const ProfileRecord page = pageValues(frame);
        ASSERT_EQ(page.color, -1);
        frame->SaveJSON();

        // The expected file is the original document with only profile3 replaced, the "note" key
        // included, dumped compact.
        doc["profiles"]["profile3"] = profileJson(page);
        EXPECT_EQ(readFile(profilesPath()), doc.dump());
        EXPECT_EQ(g_profile, "profile3");
        // Apply changes neither the profile name nor the globals loaded at start.
        EXPECT_EQ(profileFromGlobals(), loaded);
    }
    EXPECT_FALSE(exists(profilesPath() + ".unreadable"));
}

TEST_F(ProfilesTest, ApplyOverABrokenEntryKeepsTheFileAsideAndTheOtherProfiles) {
    json doc = eightDistinctProfiles();
    // Making profile3 an array makes that entry unreadable, while the other seven stay valid.
    doc["profiles"]["profile3"] = json::array({1, 2});
    const std::string original = doc.dump();
    writeFile(profilesPath(), original);
    TestFrame* frame = TestFrame::create();

    frame->pdProfile->SetSelection(2);
    frame->SaveJSON();

    // The whole original file is kept aside before the new one is written.
    EXPECT_EQ(readFile(profilesPath() + ".unreadable"), original);
    const json saved = json::parse(readFile(profilesPath()));
    EXPECT_EQ(saved["profiles"]["profile3"], profileJson(pageValues(frame)));
    // The profiles other than the one replaced come through Apply unchanged.
    for (int i : {0, 1, 3, 7}) {
        EXPECT_EQ(saved["profiles"][profileKey(i)], doc["profiles"][profileKey(i)]) << i;
    }
}

// The same where the folder is root's and the file the operator's: the file
// cannot be kept aside, so Apply leaves it as it is, says so once, and every
// later Apply of the run stores the profile in memory only.
TEST_F(ProfilesTest, ApplyOverABrokenEntryThatCannotBeKeptAsideLeavesTheFile) {
    // Switching to another user is possible only when running as root, so the test is skipped
    // otherwise.
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    json doc = eightDistinctProfiles();
    doc["profiles"]["profile3"] = json::array({1, 2});
    const std::string original = doc.dump();
    writeFile(profilesPath(), original);
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    // The file belongs to nobody and the folder stays with root at 0755. Nobody can then write the
    // file but cannot rename it within the folder.
    ASSERT_EQ(::chown(profilesPath().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod((install::appFolder() + "JSON").c_str(), 0755), 0);
    {
        // The actions in this scope run as nobody and end when the scope closes.
        testsupport::AsUnprivilegedUser operatorOnly;
        TestFrame* frame = TestFrame::create();
        frame->pdProfile->SetSelection(2);
        // The first Apply over the broken entry shows this warning.
        wxTEST_DIALOG(frame->SaveJSON(),
                      ExpectMessageBox(wxString::FromUTF8("This settings file cannot be read and could not be moved "
                                                          "aside: " + profilesPath() +
                                                          "\nIt was left as it is; the settings are not saved to it "
                                                          "while the program runs."),
                                       "Exclamation", wxOK | wxICON_EXCLAMATION));
        // A later Apply is not given a dialog expectation, and it stores profile6 in the document
        // in memory.
        frame->pdProfile->SetSelection(5);
        frame->SaveJSON();
        EXPECT_EQ(j_profiles["profiles"]["profile6"], profileJson(pageValues(frame)));
    }
    // The file on disk is the original and no ".unreadable" copy exists.
    EXPECT_EQ(readFile(profilesPath()), original);
    EXPECT_FALSE(exists(profilesPath() + ".unreadable"));
}

// A profiles file with a note nested 200,000 levels deep, which the writer
// (one call a level) could not write back: it is kept aside as it was and
// rebuilt at start, and Apply writes the rebuilt document.
TEST_F(ProfilesTest, AFileNestedTooDeepToWriteBackIsKeptAsideAndRebuilt) {
    testsupport::freshInstallRoot();
    std::string note;
    // The note opens 200,000 arrays around the number 1 and then closes them all.
    for (int i = 0; i < 200000; ++i) note += "[";
    note += "1";
    for (int i = 0; i < 200000; ++i) note += "]";
    std::string deep = eightDistinctProfiles().dump();
    // The note is inserted just after the opening brace, so it becomes the document's first key.
    deep.insert(1, "\"note\":" + note + ",");
    writeFile(profilesPath(), deep);

    TestFrame* frame = TestFrame::create();
    // The texts are compared with == inside EXPECT_TRUE, so a failure does not print both very
    // long strings.
    EXPECT_TRUE(readFile(profilesPath() + ".unreadable") == deep);
    EXPECT_EQ(pageValues(frame), defaultProfile());
    EXPECT_EQ(profileFromGlobals(), defaultProfile());

    frame->pdProfile->SetSelection(2);
    frame->pdDPI->SetSelection(1);
    frame->SaveJSON();
    const json saved = json::parse(readFile(profilesPath()));
    // The rebuilt document does not bring the note back.
    EXPECT_FALSE(saved.contains("note"));
    ASSERT_EQ(saved["profiles"].size(), 8u);
    EXPECT_EQ(saved["profiles"]["profile3"], profileJson(pageValues(frame)));
    EXPECT_EQ(saved["profiles"]["profile3"]["DPI"], 1);
    // The profiles that were not selected are the rebuild's default profile.
    EXPECT_EQ(saved["profiles"]["profile1"], json::parse(kDefaultProfileText));
}
