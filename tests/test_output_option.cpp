// The Output Option page through the real frame: the pattern editor, the
// sequence field, the expansion into a page's name, the checks and OK.
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/uiaction.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include <pwd.h>
#include <unistd.h>

namespace {

const long kErrorBox = wxOK | wxICON_ERROR;

class OutputOptionTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = TestFrame::create();
    }

    // The operator's choice of one item, as the list reports it.
    void choose(int position) {
        frame->LBFormat->SetSelection(position);
        wxCommandEvent event(wxEVT_LISTBOX, frame->LBFormat->GetId());
        event.SetInt(position);
        event.SetExtraLong(1);
        frame->On_LBitemSelected(event);
    }

    // A real mouse click on one row of the token list; a double click when
    // `twice`.
    void click(int row, bool twice = false) {
        wxPoint point(-1, -1);
        for (int y = 1; y < frame->LBFormat->GetClientSize().y && point.y < 0; ++y) {
            if (frame->LBFormat->HitTest(wxPoint(10, y)) == row) point = wxPoint(10, y + 3);
        }
        ASSERT_GE(point.y, 0) << "row " << row << " not on screen";
        wxUIActionSimulator mouse;
        mouse.MouseMove(frame->LBFormat->ClientToScreen(point));
        wxYield();
        // Apart from the last click by more than the double-click time.
        pumpEvents(500);
        if (twice) {
            mouse.MouseDblClick();
        } else {
            mouse.MouseClick();
        }
        wxYield();
        pumpEvents(200);
    }

    // A real key press on the focused window.
    void press(int key) {
        wxUIActionSimulator keyboard;
        keyboard.Char(key);
        wxYield();
        pumpEvents(150);
    }

    void showOutputPage() {
        frame->NBMain->SetSelection(3);
        pumpEvents(200);
    }

    std::string pattern() const { return std::string(frame->mtxtFormat->GetValue().utf8_str()); }

    std::string folder() const { return testsupport::installRoot() + "tmp"; }

    TestFrame* frame = nullptr;
    wxCommandEvent button{wxEVT_BUTTON};
};

}  // namespace

TEST_F(OutputOptionTest, ChoosingTokensBuildsThePattern) {
    for (int position : {0, 11, 3, 11, 11}) choose(position);
    EXPECT_EQ(pattern(), "<FP>_<SN>__");
    EXPECT_EQ(v_fileformat, (std::vector<std::string>{"<FP>", "_", "<SN>", "_", "_"}));

    // A token already in the pattern is refused with its box.
    choose(1);
    wxTEST_DIALOG(choose(1), ExpectMessageBox("Cannot Select the item that already selected", "Error", kErrorBox));
    wxTEST_DIALOG(choose(0), ExpectMessageBox("Cannot Select the item that already selected", "Error", kErrorBox));
    EXPECT_EQ(pattern(), "<FP>_<SN>__<HN>");
    EXPECT_EQ(v_fileformat.size(), 6u);

    // The fixed items name their token.
    choose(4);
    choose(10);
    EXPECT_EQ(pattern(), "<FP>_<SN>__<HN><YYYY><ms>");
}

TEST_F(OutputOptionTest, BackAndClear) {
    // Back with an empty pattern leaves the field alone.
    frame->mtxtFormat->SetValue("as loaded");
    frame->On_DeleteFormatClick(button);
    EXPECT_EQ(pattern(), "as loaded");

    for (int position : {0, 11, 3}) choose(position);
    frame->On_DeleteFormatClick(button);
    EXPECT_EQ(pattern(), "<FP>_");
    frame->On_DeleteFormatClick(button);
    frame->On_DeleteFormatClick(button);
    EXPECT_EQ(pattern(), "");
    EXPECT_TRUE(v_fileformat.empty());

    // A token removed may be chosen again.
    choose(3);
    choose(2);
    frame->On_DelAllFormatClick(button);
    EXPECT_EQ(pattern(), "");
    EXPECT_TRUE(v_fileformat.empty());
    choose(3);
    EXPECT_EQ(pattern(), "<SN>");
}

TEST_F(OutputOptionTest, ShowingThePageOrFocusingTheListChoosesNothing) {
    showOutputPage();
    frame->LBFormat->SetFocus();
    pumpEvents(200);
    EXPECT_EQ(pattern(), "");

    // Nor when nothing is selected and the list has no current row, where
    // the toolkit selects the first row as the list takes the focus.
    frame->mtxtPrefix->SetFocus();
    pumpEvents(100);
    frame->LBFormat->SetSelection(wxNOT_FOUND);
    frame->LBFormat->Set(frame->LBFormat->GetStrings());
    frame->LBFormat->SetFocus();
    pumpEvents(200);
    EXPECT_EQ(pattern(), "");
    EXPECT_TRUE(v_fileformat.empty());
}

TEST_F(OutputOptionTest, RealClicksOnTheList) {
    showOutputPage();
    // "_" counts at the first click, although the list starts with it
    // selected; the same item twice, the first row included, is two choices.
    click(11);
    click(4);
    click(11);
    click(11);
    click(0);
    EXPECT_EQ(pattern(), "_<YYYY>__<FP>");
    click(1);
    wxTEST_DIALOG(click(1), ExpectMessageBox("Cannot Select the item that already selected", "Error", kErrorBox));
    EXPECT_EQ(pattern(), "_<YYYY>__<FP><HN>");

    // A click on another row of a list that takes the focus with no current
    // row adds only that row's token; so does a click on its first row.
    for (int row : {4, 0}) {
        frame->On_DelAllFormatClick(button);
        frame->mtxtPrefix->SetFocus();
        pumpEvents(100);
        frame->LBFormat->SetSelection(wxNOT_FOUND);
        frame->LBFormat->Set(frame->LBFormat->GetStrings());
        pumpEvents(200);
        click(row);
        EXPECT_EQ(v_fileformat, (std::vector<std::string>{row == 4 ? "<YYYY>" : "<FP>"}));
    }

    // Each press of a double click chooses; the double click itself adds
    // nothing more.
    frame->On_DelAllFormatClick(button);
    click(11, true);
    EXPECT_EQ(pattern(), "__");
    click(11);
    EXPECT_EQ(pattern(), "___");
}

TEST_F(OutputOptionTest, TheKeyboardMovesThroughTheListAndChoosesWithEnterOrSpace) {
    showOutputPage();
    frame->LBFormat->SetFocus();
    pumpEvents(200);
    // The language switch leaves "_" selected; the arrows move from there.
    ASSERT_EQ(frame->LBFormat->GetSelection(), 11);
    press(WXK_UP);
    press(WXK_UP);
    EXPECT_EQ(frame->LBFormat->GetSelection(), 9);
    press(WXK_DOWN);
    EXPECT_EQ(frame->LBFormat->GetSelection(), 10);
    EXPECT_EQ(pattern(), "");

    press(WXK_RETURN);
    EXPECT_EQ(pattern(), "<ms>");
    press(WXK_DOWN);
    press(WXK_SPACE);
    press(WXK_RETURN);
    EXPECT_EQ(pattern(), "<ms>__");
    press(WXK_HOME);
    EXPECT_EQ(frame->LBFormat->GetSelection(), 0);
    press(WXK_NUMPAD_ENTER);
    EXPECT_EQ(pattern(), "<ms>__<FP>");
    wxTEST_DIALOG(press(WXK_SPACE),
                  ExpectMessageBox("Cannot Select the item that already selected", "Error", kErrorBox));
    EXPECT_EQ(v_fileformat, (std::vector<std::string>{"<ms>", "_", "_", "<FP>"}));
    // The first row is as far as the list goes.
    press(WXK_UP);
    EXPECT_EQ(frame->LBFormat->GetSelection(), 0);
}

TEST_F(OutputOptionTest, SequenceFieldTakesOnlyDigitsAndEditingKeys) {
    struct Case {
        int keyCode;
        bool passes;
    };
    const Case cases[] = {
        {'0', true},        {'9', true},        {WXK_BACK, true},    {WXK_DELETE, true},
        {WXK_LEFT, true},   {WXK_NUMPAD5, true}, {WXK_TAB, true},    {'a', false},
        {'-', false},       {' ', false},       {WXK_UP, false},     {WXK_DOWN, false},
        {WXK_NUMPAD_UP, false}, {22, false},    {3, false},
    };
    for (const Case& c : cases) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = c.keyCode;
        frame->On_mtxtsqno_char(key);
        EXPECT_EQ(key.GetSkipped(), c.passes) << "key code " << c.keyCode;
    }

    // Typed for real: only the digits reach the field.
    showOutputPage();
    frame->mtxtsqno->SetFocus();
    pumpEvents(100);
    wxUIActionSimulator keyboard;
    keyboard.Text("1a2-3 4");
    wxYield();
    pumpEvents(200);
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "1234");
}

TEST_F(OutputOptionTest, SequenceFieldIsReadWithItsDigitCount) {
    struct Case {
        const char* text;
        bool accepted;
        int number;
        int digits;
    };
    const Case cases[] = {
        {"", true, 1, 6},
        {"000", true, 0, 3},
        {"0012", true, 12, 4},
        {"12", false, 12, 2},
        {"abc", false, 12, 2},                    // no number: the last values stay
        {"4294967296", false, 12, 2},             // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frame->mtxtsqno->SetValue(c.text);
        bool result = !c.accepted;
        if (c.accepted) {
            result = frame->checkseqno();
        } else {
            wxTEST_DIALOG(result = frame->checkseqno(), ExpectMessageBox("Sequence Number", "Error", kErrorBox));
        }
        EXPECT_EQ(result, c.accepted);
        EXPECT_EQ(g_sessimagecount, c.number);
        EXPECT_EQ(i_seqlength, c.digits);
    }
}

TEST_F(OutputOptionTest, PageNamesFromThePatternAndTheSavedPrefix) {
    frame->mtxtPrefix->SetValue("Image");
    ASSERT_TRUE(frame->SaveLastSetting());
    for (int position : {0, 11, 3}) choose(position);
    frame->mtxtsqno->SetValue("");
    ASSERT_TRUE(frame->checkseqno());
    frame->buildfilename(g_sessimagecount);
    EXPECT_EQ(s_gfilename, "Image_000001");

    // A prefix typed but not saved is not used; a longer number is not cut.
    frame->mtxtPrefix->SetValue("Other");
    i_seqlength = 3;
    int sequence = 1234;
    frame->buildfilename(sequence);
    EXPECT_EQ(s_gfilename, "Image_1234");

    // "$&" stands for the token itself, "<YYYY>" in the prefix for the year.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const int yearBefore = 1900 + local.tm_year;
    frame->mtxtPrefix->SetValue("$&-<YYYY>");
    ASSERT_TRUE(frame->SaveLastSetting());
    frame->buildfilename(sequence);
    EXPECT_TRUE(s_gfilename == "<FP>-" + std::to_string(yearBefore) + "_1234" ||
                s_gfilename == "<FP>-" + std::to_string(yearBefore + 1) + "_1234")
        << s_gfilename;

    // The system's host and login name; every time field in digits.
    frame->On_DelAllFormatClick(button);
    for (int position : {1, 11, 2, 11, 4, 5, 6, 7, 8, 9, 10}) choose(position);
    frame->buildfilename(sequence);
    char host[256] = {};
    char login[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    if (::getlogin_r(login, sizeof login - 1) != 0) {
        // Without a controlling terminal: the user's account name.
        std::snprintf(login, sizeof login, "%s", ::getpwuid(::getuid())->pw_name);
    }
    const std::string names = std::string(host) + "_" + login + "_";
    ASSERT_EQ(s_gfilename.substr(0, names.size()), names);
    const std::string stamp = s_gfilename.substr(names.size());
    EXPECT_EQ(stamp.size(), 17u) << stamp;
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
}

TEST_F(OutputOptionTest, PatternAndFolderChecks) {
    frame->mtxtFormat->SetValue("");
    bool result = true;
    wxTEST_DIALOG(result = frame->CheckFilenameFormat(), ExpectMessageBox("Empty Filename Format", "Error", kErrorBox));
    EXPECT_FALSE(result);
    frame->mtxtFormat->SetValue("_");
    EXPECT_TRUE(frame->CheckFilenameFormat());

    g_filelocation = "/as/loaded";
    frame->dpOutputDir->SetPath(folder() + "/missing");
    wxTEST_DIALOG(result = frame->checklocation(), ExpectMessageBox("Directory doesn't exist!", "Error", kErrorBox));
    EXPECT_FALSE(result);
    EXPECT_EQ(g_filelocation, "/as/loaded");

    // Existence alone counts: a plain file passes too.
    const std::string plain = folder() + "/plain.txt";
    std::ofstream(plain) << "x";
    for (const std::string& path : {folder(), plain}) {
        frame->dpOutputDir->SetPath(path);
        EXPECT_TRUE(frame->checklocation()) << path;
        EXPECT_EQ(g_filelocation, path);
    }
}

TEST_F(OutputOptionTest, OkStopsAtTheFirstFailingCheck) {
    const std::string settings = testsupport::installRoot() + "app/JSON/lastsetting.json";
    frame->dpOutputDir->SetPath(folder() + "/missing");
    frame->mtxtFormat->SetValue("");
    frame->mtxtsqno->SetValue("12");
    wxTEST_DIALOG(frame->On_OutputOK_Click(button), ExpectMessageBox("Directory doesn't exist!", "Error", kErrorBox));

    frame->dpOutputDir->SetPath(folder());
    wxTEST_DIALOG(frame->On_OutputOK_Click(button), ExpectMessageBox("Empty Filename Format", "Error", kErrorBox));

    choose(0);
    wxTEST_DIALOG(frame->On_OutputOK_Click(button), ExpectMessageBox("Sequence Number", "Error", kErrorBox));
    EXPECT_FALSE(std::ifstream(settings).good());
}

TEST_F(OutputOptionTest, OkSavesTheSettingsOrSaysItCouldNot) {
    const std::string settings = testsupport::installRoot() + "app/JSON/lastsetting.json";
    frame->dpOutputDir->SetPath(folder());
    for (int position : {0, 11, 3}) choose(position);
    frame->mtxtsqno->SetValue("0099");
    frame->mtxtPrefix->SetValue("Batch");
    wxTEST_DIALOG(frame->On_OutputOK_Click(button), ExpectMessageBox("Profile Saved", "Information", wxOK));

    std::ifstream in(settings, std::ios::binary);
    const nlohmann::json saved = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(saved["FileFormat"], "<FP>_<SN>");
    EXPECT_EQ(saved["SeqNumber"], "0099");
    EXPECT_EQ(saved["FilenamePrefix"], "Batch");
    EXPECT_EQ(saved["OutputLocation"], folder());
    EXPECT_EQ(g_filenameprefix, "Batch");
    EXPECT_EQ(g_sessimagecount, 99);
    EXPECT_EQ(i_seqlength, 4);

    // The settings folder is gone: no success is reported.
    const std::string jsonFolder = testsupport::installRoot() + "app/JSON";
    ASSERT_EQ(std::rename(jsonFolder.c_str(), (jsonFolder + "-moved").c_str()), 0);
    wxTEST_DIALOG(frame->On_OutputOK_Click(button),
                  ExpectMessageBox("The settings could not be saved", "Error", kErrorBox));
    ASSERT_EQ(std::rename((jsonFolder + "-moved").c_str(), jsonFolder.c_str()), 0);
}
