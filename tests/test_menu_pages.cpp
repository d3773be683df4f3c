// The left menu: each button selects its notebook page, and the button of
// the page on show wears its highlighted picture, whichever way the page
// was chosen.
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/TestFrame.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using testsupport::samePicture;

// Counts the Profile page's rule runs instead of running them.
class CountingFrame : public TestFrame {
public:
    using TestFrame::TestFrame;
    void HideShowControl() override { ++ruleRuns; }
    int ruleRuns = 0;
};

class MenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new CountingFrame(nullptr);
        frame->Show();
        // Until the language switch loads the menu pictures, load them here
        // from the current language's paths, as the switch does.
        if (!frame->bmpScan.IsOk()) {
            CopyLanguage(g_language);
            const std::array<std::pair<wxBitmap*, const wxString*>, 12> pictures = {{
                {&frame->bmpScan, &si_scan},
                {&frame->bmpScanPress, &si_scan_press},
                {&frame->bmpConnection, &si_connection},
                {&frame->bmpConnectionPress, &si_connection_press},
                {&frame->bmpProfile, &si_sprofile},
                {&frame->bmpProfilePress, &si_sprofile_press},
                {&frame->bmpOutput, &si_output_option},
                {&frame->bmpOutputPress, &si_output_option_press},
                {&frame->bmpLog, &si_log},
                {&frame->bmpLogPress, &si_log_press},
                {&frame->bmpAbout, &si_about},
                {&frame->bmpAboutPress, &si_about_press},
            }};
            for (const auto& [bitmap, path] : pictures) {
                ASSERT_TRUE(bitmap->LoadFile(*path, wxBITMAP_TYPE_PNG)) << path->utf8_str();
            }
        }
        buttons = {frame->bpMyScan, frame->bpMyConnection, frame->bpMyProfile,
                   frame->bpMyOutput, frame->bpMyLog, frame->bpMyAbout};
    }

    void click(wxBitmapButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    // Checks that the button at `highlighted` (an index into `buttons`, or
    // -1 for none) wears its highlighted picture and every other button its
    // normal one.
    void expectHighlight(int highlighted) const {
        const std::array<const wxString*, 6> normal = {&si_scan, &si_connection, &si_sprofile,
                                                       &si_output_option, &si_log, &si_about};
        const std::array<const wxString*, 6> press = {&si_scan_press, &si_connection_press, &si_sprofile_press,
                                                      &si_output_option_press, &si_log_press, &si_about_press};
        for (int i = 0; i < 6; ++i) {
            const wxString& wanted = i == highlighted ? *press[i] : *normal[i];
            EXPECT_TRUE(samePicture(buttons[i]->GetBitmapLabel(), wanted))
                << "menu button " << i << " should wear " << wanted.utf8_str();
        }
    }

    CountingFrame* frame = nullptr;
    std::array<wxBitmapButton*, 6> buttons{};
};

}  // namespace

TEST_F(MenuTest, EachMenuButtonSelectsItsPageAndHighlightsOnlyItself) {
    // In an order where every click changes the page; the Log button's
    // handler is OnMyLangClick.
    const struct {
        int button;
        int page;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}, {4, 4}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu button " << c.button);
        click(buttons[c.button]);
        EXPECT_EQ(frame->NBMain->GetSelection(), c.page);
        expectHighlight(c.button);
    }
}

TEST_F(MenuTest, ClickingTheButtonOfThePageOnShowClearsEveryHighlight) {
    for (int page : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        click(buttons[page]);
        expectHighlight(page);

        click(buttons[page]);
        EXPECT_EQ(frame->NBMain->GetSelection(), page);
        expectHighlight(-1);
    }

    // The next real page change highlights again.
    click(frame->bpMyConnection);
    expectHighlight(1);
}

TEST_F(MenuTest, PageChangesOnTheNotebookItselfUpdateTheMenu) {
    // SetSelection sends the same page-changed event as a click on a tab.
    for (int page : {3, 1, 4, 2, 0}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        frame->NBMain->SetSelection(page);
        expectHighlight(page);
    }

    // A page index the menu has no button for only clears the highlight.
    wxBookCtrlEvent outside(wxEVT_NOTEBOOK_PAGE_CHANGED, frame->NBMain->GetId(), 7, 0);
    outside.SetEventObject(frame->NBMain);
    frame->NBMain->GetEventHandler()->ProcessEvent(outside);
    expectHighlight(-1);
    EXPECT_EQ(frame->ruleRuns, 1);
}

TEST_F(MenuTest, EveryVisitToTheProfilePageReappliesItsRules) {
    click(frame->bpMyProfile);
    EXPECT_EQ(frame->ruleRuns, 1);

    // Other pages leave the rules alone.
    click(frame->bpMyConnection);
    click(frame->bpMyOutput);
    click(frame->bpMyLog);
    click(frame->bpMyScan);
    EXPECT_EQ(frame->ruleRuns, 1);

    frame->NBMain->SetSelection(2);
    EXPECT_EQ(frame->ruleRuns, 2);

    // Already there: no page change, so no second run.
    click(frame->bpMyProfile);
    EXPECT_EQ(frame->ruleRuns, 2);
}

namespace {

void collectLabels(wxWindow* window, std::vector<wxStaticText*>& labels) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            if (label->IsShown()) labels.push_back(label);
        }
        collectLabels(child, labels);
    }
}

}  // namespace

// Labels relabelled while their page was hidden are measured again when the
// page is shown, so no text is cut off.
TEST_F(MenuTest, EveryLabelOfAShownPageHasRoomForItsText) {
    for (int language : {0, 1, 2}) {
        frame->ChLang->SetSelection(language);
        wxCommandEvent choice(wxEVT_CHOICE);
        frame->On_ChLang_Change(choice);
        for (std::size_t page = 0; page < frame->NBMain->GetPageCount(); ++page) {
            frame->NBMain->SetSelection(page);
            pumpEvents(100);
            std::vector<wxStaticText*> labels;
            collectLabels(frame->NBMain->GetPage(page), labels);
            for (wxStaticText* label : labels) {
                // The room the text takes as shown, on one line or wrapped.
                label->InvalidateBestSize();
                const wxSize needed = label->GetBestSize();
                EXPECT_GE(label->GetSize().x, needed.x)
                    << "language " << language << ", page " << page << ": " << label->GetLabel().utf8_str();
                EXPECT_GE(label->GetSize().y, needed.y)
                    << "language " << language << ", page " << page << ": " << label->GetLabel().utf8_str();
            }
        }
    }
}
