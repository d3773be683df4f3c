// The operator's locale: the program takes its character encoding at start,
// so that texts converted with the locale's converter (scanner address,
// pattern, file names, install path) keep every character, from the
// settings file to the window and back; the scanner log view reads each line
// with that converter first. Run under real, generated locales.
#include "app/OperatorLocale.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/ScannerLogFile.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/ProgramStart.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"
#include "ui/forms/DiagFileName.h"

#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <locale.h>

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// The parameters of OperatorLocaleTest. SetUp stops a test whose locale is not installed rather
// than letting it run under some other locale.
const char* const kOperatorLocales[] = {"zh_TW.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8", "C.UTF-8"};

bool localeInstalled(const char* name) {
    // newlocale with only LC_CTYPE_MASK and no base asks for that locale's character
    // classification without changing the process's locales. It returns (locale_t)0 when the name
    // is not installed.
    const locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    // The locale object is freed at once; only the fact that it could be made is kept.
    freelocale(locale);
    return true;
}

// setlocale with a null name only queries. Its result points at storage the next setlocale call
// may overwrite, so it is copied into a std::string at once.
std::string currentLocale(int category) { return std::setlocale(category, nullptr); }

// Sets or removes environment variables for one scope.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        // Values are restored in reverse order of setting, so a variable set twice in one scope
        // ends with the value it had before the first set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

    void set(const char* name, const char* value) {
        // The old value is copied into saved_ before setenv runs, since the pointer getenv returns
        // can be invalidated by changes to the environment.
        const char* old = std::getenv(name);
        // A variable that was absent is saved as nullopt, so the destructor unsets it rather than
        // leaving it set to an empty string.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // A null value removes the variable, which lets a case say that LC_ALL, LC_CTYPE or LANG
        // is not set at all.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Puts the C library's character classification back as it was at the end
// of the scope.
class ScopedCtype {
public:
    // saved_ is filled in the member initialiser, which runs before the body's setlocale, so it
    // holds the name from before the change.
    explicit ScopedCtype(const char* name) : saved_(currentLocale(LC_CTYPE)) { std::setlocale(LC_CTYPE, name); }
    ~ScopedCtype() { std::setlocale(LC_CTYPE, saved_.c_str()); }

private:
    std::string saved_;
};

// How many text fields of a window and its children show `text`.
int fieldsShowing(wxWindow* window, const wxString& text) {
    int count = 0;
    // Counts this window if it is a text field with exactly that value, then every descendant, so
    // fields inside nested panels count too.
    if (auto* field = dynamic_cast<wxTextCtrl*>(window); field != nullptr && field->GetValue() == text) ++count;
    for (wxWindow* child : window->GetChildren()) count += fieldsShowing(child, text);
    return count;
}

wxString wide(const char* utf8) { return wxString::FromUTF8(utf8); }

// Test names may hold only letters, digits and underscores, so "zh_TW.UTF-8" becomes
// "zh_TW_UTF_8".
std::string localeTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '.' || c == '-') c = '_';
    return name;
}

// The process as an operator under the locale of the test parameter starts
// it: the environment names that locale, and the C library is still in the
// "C" locale that wxWidgets leaves it in.
class OperatorLocaleTest : public GuiTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing locale reports
        // once instead of as many failed comparisons.
        ASSERT_TRUE(localeInstalled(GetParam()))
            << GetParam() << " is not installed; scripts/run-tests generates the locales the tests use";
        // LC_ALL overrides LC_CTYPE and LANG when a locale is taken from the environment, so this
        // variable alone decides what the program finds.
        environment_.set("LC_ALL", GetParam());
        ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    }

    void TearDown() override {
        GuiTest::TearDown();
        // LC_CTYPE is put back after the base class's teardown. The environment is restored later
        // still, when environment_ is destroyed with the fixture.
        std::setlocale(LC_CTYPE, saved_.c_str());
    }

    std::string settingsPath() const { return testsupport::installRoot() + "app/JSON/lastsetting.json"; }

private:
    ScopedEnvironment environment_;
    // Initialised when the fixture is built, before SetUp switches LC_CTYPE to "C", so TearDown
    // restores the locale the test run had.
    std::string saved_ = currentLocale(LC_CTYPE);
};

INSTANTIATE_TEST_SUITE_P(Locales, OperatorLocaleTest, ::testing::ValuesIn(kOperatorLocales), localeTestName);

}  // namespace

TEST(OperatorEncoding, TakenFromTheEnvironmentWithNumbersLeftAlone) {
    for (const char* name : {"zh_TW.UTF-8", "zh_CN.UTF-8"})
        ASSERT_TRUE(localeInstalled(name)) << name << " is not installed; scripts/run-tests generates it";
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* taken;
    };
    // The cases follow the POSIX order LC_ALL, then LC_CTYPE, then LANG. The first variable that
    // is set names the locale taken, so LANG counts only when both others are unset.
    const Case cases[] = {
        {"zh_TW.UTF-8", "en_US.UTF-8", "C", "zh_TW.UTF-8"},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"},
        {nullptr, nullptr, "zh_TW.UTF-8", "zh_TW.UTF-8"},
        // Asked for by name: the operator's choice, even without Unicode.
        {"C", nullptr, "zh_TW.UTF-8", "C"},
        // Named but not installed: Unicode rather than ASCII.
        {"xx_YY.UTF-8", nullptr, nullptr, "C.UTF-8"},
    };
    const ScopedCtype restore("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "") + " LC_CTYPE=" + (c.lcCtype ? c.lcCtype : "") +
                     " LANG=" + (c.lang ? c.lang : ""));
        ScopedEnvironment environment;
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_CTYPE", c.lcCtype);
        environment.set("LANG", c.lang);
        // LC_NUMERIC names an installed locale in every case. The "C" expected below for it shows
        // that only the character encoding is taken, leaving number formatting alone.
        environment.set("LC_NUMERIC", "zh_TW.UTF-8");
        // Each case starts from "C", so what the previous case took cannot pass for this case's
        // result.
        std::setlocale(LC_CTYPE, "C");

        EXPECT_EQ(std::string(useOperatorEncoding()), c.taken);
        // The returned name and the process's LC_CTYPE must agree: the call both sets the category
        // and reports the name it set.
        EXPECT_EQ(currentLocale(LC_CTYPE), c.taken);
        EXPECT_EQ(currentLocale(LC_NUMERIC), "C");
        EXPECT_EQ(currentLocale(LC_TIME), "C");
        EXPECT_EQ(currentLocale(LC_COLLATE), "C");
    }
}

// The test itself never calls useOperatorEncoding; runProgramStart goes through the program's own
// start, so the LC_CTYPE check below shows that the start made the change.
TEST_P(OperatorLocaleTest, TheProgramsOwnStartTakesTheEncoding) {
    writeFile(settingsPath(), R"({"ScannerIP":"掃描器.local","FileFormat":"<FP>_掃描_<SN>"})");
    // The settings file is written first because the window's fields are filled from it as the
    // program starts.
    ASSERT_TRUE(testsupport::runProgramStart());

    EXPECT_EQ(currentLocale(LC_CTYPE), GetParam());
    EXPECT_EQ(currentLocale(LC_NUMERIC), "C");
    ASSERT_EQ(wxTopLevelWindows.size(), 1u);
    wxWindow* frame = wxTopLevelWindows.GetFirst()->GetData();
    EXPECT_TRUE(frame->IsShown());
    // Both address fields, and the pattern.
    EXPECT_EQ(fieldsShowing(frame, wide("掃描器.local")), 2);
    // The address is expected in two text fields, SIPAdd and CIpAdd, as the next test checks by
    // name, and the pattern in one.
    EXPECT_EQ(fieldsShowing(frame, wide("<FP>_掃描_<SN>")), 1);
}

TEST_P(OperatorLocaleTest, SettingsKeepEveryCharacterFromTheFileToTheWindowAndBack) {
    writeFile(settingsPath(), R"({"AutoStart":0,"FileFormat":"<FP>_掃描_<SN>","FilenamePrefix":"前綴",)"
                              R"("Language":1,"MaxDocumentLength":140,"MergeImage":true,)"
                              R"("OutputLocation":"/srv/掃描","Profile":0,"ScannerIP":"掃描器.local:8080",)"
                              R"("SeqNumber":"0012"})");
    // The encoding is taken before the frame is built, as at a real start, so texts converted
    // while the frame reads the settings use the operator's encoding.
    useOperatorEncoding();
    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(frame->SIPAdd->GetValue(), wide("掃描器.local:8080"));
    EXPECT_EQ(frame->CIpAdd->GetValue(), wide("掃描器.local:8080"));
    EXPECT_EQ(frame->mtxtFormat->GetValue(), wide("<FP>_掃描_<SN>"));
    // The literal text between the two underscores becomes a token of its own, between the two "_"
    // tokens.
    EXPECT_EQ(v_fileformat, (std::vector<std::string>{"<FP>", "_", "掃描", "_", "<SN>"}));
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "0012");
    EXPECT_EQ(frame->mtxtPrefix->GetValue(), wide("前綴"));

    // Typed by the operator, saved on close.
    frame->SIPAdd->SetValue(wide("掃描器-二樓.local"));
    frame->mtxtsqno->SetValue("0345");
    // Closing saves the settings. The expected file differs from the one written above only in
    // ScannerIP and SeqNumber, the two fields changed here, with every other key's text kept as
    // read.
    frame->Close();
    EXPECT_EQ(readFile(settingsPath()),
              R"({"AutoStart":0,"FileFormat":"<FP>_掃描_<SN>","FilenamePrefix":"前綴","Language":1,)"
              R"("MaxDocumentLength":140,"MergeImage":true,"OutputLocation":"/srv/掃描","Profile":0,)"
              R"("ScannerIP":"掃描器-二樓.local","SeqNumber":"0345"})");
}

TEST_P(OperatorLocaleTest, PageFileNamesAndTheNewNameKeepEveryCharacter) {
    useOperatorEncoding();
    ScannerSimulator scanner;
    TestFrame* frame = testsupport::frameInSession(scanner, "S-5");
    // The session must report as connected before any fetch, or the fetches below test nothing.
    ASSERT_TRUE(b_connected);
    wxCommandEvent click{wxEVT_BUTTON};

    // The output folder's own name is not ASCII, so the whole path, not only the file name, must
    // keep its characters.
    const std::string out = testsupport::installRoot() + "輸出";
    fs::create_directory(out);
    frame->dpOutputDir->SetPath(wxString::FromUTF8(out));
    // With merging off, the page below is expected as a .jpeg file of its own, named from the
    // pattern.
    frame->chkMergePDF->SetValue(false);
    frame->mtxtFormat->SetValue(wide("<FP>_掃描_<SN>"));
    // The prefix goes straight into the global the name is built from. With pattern <FP>_掃描_<SN>
    // and sequence 001, the name comes out as 頁_掃描_001.jpeg.
    g_filenameprefix = "頁";
    // One image is scanned, and its bytes are the plain text "page one", so the file's content
    // shows which fetch wrote it.
    scanner.setReply("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(1)});
    scanner.setReply("GET", "/api/session/image/1", {200, "image/jpeg", "page one"});

    // Each fetch starts from sequence 001 with b_scanned set, so the second fetch builds the same
    // name as the first.
    const auto newScan = [&] {
        frame->mtxtsqno->SetValue("001");
        b_scanned = true;
    };
    const auto finished = [] {
        return ExpectMessageBox("Finished Getting Image", "Information", wxOK | wxICON_INFORMATION);
    };
    newScan();
    // wxTEST_DIALOG runs the click handler and answers each dialog it opens with the listed
    // expectations, in order.
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(readFile(out + "/頁_掃描_001.jpeg"), "page one");

    // The same name again: the question names the file, and the new name
    // typed into the dialog is the file's name.
    scanner.setReply("GET", "/api/session/image/1", {200, "image/jpeg", "page two"});
    newScan();
    // Answering No to the overwrite question leads to the rename dialog. The name typed there gets
    // the same .jpeg ending, and the finished message closes the fetch.
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                  ExpectMessageBox(wide("頁_掃描_001.jpeg") + " Exists, Yes, Overwrite the file, No, Rename the file",
                                   "info", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_NO),
                  ExpectDialog<DiagFileName>([](DiagFileName* dialog) {
                      dialog->mtxtNewFilename->SetValue(wide("第二頁"));
                      return wxID_OK;
                  }),
                  finished());
    // Exactly two files remain: the second page went to the new name, and the first file kept its
    // content.
    EXPECT_EQ(testsupport::namesIn(out), (std::set<std::string>{"頁_掃描_001.jpeg", "第二頁.jpeg"}));
    EXPECT_EQ(readFile(out + "/第二頁.jpeg"), "page two");
    EXPECT_EQ(readFile(out + "/頁_掃描_001.jpeg"), "page one");
}

TEST_P(OperatorLocaleTest, PicturesComeFromAnInstallFolderWithAChineseName) {
    // A folder with a non-ASCII name inside the current install root becomes the parent of the
    // next root.
    const fs::path base = fs::path(testsupport::installRoot()) / "安裝";
    fs::create_directory(base);
    {
        ScopedEnvironment environment;
        // TMPDIR is set only for this inner scope. The prefix check below confirms that the new
        // root was made inside it; the variable is restored when the scope ends.
        environment.set("TMPDIR", base.c_str());
        testsupport::freshInstallRoot();
    }
    const std::string root = testsupport::installRoot();
    // rfind from position 0 can match only at the start, so this checks that root begins with
    // base.
    ASSERT_EQ(root.rfind(base.string(), 0), 0u) << root;

    useOperatorEncoding();
    TestFrame* frame = TestFrame::create();
    // The picture path is the install root plus a relative path. Comparing it with FromUTF8 shows
    // that the root's non-ASCII bytes were read as UTF-8.
    EXPECT_EQ(si_scan, wxString::FromUTF8(root + "app/images/EN/menu_scan.png"));
    EXPECT_TRUE(testsupport::samePicture(frame->bmpScan, si_scan));
    EXPECT_TRUE(testsupport::samePicture(frame->bpStartSession->GetBitmap(), si_start_session));
}

// A line the locale's converter decodes is shown in that decoding; failing that, as well-formed
// UTF-8; failing that, as Latin-1, which any byte decodes. Every shown line ends in "\n", even the
// last, which has none in the body.
TEST(ScannerLogView, EachLineIsReadWithTheLocaleFirst) {
    ASSERT_TRUE(localeInstalled("zh_CN.GB18030")) << "scripts/run-tests generates it";
    const std::string gb18030 = "\xc9\xa8\xc3\xe8\xcd\xea\xb3\xc9 3 \xd2\xb3";  // 扫描完成 3 页
    const std::string utf8 = "r\xc3\xa9sum\xc3\xa9 \xe6\x8e\x83";                // résumé 掃
    const std::string latin1 = "caf\xe9";
    const std::string overlong = "a\xe0\x80\x80";
    const std::string surrogate = "\xed\xa0\x80";
    struct Case {
        const char* locale;
        std::string body;
        wxString shown;
    };
    // Under the UTF-8 locale, the GB18030 bytes are not valid UTF-8, so they fall through to
    // Latin-1, one character per byte.
    const Case cases[] = {
        {"zh_CN.GB18030", gb18030 + "\n" + utf8 + "\n" + latin1,
         wide("扫描完成 3 页\nrésumé 掃\ncafé\n")},
        {"zh_TW.UTF-8", utf8 + "\n" + latin1 + "\n" + gb18030,
         wide("résumé 掃\ncafé\n") + wxString(gb18030.data(), wxConvISO8859_1, gb18030.size()) + "\n"},
        // Without a locale's encoding, UTF-8 and Latin-1 as before.
        {"C", utf8 + "\n" + latin1, wide("résumé 掃\ncafé\n")},
        // What is not well-formed UTF-8 (a NUL in an overlong form, a
        // surrogate) is Latin-1, not a hidden NUL or a broken character.
        {"C", overlong + "\n" + surrogate,
         wxString(overlong.data(), wxConvISO8859_1, overlong.size()) + "\n" +
             wxString(surrogate.data(), wxConvISO8859_1, surrogate.size()) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each case sets LC_CTYPE for its own iteration, and the scope object puts the earlier
        // value back before the next case.
        const ScopedCtype locale(c.locale);
        // Stops a case from passing under some other locale if setlocale refused the name.
        ASSERT_EQ(currentLocale(LC_CTYPE), c.locale);
        EXPECT_EQ(scannerlog::viewText(c.body), c.shown);
    }
}
