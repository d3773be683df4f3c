// The Profile page's rules through the real frame: which pairs the modes
// show, what the single-page colour PDF output forces and refuses, the
// question before an output change drops scanned pages, and Delete One Image.
#include "scanner/ScannerGlobals.h"
#include "settings/ProfileGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The box text must match exactly, because ExpectMessageBox compares the whole message.
const char* const kRefusal = "Not Allowed to Select this settings!";
const char* const kDeleteQuestion = "If this setting changed, all scanned images will delete, Continue";
constexpr long kQuestionStyle = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

// Counts the calls of Delete All Image instead of sending them.
class DeleteCountingFrame : public TestFrame {
public:
    using TestFrame::TestFrame;
    // Counting the calls instead of deleting leaves the scanner alone. The tests read the count to
    // see whether a Yes led to Delete All Image.
    void DeleteallImage() override { ++deleteAllCalls; }
    // Tests set this back to 0 before each step they measure.
    int deleteAllCalls = 0;
};

using Handler = void (TestFrame::*)(wxCommandEvent&);

class ProfileRulesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The frame is created without a parent and shown, so the controls' show and hide state is
        // that of a page on screen.
        frame = new DeleteCountingFrame(nullptr);
        frame->Show();
    }

    void TearDown() override {
        // The status timer must not start requesting when the loop runs.
        b_connected = false;
        // The scan flag and the scanner's output type are also cleared, so each test starts
        // unscanned and with no known scanner type.
        b_scanned = false;
        g_scanneroutputformat.clear();
        GuiTest::TearDown();
    }

    // The operator picks `index` in `choice`.
    void choose(wxChoice* choice, int index, Handler handler) {
        // SetSelection alone sends no wx event, so the handler is called directly with a choice
        // event, as if the operator had picked the item.
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE);
        (frame->*handler)(event);
    }

    void setOutputFormat(int index) {
        // Sets the output format and applies its rules without the change handler, so no delete
        // question can come up.
        frame->pdOutputFormat->SetSelection(index);
        frame->OFCheck(false);
    }

    // Describes one advanced mode: its choice, the aggressiveness label and slider it shows or
    // hides, the global that holds its stored mode, and its change handler. Index 2 is the
    // advanced choice.
    struct AdvancedMode {
        const char* name;
        wxChoice* choice;
        wxWindow* label;
        wxWindow* slider;
        int* stored;
        Handler handler;
    };

    // The three modes share one set of rules, so the tests loop over them instead of repeating
    // each check.
    std::vector<AdvancedMode> advancedModes() {
        return {
            {"background smoothing", frame->pdBS, frame->lblBSAgg, frame->slBSAgg, &g_backgroundsmoothing,
             &TestFrame::On_pdBS_Change},
            {"foreground boldness", frame->pdFB, frame->lblFBAgg, frame->slFBAgg, &g_foregroundboldness,
             &TestFrame::On_pdFB_Change},
            {"colour balance", frame->pdBalMode, frame->lblBalAgg, frame->slBalAgg, &g_colorbalancemode,
             &TestFrame::On__pdBalMode_Change},
        };
    }

    // These are the six windows that only manual colour balance shows.
    std::vector<wxWindow*> balanceColours() {
        return {frame->lblBalRed, frame->slBalRed, frame->lblBalBlue,
                frame->slBalBlue, frame->lblBalGreen, frame->slBalGreen};
    }

    DeleteCountingFrame* frame = nullptr;
};

}  // namespace

TEST_F(ProfileRulesTest, WithImageOutputTheAdvancedModesShowTheirAggressiveness) {
    setOutputFormat(0);
    for (const AdvancedMode& mode : advancedModes()) {
        SCOPED_TRACE(mode.name);
        // The order 2, 0, 2, 1 shows the pair, hides it, shows it again, and hides it from a
        // different choice. A handler that only shows or only hides would fail one of these steps.
        for (int index : {2, 0, 2, 1}) {
            choose(mode.choice, index, mode.handler);
            EXPECT_EQ(mode.label->IsShown(), index == 2) << index;
            EXPECT_EQ(mode.slider->IsShown(), index == 2) << index;
            EXPECT_EQ(mode.choice->GetSelection(), index);
        }
    }
}

TEST_F(ProfileRulesTest, ColourBalanceShowsTheColoursOnlyWhenManual) {
    setOutputFormat(0);
    struct Case {
        int mode;
        bool aggressiveness;
        bool colours;
    };
    // Mode 3 (manual) shows the colours without aggressiveness, mode 2 shows aggressiveness
    // without colours, and modes 1 and 0 show neither.
    for (const Case& c : {Case{3, false, true}, Case{2, true, false}, Case{1, false, false}, Case{0, false, false}}) {
        SCOPED_TRACE(c.mode);
        choose(frame->pdBalMode, c.mode, &TestFrame::On__pdBalMode_Change);
        EXPECT_EQ(frame->slBalAgg->IsShown(), c.aggressiveness);
        EXPECT_EQ(frame->lblBalAgg->IsShown(), c.aggressiveness);
        for (wxWindow* w : balanceColours()) {
            EXPECT_EQ(w->IsShown(), c.colours) << w->GetName();
        }
    }
}

TEST_F(ProfileRulesTest, WithPdfOutputAnAdvancedChoiceIsRefusedAndGoesBack) {
    struct Case {
        int stored;
        int expected;  // the selection after the refusal
    };
    // A stored mode that is the refused one itself goes back to None, so the
    // refusal never keeps the mode it refuses.
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}};
    setOutputFormat(1);
    for (const AdvancedMode& mode : advancedModes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode.name) + ", stored " + std::to_string(c.stored));
            *mode.stored = c.stored;
            // Under PDF output, picking the advanced item must raise the refusal box every time.
            wxTEST_DIALOG(choose(mode.choice, 2, mode.handler),
                          ExpectMessageBox(kRefusal, "Error", wxOK | wxICON_ERROR));
            EXPECT_EQ(mode.choice->GetSelection(), c.expected);
            EXPECT_FALSE(mode.label->IsShown());
            EXPECT_FALSE(mode.slider->IsShown());
        }
    }

    // A refused balance mode back on a stored Manual shows the colours.
    g_colorbalancemode = 3;
    wxTEST_DIALOG(choose(frame->pdBalMode, 2, &TestFrame::On__pdBalMode_Change),
                  ExpectMessageBox(kRefusal, "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->pdBalMode->GetSelection(), 3);
    for (wxWindow* w : balanceColours()) {
        EXPECT_TRUE(w->IsShown()) << w->GetName();
    }
}

TEST_F(ProfileRulesTest, RulesAppliedByTheProgramShowNoBoxAndKeepTheValues) {
    // A profile with PDF output and advanced modes, as the start shows it.
    frame->pdOutputFormat->SetSelection(1);
    // The colour choice starts at 0 and blank page at 1, so the checks below can see both values
    // being forced.
    frame->pdColor->SetSelection(0);
    frame->pdBlankPage->SetSelection(1);
    for (const AdvancedMode& mode : advancedModes()) {
        mode.choice->SetSelection(2);
    }
    // Under PDF output the advanced selections stay at 2, but their pairs are hidden, while colour
    // and blank page are forced to 3 and 0 and disabled.
    frame->HideShowControl();  // an unexpected box would fail the test

    for (const AdvancedMode& mode : advancedModes()) {
        SCOPED_TRACE(mode.name);
        EXPECT_EQ(mode.choice->GetSelection(), 2);
        EXPECT_FALSE(mode.label->IsShown());
        EXPECT_FALSE(mode.slider->IsShown());
    }
    EXPECT_EQ(frame->pdColor->GetSelection(), 3);
    EXPECT_FALSE(frame->pdColor->IsEnabled());
    EXPECT_EQ(frame->pdBlankPage->GetSelection(), 0);
    EXPECT_FALSE(frame->pdBlankPage->IsEnabled());

    // With image output every rule applies: each pair is shown or hidden by
    // its own mode, whatever it showed before.
    frame->pdOutputFormat->SetSelection(0);
    // The show states below are set against each mode on purpose: BS 2 should show its pair, FB 1
    // should hide it, balance 3 should show colours but not aggressiveness, and CDO 6 should show
    // its pair.
    frame->pdBS->SetSelection(2);
    frame->pdFB->SetSelection(1);
    frame->pdBalMode->SetSelection(3);
    frame->pdCDO->SetSelection(6);
    for (wxWindow* w : std::vector<wxWindow*>{frame->lblBSAgg, frame->slBSAgg, frame->lblCDOAgg, frame->slCDOAgg})
        w->Show(false);
    for (wxWindow* w : std::vector<wxWindow*>{frame->lblFBAgg, frame->slFBAgg, frame->lblBalAgg, frame->slBalAgg})
        w->Show(true);
    for (wxWindow* w : balanceColours()) w->Show(false);
    frame->HideShowControl();
    // Going back to image output enables the two choices, but the colour keeps the 3 that PDF
    // forced.
    EXPECT_TRUE(frame->pdColor->IsEnabled());
    EXPECT_TRUE(frame->pdBlankPage->IsEnabled());
    EXPECT_EQ(frame->pdColor->GetSelection(), 3);
    EXPECT_TRUE(frame->lblBSAgg->IsShown());
    EXPECT_TRUE(frame->slBSAgg->IsShown());
    EXPECT_FALSE(frame->lblFBAgg->IsShown());
    EXPECT_FALSE(frame->slFBAgg->IsShown());
    EXPECT_FALSE(frame->lblBalAgg->IsShown());
    EXPECT_FALSE(frame->slBalAgg->IsShown());
    for (wxWindow* w : balanceColours()) EXPECT_TRUE(w->IsShown()) << w->GetName();
    EXPECT_TRUE(frame->lblCDOAgg->IsShown());
    EXPECT_TRUE(frame->slCDOAgg->IsShown());
    EXPECT_EQ(frame->pdBS->GetSelection(), 2);
    EXPECT_EQ(frame->pdFB->GetSelection(), 1);
    EXPECT_EQ(frame->pdBalMode->GetSelection(), 3);
}

TEST_F(ProfileRulesTest, ColourDropOutShowsItsAggressivenessForPredominantAndMultiple) {
    // All eight drop-out items are tried, and only 6 and 7 must show the pair.
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        // The pair is disabled before each choice, so an enabled pair after it proves that the
        // handler enabled it.
        frame->lblCDOAgg->Enable(false);
        frame->slCDOAgg->Enable(false);
        choose(frame->pdCDO, index, &TestFrame::On_pdCDO_Change);
        const bool used = index == 6 || index == 7;
        EXPECT_EQ(frame->lblCDOAgg->IsShown(), used);
        EXPECT_EQ(frame->slCDOAgg->IsShown(), used);
        // Shown pairs are enabled; hidden ones keep their state.
        EXPECT_EQ(frame->lblCDOAgg->IsEnabled(), used);
        EXPECT_EQ(frame->slCDOAgg->IsEnabled(), used);
    }
}

TEST_F(ProfileRulesTest, SwitchingToPdfWithoutAScanForcesItsSettingsAndBackFreesThem) {
    frame->pdColor->SetSelection(1);
    frame->pdBlankPage->SetSelection(1);
    for (const AdvancedMode& mode : advancedModes()) {
        // All three modes are set to the advanced item under image output, so that the switch has
        // something to force.
        choose(mode.choice, 2, mode.handler);
    }
    // b_scanned is false here, so the switch to PDF asks nothing and deletes nothing.
    choose(frame->pdOutputFormat, 1, &TestFrame::On_pdOutputFormat_Change);

    for (const AdvancedMode& mode : advancedModes()) {
        SCOPED_TRACE(mode.name);
        EXPECT_EQ(mode.choice->GetSelection(), 0);
        EXPECT_FALSE(mode.slider->IsShown());
    }
    for (wxWindow* w : balanceColours()) {
        EXPECT_FALSE(w->IsShown()) << w->GetName();
    }
    EXPECT_EQ(frame->pdColor->GetSelection(), 3);
    EXPECT_FALSE(frame->pdColor->IsEnabled());
    EXPECT_EQ(frame->pdBlankPage->GetSelection(), 0);
    EXPECT_FALSE(frame->pdBlankPage->IsEnabled());
    EXPECT_EQ(frame->deleteAllCalls, 0);

    // Back on images the two choices are enabled again, but keep the values PDF forced rather than
    // the earlier 1 and 1.
    choose(frame->pdOutputFormat, 0, &TestFrame::On_pdOutputFormat_Change);
    EXPECT_TRUE(frame->pdColor->IsEnabled());
    EXPECT_TRUE(frame->pdBlankPage->IsEnabled());
    EXPECT_EQ(frame->pdColor->GetSelection(), 3);
    EXPECT_EQ(frame->pdBlankPage->GetSelection(), 0);

    // Modes other than the advanced one stay as they are, and so do their
    // pairs (manual colour balance keeps its colours).
    frame->pdBS->SetSelection(1);
    frame->pdFB->SetSelection(1);
    // Mode 3 is set through its handler, so its colours are shown before the switch.
    choose(frame->pdBalMode, 3, &TestFrame::On__pdBalMode_Change);
    choose(frame->pdOutputFormat, 1, &TestFrame::On_pdOutputFormat_Change);
    EXPECT_EQ(frame->pdBS->GetSelection(), 1);
    EXPECT_EQ(frame->pdFB->GetSelection(), 1);
    EXPECT_EQ(frame->pdBalMode->GetSelection(), 3);
    for (wxWindow* w : balanceColours()) EXPECT_TRUE(w->IsShown()) << w->GetName();
}

TEST_F(ProfileRulesTest, AfterAScanAnOutputChangeAsksBeforeDroppingThePages) {
    struct Case {
        const char* name;
        int from;
        int to;
        int answer;
        int deletes;
        int selection;  // the output format afterwards
    };
    const Case cases[] = {
        {"to PDF, No", 0, 1, wxID_NO, 0, 0},
        {"to PDF, Yes", 0, 1, wxID_YES, 1, 1},
        {"to images, No", 1, 0, wxID_NO, 0, 1},
        {"to images, Yes", 1, 0, wxID_YES, 1, 0},
        // Closing the box is no Yes.
        {"to PDF, box closed", 0, 1, wxID_CANCEL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting format is set while unscanned, so setting it asks no question.
        b_scanned = false;
        choose(frame->pdOutputFormat, c.from, &TestFrame::On_pdOutputFormat_Change);
        frame->deleteAllCalls = 0;
        frame->pdBS->SetSelection(2);
        // Under PDF the colour is forced to 3, so a PDF start uses 3. An image start uses 1, which
        // shows whether a Yes forced it to 3.
        const int colourBefore = c.from == 1 ? 3 : 1;
        frame->pdColor->SetSelection(colourBefore);

        // Only now is the switch made with scanned pages, so the delete question must appear.
        b_scanned = true;
        if (c.answer == wxID_CANCEL) {
            // A closed box is simulated by returning wxID_CANCEL, after checking that the message
            // is the delete question.
            wxTEST_DIALOG(choose(frame->pdOutputFormat, c.to, &TestFrame::On_pdOutputFormat_Change),
                          ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                              EXPECT_EQ(box->GetMessage(), kDeleteQuestion);
                              return wxID_CANCEL;
                          }));
        } else {
            wxTEST_DIALOG(choose(frame->pdOutputFormat, c.to, &TestFrame::On_pdOutputFormat_Change),
                          ExpectMessageBox(kDeleteQuestion, "info", kQuestionStyle, c.answer));
        }
        // Delete All Image is called once on Yes and never on No or on a closed box.
        EXPECT_EQ(frame->deleteAllCalls, c.deletes);
        EXPECT_EQ(frame->pdOutputFormat->GetSelection(), c.selection);
        // The rules follow the format that stands, not the one chosen.
        const bool pdf = c.selection == 1;
        EXPECT_EQ(frame->pdColor->IsEnabled(), !pdf);
        EXPECT_EQ(frame->pdColor->GetSelection(), pdf ? 3 : colourBefore);
        // Under the format that stands, BS is forced to 0 for PDF; for images it keeps the 2 set
        // above.
        EXPECT_EQ(frame->pdBS->GetSelection(), pdf ? 0 : 2);
    }
}

TEST_F(ProfileRulesTest, DeleteOneImageFollowsTheScannersOutputTypeWhenItMatches) {
    struct Case {
        bool connected;
        const char* scannerType;
        int pageFormat;
        bool before;
        bool after;
    };
    // The button changes only when connected and the scanner's type matches the page format (PDF
    // with 1, Images with 0): PDF disables it and Images enables it. In every other row it keeps
    // its state from before.
    const Case cases[] = {
        {true, "PDF", 1, true, false},     {true, "Images", 0, false, true}, {true, "Images", 1, true, true},
        {true, "PDF", 0, false, false},    {false, "PDF", 1, true, true},    {false, "Images", 0, false, false},
        {true, "", 0, false, false},       {true, "", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scannerType) + (c.connected ? " connected, page " : " offline, page ") +
                     std::to_string(c.pageFormat));
        b_connected = c.connected;
        g_scanneroutputformat = c.scannerType;
        frame->bpDelete1Image->Enable(c.before);
        // The page format is applied through setOutputFormat, so no delete question can interfere.
        setOutputFormat(c.pageFormat);
        EXPECT_EQ(frame->bpDelete1Image->IsEnabled(), c.after);
    }
    // The connection flag is cleared here as well as in TearDown.
    b_connected = false;
}
