// The last settings through the real frame: loaded into the controls at
// start, written back on close; and the names the session is opened with.
#include "scanner/HostNames.h"
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/HardConditions.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestFiles.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using json = nlohmann::json;
using testsupport::readFile;

// Helpers for the last-settings file under the current install root; freshInstallRoot gives each
// case an empty root.
class StartupSettingsTest : public GuiTest {
protected:
    std::string settingsPath() const { return testsupport::installRoot() + "app/JSON/lastsetting.json"; }

    // Binary mode writes the text byte for byte. The temporary stream is closed at the end of the
    // statement, so the file is complete before a frame is created.
    void writeSettings(const std::string& text) const { std::ofstream(settingsPath(), std::ios::binary) << text; }

    // Throws nlohmann's parse_error, and so fails the test, when the saved file is not valid JSON.
    json savedSettings() const { return json::parse(readFile(settingsPath())); }
};

}  // namespace

// Three starts with nothing usable: no file, an empty file, and truncated JSON. The form's own
// defaults stay: empty addresses, AutoStart 0, length 140, merge on, prefix "Image".
TEST_F(StartupSettingsTest, WithoutAUsableFileTheFormsValuesStay) {
    // The cast lets the braced list deduce const char*, so nullptr can stand for the case with no
    // file.
    for (const char* content : {static_cast<const char*>(nullptr), "", "{\"ScannerIP\":"}) {
        SCOPED_TRACE(content ? content : "no file");
        // A fresh root for each iteration, so the file saved by the previous close does not become
        // this start's input.
        testsupport::freshInstallRoot();
        if (content != nullptr) {
            writeSettings(content);
        }
        TestFrame* frame = TestFrame::create();
        EXPECT_EQ(frame->SIPAdd->GetValue(), "");
        EXPECT_EQ(frame->CIpAdd->GetValue(), "");
        EXPECT_EQ(frame->ChAutoStart->GetSelection(), 0);
        EXPECT_EQ(frame->slMaxDocLength->GetValue(), 140);
        EXPECT_TRUE(frame->chkMergePDF->GetValue());
        EXPECT_EQ(frame->mtxtPrefix->GetValue(), "Image");
        EXPECT_TRUE(v_fileformat.empty());

        // Closing writes the ten keys.
        frame->Close();
        // The close writes the form's defaults, so an unusable start still leaves a complete
        // ten-key file behind.
        const json saved = savedSettings();
        EXPECT_EQ(saved.size(), 10u);
        EXPECT_EQ(saved["FilenamePrefix"], "Image");
        EXPECT_EQ(saved["MaxDocumentLength"], 140);
        // The frame is destroyed before the next iteration creates another.
        destroyAllWindows();
    }
}

// Once the file parses, every control is set from it, and a missing key gives an empty or zero
// value rather than the form's default. So the prefix is "" instead of "Image", merge is off
// instead of on, and the length is 25 instead of 140.
TEST_F(StartupSettingsTest, AFileWithOneKeySetsEveryControlFromTheSettings) {
    writeSettings(R"({"ScannerIP":"192.168.1.40"})");
    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(frame->SIPAdd->GetValue(), "192.168.1.40");
    EXPECT_EQ(frame->CIpAdd->GetValue(), "192.168.1.40");
    EXPECT_EQ(frame->mtxtPrefix->GetValue(), "");
    EXPECT_FALSE(frame->chkMergePDF->GetValue());
    EXPECT_EQ(frame->slMaxDocLength->GetValue(), 25);
    EXPECT_EQ(frame->mtxtFormat->GetValue(), "");
    EXPECT_TRUE(v_fileformat.empty());
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "");
    EXPECT_EQ(frame->dpOutputDir->GetPath(), "");
    EXPECT_EQ(frame->ChAutoStart->GetSelection(), 0);
    EXPECT_EQ(frame->pdProfile->GetSelection(), 0);
}

TEST_F(StartupSettingsTest, StoredValuesReachTheControlsAndComeBackOnClose) {
    // The stored values include a length above the slider's range (1000), a non-ASCII prefix, and
    // a key the form has no control for (Operator).
    writeSettings(R"({"AutoStart":1,"MaxDocumentLength":1000,"FilenamePrefix":"掃描","OutputLocation":"/srv/out",)"
                  R"("FileFormat":"<FP>_<SN><YYYY>","Language":2,"Profile":4,"SeqNumber":"0012",)"
                  R"("MergeImage":false,"ScannerIP":"scanner.local:8080","Operator":{"note":"kept"}})");
    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(frame->ChAutoStart->GetSelection(), 1);
    EXPECT_EQ(frame->slMaxDocLength->GetValue(), 400);  // the slider's maximum
    EXPECT_EQ(frame->mtxtPrefix->GetValue(), wxString::FromUTF8("掃描"));
    EXPECT_EQ(frame->dpOutputDir->GetPath(), "/srv/out");
    EXPECT_EQ(frame->mtxtFormat->GetValue(), "<FP>_<SN><YYYY>");
    // The format text is split into tags in angle brackets and the literal text between them:
    // "<FP>_<SN><YYYY>" gives four parts.
    EXPECT_EQ(v_fileformat, (std::vector<std::string>{"<FP>", "_", "<SN>", "<YYYY>"}));
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "0012");
    EXPECT_EQ(frame->pdProfile->GetSelection(), 4);
    EXPECT_FALSE(frame->chkMergePDF->GetValue());
    EXPECT_EQ(frame->ChLang->GetSelection(), 2);
    EXPECT_EQ(frame->SIPAdd->GetValue(), "scanner.local:8080");
    EXPECT_EQ(frame->CIpAdd->GetValue(), "scanner.local:8080");
    // Loading OutputLocation also sets the global g_filelocation, not only the directory control.
    EXPECT_EQ(g_filelocation, "/srv/out");

    frame->mtxtPrefix->SetValue("Batch");
    EXPECT_TRUE(frame->SaveLastSetting());
    const std::string text = readFile(settingsPath());
    // An exact match: keys in alphabetical order with no spaces. MaxDocumentLength is 400, the
    // clamped value and not the stored 1000. Operator is written back unchanged, which makes
    // eleven keys.
    EXPECT_EQ(text,
              "{\"AutoStart\":1,\"FileFormat\":\"<FP>_<SN><YYYY>\",\"FilenamePrefix\":\"Batch\",\"Language\":2,"
              "\"MaxDocumentLength\":400,\"MergeImage\":false,\"Operator\":{\"note\":\"kept\"},"
              "\"OutputLocation\":\"/srv/out\",\"Profile\":4,\"ScannerIP\":\"scanner.local:8080\","
              "\"SeqNumber\":\"0012\"}");
    EXPECT_EQ(g_filenameprefix, "Batch");

    // What the operator changed since the start is what the close stores,
    // each key from its own control.
    frame->SIPAdd->SetValue("10.7.7.7");
    frame->CIpAdd->SetValue("10.8.8.8");
    frame->ChAutoStart->SetSelection(0);
    frame->slMaxDocLength->SetValue(333);
    frame->mtxtPrefix->SetValue("Late");
    frame->mtxtFormat->SetValue("<SN>_<HN>");
    frame->ChLang->SetSelection(1);
    frame->pdProfile->SetSelection(6);
    frame->mtxtsqno->SetValue("0777");
    frame->chkMergePDF->SetValue(true);
    frame->Close();
    EXPECT_EQ(readFile(settingsPath()),
              "{\"AutoStart\":0,\"FileFormat\":\"<SN>_<HN>\",\"FilenamePrefix\":\"Late\",\"Language\":1,"
              "\"MaxDocumentLength\":333,\"MergeImage\":true,\"Operator\":{\"note\":\"kept\"},"
              "\"OutputLocation\":\"/srv/out\",\"Profile\":6,\"ScannerIP\":\"10.7.7.7\","
              "\"SeqNumber\":\"0777\"}");
    EXPECT_EQ(g_filenameprefix, "Late");
}

TEST_F(StartupSettingsTest, OutOfRangeChoicesFromAnEditedFileDoNotTripTheToolkit) {
    // AutoStart 7 and Profile 12 both lie beyond the items their choices hold.
    writeSettings(R"({"AutoStart":7,"Profile":12})");
    TestFrame* frame = TestFrame::create();
    // The choice is left with no selection instead of failing the toolkit's range check.
    EXPECT_EQ(frame->ChAutoStart->GetSelection(), wxNOT_FOUND);
    // An unknown profile falls back to the first, and the page says so.
    EXPECT_EQ(frame->pdProfile->GetSelection(), 0);
}

// A file that does not parse is copied aside byte for byte by the first save, and the settings
// file itself is then rewritten with the ten keys.
TEST_F(StartupSettingsTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
    const std::string broken = "{\"ScannerIP\":\"10.0.0.1\",";
    writeSettings(broken);
    TestFrame* frame = TestFrame::create();
    EXPECT_TRUE(frame->SaveLastSetting());
    EXPECT_EQ(readFile(settingsPath() + ".unreadable"), broken);
    EXPECT_EQ(savedSettings().size(), 10u);

    // Only once: the next save does not replace the kept copy.
    frame->SIPAdd->SetValue("later");
    EXPECT_TRUE(frame->SaveLastSetting());
    EXPECT_EQ(readFile(settingsPath() + ".unreadable"), broken);
    EXPECT_EQ(savedSettings()["ScannerIP"], "later");

    // A second broken file, on a later start, is kept beside the first.
    destroyAllWindows();
    // An unterminated JSON array, unreadable in a different way from the first file.
    const std::string second = "[\"not settings\"";
    writeSettings(second);
    frame = TestFrame::create();
    // Here the save comes from the close rather than from SaveLastSetting.
    frame->Close();
    EXPECT_EQ(readFile(settingsPath() + ".unreadable"), broken);
    // ".unreadable" is already taken, so the second copy gets the suffix ".2".
    EXPECT_EQ(readFile(settingsPath() + ".unreadable.2"), second);
    EXPECT_EQ(savedSettings().size(), 10u);
}

// The operator's own settings file, unreadable, in a folder owned by root:
// it cannot be moved aside, so no save of the run writes it, and the
// operator is told once, at start, in the language the program starts in.
TEST_F(StartupSettingsTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverWritten) {
    // Changing owners and switching user both need root, so without it the test is skipped.
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    const std::string validProfiles =
        R"({"profiles":{"profile1":{"Color":2,"DPI":1,"ScanningSide":0,"SLBalRed":12}}})";
    // One start: the contents of both files, which of them is unreadable, and the box's two lines
    // and caption, in the language the program starts in.
    struct Case {
        const char* what;
        std::string lastSetting;
        std::string profiles;
        const char* unreadable;  // the file the box names
        const char* text;
        const char* leftAsIs;
        const char* caption;
    };
    // The first case breaks lastsetting.json, so no Language is read and the box is in English.
    // The others keep it valid with Language 2 or 1 and break the profiles file, once by
    // truncating it and once with valid JSON that is not a profiles object.
    const Case cases[] = {
        {"last settings, English", "{\"ScannerIP\":\"10.0.0.1\",", validProfiles, "lastsetting.json",
         "This settings file cannot be read and could not be moved aside: ",
         "It was left as it is; the settings are not saved to it while the program runs.", "Exclamation"},
        {"profiles, Simplified Chinese", R"({"Language":2,"ScannerIP":"10.0.0.2"})", "{\"profiles\":{\"profile1\"",
         "JSONprofiles.json", u8"此设定文件无法读取，也无法移至一旁保留：",
         u8"文件已保持原状，程序运行期间不会将设定保存到此文件。", u8"注意"},
        {"profiles, Traditional Chinese", R"({"Language":1})", "[\"not profiles\"]", "JSONprofiles.json",
         u8"此設定文件無法讀取，也無法移至一旁保留：", u8"文件已保持原狀，程式執行期間不會將設定保存到此文件。",
         u8"注意"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = testsupport::freshInstallRoot() + "app/JSON/";
        const std::string lastSetting = folder + "lastsetting.json";
        const std::string profiles = folder + "JSONprofiles.json";
        // Both files belong to the unprivileged user and can be written in place by that user.
        for (const auto& [path, text] : {std::pair{lastSetting, c.lastSetting}, std::pair{profiles, c.profiles}}) {
            testsupport::writeFile(path, text);
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        // The folder stays with its creating user and is not writable by others, so nothing can be
        // renamed or created in it.
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        const std::string named = folder + c.unreadable;
        {
            testsupport::AsUnprivilegedUser operatorOnly;
            TestFrame* frame = nullptr;
            // Creating the frame must show exactly this one box. The path named in it is the full
            // path, followed by a newline and the second line.
            wxTEST_DIALOG(frame = TestFrame::create(),
                          ExpectMessageBox(wxString::FromUTF8(c.text + named + "\n" + c.leftAsIs),
                                           wxString::FromUTF8(c.caption), wxOK | wxICON_EXCLAMATION));
            ASSERT_NE(frame, nullptr);
            // Every save of the run, silently: the operator was told.
            frame->SIPAdd->SetValue("10.9.9.9");
            frame->pdProfile->SetSelection(3);
            // The save reports failure only when lastsetting.json is the file left alone;
            // otherwise it writes normally.
            EXPECT_EQ(frame->SaveLastSetting(), named != lastSetting);
            // Called twice: a later save also leaves the unreadable file untouched.
            frame->SaveJSON();
            frame->SaveJSON();
            frame->Close();
        }
        // The unreadable file still holds exactly the bytes written before the start.
        EXPECT_EQ(readFile(named), named == lastSetting ? c.lastSetting : c.profiles);
        EXPECT_FALSE(std::filesystem::exists(named + ".unreadable"));
        // The other file is written as always.
        if (named == lastSetting) {
            // Selection 3 names profile4. SetSelection sends no change event, so the controls
            // still hold profile1's values, and profile1's colour 2 is stored under profile4.
            EXPECT_EQ(json::parse(readFile(profiles))["profiles"]["profile4"]["Color"], 2);
        } else {
            EXPECT_EQ(savedSettings()["ScannerIP"], "10.9.9.9");
        }
        destroyAllWindows();
    }
}

// The file is loaded first and the folder is taken away afterwards, so only the save meets the
// missing folder.
TEST_F(StartupSettingsTest, ASaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    const std::string old = R"({"ScannerIP":"10.0.0.9"})";
    writeSettings(old);
    TestFrame* frame = TestFrame::create();
    // The folder is gone: nothing can be written there.
    const std::string folder = testsupport::installRoot() + "app/JSON";
    ASSERT_EQ(std::rename(folder.c_str(), (folder + "-moved").c_str()), 0);
    EXPECT_FALSE(frame->SaveLastSetting());
    ASSERT_EQ(std::rename((folder + "-moved").c_str(), folder.c_str()), 0);
    // The failed save left the old content as it was, once the folder is back.
    EXPECT_EQ(readFile(settingsPath()), old);
}

TEST_F(StartupSettingsTest, HostAndLoginNamesAreFetchedAtStart) {
    TestFrame::create();
    // Both names are C strings filled in while the frame is created.
    ASSERT_NE(c_hostname, nullptr);
    ASSERT_NE(c_logonname, nullptr);
    EXPECT_GT(std::strlen(c_hostname), 0u);
    EXPECT_GT(std::strlen(c_logonname), 0u);  // also without a controlling terminal
}

namespace {

// A value nested `levels` deep.
std::string nestedValue(int levels) {
    // The number 1 counts as one level, so 3 gives {"a":{"a":1}}.
    std::string text;
    for (int i = 1; i < levels; ++i) text += "{\"a\":";
    text += "1";
    for (int i = 1; i < levels; ++i) text += "}";
    return text;
}

}  // namespace

// An extra key nested 200,000 levels deep, which the writer (one call a
// level) could not write back: the file is unreadable at start, kept aside
// as it was, and the form's values stay; the close saves and ends the
// session.
TEST_F(StartupSettingsTest, AFileNestedTooDeepToWriteBackIsKeptAsideAndTheCloseStillEndsTheSession) {
    testsupport::freshInstallRoot();
    // The file opens with ScannerIP and then an Extra value 200,000 levels deep.
    const std::string deep = R"({"ScannerIP":"10.0.0.5","Extra":)" + nestedValue(200000) + "}";
    writeSettings(deep);
    ScannerSimulator scanner;
    testsupport::answerLikeAScanner(scanner, "S-9");
    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(frame->SIPAdd->GetValue(), "");
    EXPECT_EQ(frame->mtxtPrefix->GetValue(), "Image");
    EXPECT_EQ(frame->slMaxDocLength->GetValue(), 140);
    // Compared with == inside EXPECT_TRUE, so a failure does not print both strings of several
    // hundred kilobytes.
    EXPECT_TRUE(readFile(settingsPath() + ".unreadable") == deep);

    testsupport::startSession(frame, scanner.address());
    ASSERT_TRUE(b_connected);
    // Requests made while connecting are cleared, so the count below sees only what the close
    // sends.
    scanner.clearRequests();
    frame->Close();
    EXPECT_FALSE(b_connected);
    // The close ends the session with exactly one DELETE, although the start found the settings
    // unreadable.
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);
    const json saved = savedSettings();
    EXPECT_EQ(saved.size(), 10u);
    EXPECT_EQ(saved["ScannerIP"], scanner.address());
    EXPECT_EQ(saved["FilenamePrefix"], "Image");
    // Only these three names: the save leaves no temporary or second aside copy in the folder.
    EXPECT_EQ(testsupport::namesIn(testsupport::installRoot() + "app/JSON"),
              (std::set<std::string>{"JSONprofiles.json", "lastsetting.json", "lastsetting.json.unreadable"}));
}

// Both settings files kept in a folder of the operator's and linked in: the
// start reads them through the links, Apply and the close write the linked
// files, and the links stay as they were.
TEST_F(StartupSettingsTest, SettingsFilesBehindSymbolicLinksAreSavedThroughTheLinks) {
    const std::string root = testsupport::freshInstallRoot();
    const std::string folder = root + "app/JSON/";
    const std::string kept = root + "kept/";
    std::filesystem::create_directory(kept);
    testsupport::writeFile(kept + "last.json", R"({"ScannerIP":"10.1.1.1","FilenamePrefix":"Linked"})");
    testsupport::writeFile(kept + "profiles.json", R"({"profiles":{"profile1":{"Color":2}}})");
    // A relative link is resolved from the link's own folder, so app/JSON/../../kept/last.json is
    // root/kept/last.json. The profiles link is absolute.
    ASSERT_EQ(::symlink("../../kept/last.json", (folder + "lastsetting.json").c_str()), 0);
    ASSERT_EQ(::symlink((kept + "profiles.json").c_str(), (folder + "JSONprofiles.json").c_str()), 0);

    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(frame->SIPAdd->GetValue(), "10.1.1.1");
    EXPECT_EQ(frame->mtxtPrefix->GetValue(), "Linked");
    EXPECT_EQ(frame->pdColor->GetSelection(), 2);
    // Profile 0 is selected, so SaveJSON stores DPI 1 under profile1.
    frame->pdDPI->SetSelection(1);
    frame->SaveJSON();
    frame->SIPAdd->SetValue("10.2.2.2");
    frame->Close();

    for (const auto& [link, target] : {std::pair{folder + "lastsetting.json", std::string("../../kept/last.json")},
                                       std::pair{folder + "JSONprofiles.json", kept + "profiles.json"}}) {
        // With an error_code, read_symlink does not throw on a file that is no longer a link; it
        // returns an empty path, and the comparison below fails.
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        // The link text is unchanged. A save that replaced the link with a regular file would fail
        // both checks.
        EXPECT_EQ(std::filesystem::read_symlink(link, error), target);
    }
    const json last = json::parse(readFile(kept + "last.json"));
    EXPECT_EQ(last.size(), 10u);
    EXPECT_EQ(last["ScannerIP"], "10.2.2.2");
    EXPECT_EQ(last["FilenamePrefix"], "Linked");
    const json profiles = json::parse(readFile(kept + "profiles.json"));
    EXPECT_EQ(profiles["profiles"]["profile1"]["Color"], 2);
    EXPECT_EQ(profiles["profiles"]["profile1"]["DPI"], 1);
    // No temporary files are left beside the links or beside the targets.
    EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string>{"JSONprofiles.json", "lastsetting.json"}));
    EXPECT_EQ(testsupport::namesIn(kept), (std::set<std::string>{"last.json", "profiles.json"}));
}
