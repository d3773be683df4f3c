// Every control of the main window can be seen and used, in each language,
// on each page: each shown window lies wholly inside its page (and inside
// every panel on the way), each label has room for its text, and each
// picture button for its picture. The Profile page is checked as the
// start-up leaves it and with every optional pair shown. The settings grid
// shows every name and value whole.
#include "scanner/ScannerGlobals.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/dcclient.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

// What a failure names: the kind of window and its text.
std::string describe(wxWindow* window) {
    std::string what = utf8(window->GetClassInfo()->GetClassName());
    if (auto* label = dynamic_cast<wxStaticText*>(window)) what += " \"" + utf8(label->GetLabel()) + "\"";
    else if (!window->GetLabel().empty()) what += " \"" + utf8(window->GetLabel()) + "\"";
    else if (!window->GetName().empty()) what += " " + utf8(window->GetName());
    return what;
}

std::string describe(const wxRect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

// The part of a window's parent in which its children can be seen.
wxRect visibleArea(wxWindow* window) {
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// The panels only carry controls: what has to be seen is the controls.
bool isPanel(wxWindow* window) { return dynamic_cast<wxPanel*>(window) != nullptr; }

void collectShown(wxWindow* window, std::vector<wxWindow*>& shown) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown()) continue;
        shown.push_back(child);
        collectShown(child, shown);
    }
}

// The failures of one page, each a line of text; empty when everything fits.
std::vector<std::string> layoutFaults(wxWindow* page) {
    std::vector<std::string> faults;
    std::vector<wxWindow*> shown;
    collectShown(page, shown);
    for (wxWindow* window : shown) {
        const wxRect rect = window->GetScreenRect();
        if (!isPanel(window)) {
            for (wxWindow* holder = window->GetParent(); holder != nullptr; holder = holder->GetParent()) {
                const wxRect room = visibleArea(holder);
                if (!room.Contains(rect)) {
                    faults.push_back(describe(window) + " " + describe(rect) + " reaches outside " +
                                     describe(holder) + " " + describe(room));
                    break;
                }
                if (holder == page) break;
            }
        }
        if (auto* label = dynamic_cast<wxStaticText*>(window)) {
            // The size the text needs as it is shown, measured afresh.
            label->InvalidateBestSize();
            const wxSize needed = label->GetBestSize();
            if (rect.width < needed.x || rect.height < needed.y) {
                faults.push_back(describe(window) + " is " + describe(rect) + ", its text needs " +
                                 std::to_string(needed.x) + "x" + std::to_string(needed.y));
            }
        }
        if (auto* button = dynamic_cast<wxBitmapButton*>(window)) {
            const wxSize picture = button->GetBitmap().GetSize();
            if (rect.width < picture.x || rect.height < picture.y) {
                faults.push_back(describe(window) + " is " + describe(rect) + ", its picture " +
                                 std::to_string(picture.x) + "x" + std::to_string(picture.y));
            }
        }
    }
    return faults;
}

struct LayoutCase {
    const char* name;
    int language;
    bool everyPair;  // every optional pair of the Profile page shown
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutTest : public GuiTest, public testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The language comes from the last settings, as at a real start.
        std::ofstream(testsupport::installRoot() + "app/JSON/lastsetting.json")
            << "{\"Language\":" << GetParam().language << "}";
        frame = TestFrame::create();
        pumpEvents(200);
    }

    void showEveryOptionalPair() {
        for (wxWindow* window : std::initializer_list<wxWindow*>{
                 frame->lblBSAgg, frame->slBSAgg, frame->lblFBAgg, frame->slFBAgg, frame->lblCDOAgg,
                 frame->slCDOAgg, frame->lblBalAgg, frame->slBalAgg, frame->lblBalRed, frame->slBalRed,
                 frame->lblBalBlue, frame->slBalBlue, frame->lblBalGreen, frame->slBalGreen}) {
            window->Show();
        }
    }

    TestFrame* frame = nullptr;
};

class SettingsGridTest : public LayoutTest {
protected:
    ScannerSimulator scanner;
};

}  // namespace

TEST_P(LayoutTest, EveryShownControlFitsItsPage) {
    ASSERT_EQ(frame->ChLang->GetSelection(), GetParam().language);
    for (int page = 0; page < static_cast<int>(frame->NBMain->GetPageCount()); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        frame->NBMain->SetSelection(page);
        if (GetParam().everyPair && page == 2) showEveryOptionalPair();
        pumpEvents(150);
        for (const std::string& fault : layoutFaults(frame->NBMain->GetPage(page))) ADD_FAILURE() << fault;
    }
}

// The scanner's settings as the grid shows them, with the longest value
// texts there are: every name and value has room in its cell.
TEST_P(SettingsGridTest, ShowsEveryNameAndValueWhole) {
    testsupport::answerLikeAScanner(scanner);
    nlohmann::json answer = nlohmann::json::parse(testsupport::sampleConfiguration());
    answer["Configuration"]["OutputType"] = "SinglePageColorPDFPlus2TIFs";
    answer["Configuration"]["BackgroundSmoothingMode"] = "AutomaticAdvanced";
    answer["Configuration"]["ColorDropOut"] = "OrangeAndRed";
    scanner.setReply("GET", "/api/session/configuration", {200, "application/json", answer.dump()});
    s_ipaddress = scanner.address();
    frame->mtxtSSessionId->ChangeValue("S-17");
    frame->GetConfig();
    pumpEvents(150);

    wxGrid* grid = frame->gridSetting;
    ASSERT_FALSE(grid->GetCellValue(17, 0).empty());
    wxClientDC dc(grid->GetGridWindow());
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            const wxGridCellAttrPtr attr = grid->GetOrCreateCellAttrPtr(row, col);
            const wxGridCellRendererPtr renderer = attr->GetRendererPtr(grid, row, col);
            dc.SetFont(attr->GetFont());
            // The width the text needs at the row's height.
            const int needed = renderer->GetBestWidth(*grid, *attr, dc, row, col, grid->GetRowSize(row));
            EXPECT_LE(needed, grid->GetColSize(col))
                << "row " << row << ", column " << col << ": " << utf8(grid->GetCellValue(row, col)) << " in "
                << grid->GetColSize(col) << "x" << grid->GetRowSize(row);
        }
    }
    // Every row and column in sight, none behind a scroll bar or the panel's edge.
    EXPECT_TRUE(visibleArea(frame->pnlSettingInner).Contains(grid->GetScreenRect()))
        << describe(grid->GetScreenRect()) << " in " << describe(visibleArea(frame->pnlSettingInner));
    const wxSize all = grid->GetVirtualSize();
    EXPECT_LE(all.x, grid->GetClientSize().x);
    EXPECT_LE(all.y, grid->GetClientSize().y);
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest,
                         testing::Values(LayoutCase{"English", 0, false}, LayoutCase{"EnglishEveryPair", 0, true},
                                         LayoutCase{"TraditionalChinese", 1, false},
                                         LayoutCase{"TraditionalChineseEveryPair", 1, true},
                                         LayoutCase{"SimplifiedChinese", 2, false},
                                         LayoutCase{"SimplifiedChineseEveryPair", 2, true}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Languages, SettingsGridTest,
                         testing::Values(LayoutCase{"English", 0, false}, LayoutCase{"TraditionalChinese", 1, false},
                                         LayoutCase{"SimplifiedChinese", 2, false}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
