// The page viewer, the new-file-name dialog and the About window as their
// callers use them.
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/RealDialog.h"

#include "ui/forms/AboutFrame.h"
#include "ui/forms/DiagFileName.h"
#include "ui/forms/ImgFrame.h"

#include <wx/gbsizer.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

class SmallFormsTest : public GuiTest {};

TEST_F(SmallFormsTest, ClosingTheViewerDestroysIt) {
    wxWeakRef<ImgFrame> viewer(new ImgFrame(nullptr, wxID_ANY, "ImageViewer", wxDefaultPosition, wxSize(900, 1200),
                                            wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX));
    viewer->Show();
    ASSERT_NE(viewer->bmpImgViewer, nullptr);
    // The picture sits in the top left corner, 5 from each edge.
    viewer->Layout();
    EXPECT_EQ(viewer->bmpImgViewer->GetPosition(), wxPoint(5, 5));
    EXPECT_TRUE(viewer->Close());
    EXPECT_TRUE(GuiTest::pumpUntil([&] { return !viewer; }, GuiTest::kWindowGoneMs));
}

// The caller takes the field's text when the dialog ends with wxID_OK; the
// dialog is answered by pressing its own OK button.
TEST_F(SmallFormsTest, OkOnAnEmptyFieldGivesAnEmptyName) {
    auto* dialog = new DiagFileName(nullptr, wxID_ANY, "New Filename", wxDefaultPosition, wxSize(435, 149),
                                    wxDEFAULT_DIALOG_STYLE);
    EXPECT_EQ(utf8(dialog->lblNewFilename->GetLabel()), "New Filename");
    EXPECT_EQ(dialog->sdbFilenameOK->GetId(), wxID_OK);
    // Label, field and OK side by side in one row; the field at least 200 wide.
    auto* grid = dynamic_cast<wxGridBagSizer*>(dialog->GetSizer());
    ASSERT_NE(grid, nullptr);
    const std::pair<wxWindow*, wxGBPosition> cells[] = {{dialog->lblNewFilename, wxGBPosition(2, 1)},
                                                        {dialog->mtxtNewFilename, wxGBPosition(2, 2)},
                                                        {dialog->sdbFilenameOK, wxGBPosition(2, 3)}};
    for (const auto& [window, cell] : cells) {
        wxGBSizerItem* item = window == dialog->sdbFilenameOK ? grid->FindItem(dialog->sdbFilename)
                                                               : grid->FindItem(window);
        ASSERT_NE(item, nullptr) << utf8(window->GetName());
        EXPECT_EQ(item->GetPos(), cell) << utf8(window->GetName());
        EXPECT_EQ(item->GetBorder(), 5) << utf8(window->GetName());
    }
    EXPECT_EQ(dialog->mtxtNewFilename->GetMinSize().x, 200);
    EXPECT_GE(dialog->mtxtNewFilename->GetSize().x, 200);

    int result = wxID_NONE;
    wxTEST_DIALOG(result = dialog->ShowModal(), ExpectDialog<DiagFileName>([](DiagFileName* shown) {
                      shown->Show();
                      wxCommandEvent click(wxEVT_BUTTON, shown->sdbFilenameOK->GetId());
                      click.SetEventObject(shown->sdbFilenameOK);
                      shown->sdbFilenameOK->GetEventHandler()->ProcessEvent(click);
                      // Pressing OK accepts the dialog, which hides it.
                      EXPECT_FALSE(shown->IsShown());
                      return shown->IsShown() ? wxID_CANCEL : wxID_OK;
                  }));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(utf8(dialog->mtxtNewFilename->GetValue()), "");
    dialog->Destroy();
}

// On screen, in its own modal loop: a name typed and OK gives it, while
// Escape and the close box give no OK, whatever the field holds. With OK its
// only button the toolkit would take both for OK.
TEST_F(SmallFormsTest, OnlyOkEndsTheDialogWithOkEscapeAndTheCloseBoxDoNot) {
    struct Case {
        const char* what;
        const char* typed;
        std::function<void(DiagFileName*)> end;
        int result;
    };
    const Case cases[] = {
        {"OK", "Mine", [](DiagFileName* d) { testsupport::clickOn(d->sdbFilenameOK); }, wxID_OK},
        {"OK on an empty field", "", [](DiagFileName* d) { testsupport::clickOn(d->sdbFilenameOK); }, wxID_OK},
        {"Escape", "Mine", [](DiagFileName*) { testsupport::pressKey(WXK_ESCAPE); }, wxID_CANCEL},
        {"Escape on an empty field", "", [](DiagFileName*) { testsupport::pressKey(WXK_ESCAPE); }, wxID_CANCEL},
        {"close box", "Mine", [](DiagFileName* d) { testsupport::clickCloseBox(d); }, wxID_CANCEL},
    };
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    parent->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new DiagFileName(parent, wxID_ANY, "New Filename", wxDefaultPosition, wxSize(435, 149),
                                        wxDEFAULT_DIALOG_STYLE);
        int result = wxID_NONE;
        wxString typed;
        wxTEST_DIALOG(result = dialog->ShowModal(), ExpectRealDialog<DiagFileName>([&](DiagFileName* shown) {
                          if (*c.typed != '\0') {
                              testsupport::typeText(c.typed);
                              GuiTest::pumpUntil([&] { return shown->mtxtNewFilename->GetValue() == c.typed; },
                                                 5000);
                          }
                          typed = shown->mtxtNewFilename->GetValue();
                          c.end(shown);
                      }));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(utf8(typed), c.typed);
        EXPECT_FALSE(dialog->IsShown());
        dialog->Destroy();
    }
}

TEST_F(SmallFormsTest, AboutWindowKeepsRoomForTheScannerPicture) {
    auto* about = new AboutFrame(nullptr, wxID_ANY, "Tessaly", wxDefaultPosition, wxSize(400, 800),
                                 wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);
    about->Show();
    EXPECT_EQ(about->GetMinSize().y, 730);
    EXPECT_EQ(about->pnlAboutPicture->GetMinSize().y, 500);
    EXPECT_EQ(about->m_splitter3->GetWindow1(), about->pnlAboutPicture);
    EXPECT_EQ(about->m_splitter3->GetWindow2(), about->pnlAboutText);
    EXPECT_EQ(about->m_splitter3->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(utf8(about->lblProductName->GetLabel()), "Morvane Tessaly Driverless Scanning Software");
    EXPECT_EQ(utf8(about->lblVersion->GetLabel()), "1.3.0.1 Tovik ARM");
    EXPECT_EQ(about->lblVersion->GetFont().GetPointSize(), 16);
    EXPECT_FALSE(about->bmpAboutPicture->GetBitmap().IsOk());
    EXPECT_TRUE(about->bpLogo->GetBitmap().IsOk());  // the logo from the install folder

    // The first idle places the sash where position 0 puts it, whatever it
    // was before; a later move by the operator stays.
    about->m_splitter3->SetSashPosition(560);
    GuiTest::pumpEvents(200);
    const int placed = about->m_splitter3->GetSashPosition();
    EXPECT_NE(placed, 560);
    about->m_splitter3->SetSashPosition(560);
    GuiTest::pumpEvents(200);
    EXPECT_EQ(about->m_splitter3->GetSashPosition(), 560);
    about->m_splitter3->SetSashPosition(0);
    EXPECT_EQ(about->m_splitter3->GetSashPosition(), placed);

    // The two panes fill the window; logo, name and version stand centred
    // in the lower one.
    EXPECT_EQ(about->m_splitter3->GetSize(), about->GetClientSize());
    const int middle = about->pnlAboutText->GetClientSize().x / 2;
    for (wxWindow* w : {static_cast<wxWindow*>(about->bpLogo), static_cast<wxWindow*>(about->lblProductName),
                        static_cast<wxWindow*>(about->lblVersion)}) {
        EXPECT_NEAR(w->GetPosition().x + w->GetSize().x / 2, middle, 1) << utf8(w->GetName());
    }
}

}  // namespace
