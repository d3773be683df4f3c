// The About window with the scanner's picture, and Enter in the two
// scanner-address fields.
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/SamplePages.h"
#include "support/SamplePictures.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "scanner/PageDecode.h"
#include "ui/AboutAndAddress.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/uiaction.h>

#include <algorithm>

namespace {

using testsupport::samePixels;
using testsupport::samePicture;

// Replies are set and requests are looked up by this path alone; the query the frame appends
// ("?Scanner" in the first test) is not part of it.
const char* const kPicturePath = "/api/config/Image";

// Decodes the served bytes independently of the frame, using whichever registered handler
// recognises them. Undecodable bytes give an invalid image, which samePixels never matches.
wxImage decoded(const std::string& bytes) {
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return wxImage(stream, wxBITMAP_TYPE_ANY);
}

class AboutTest : public GuiTest {
protected:
    // The base setup runs first. The simulator gets its usual scanner replies before the frame
    // exists, so every request from the new frame finds an answer.
    void SetUp() override {
        GuiTest::SetUp();
        testsupport::answerLikeAScanner(scanner);
        frame = TestFrame::create();
    }

    // This replaces any earlier reply for the picture path; the content type defaults to JPEG
    // unless a test passes another.
    void servePicture(const std::string& bytes, const std::string& type = "image/jpeg") {
        scanner.setReply("GET", kPicturePath, {200, type, bytes});
    }

    // The button event is sent straight to the button's handler, which runs synchronously. By the
    // time this returns, the About window has been made or updated, or its error box shown,
    // regardless of the mouse or the window's position.
    void clickAbout() {
        wxCommandEvent event(wxEVT_BUTTON, frame->bpMyAbout->GetId());
        event.SetEventObject(frame->bpMyAbout);
        frame->bpMyAbout->GetEventHandler()->ProcessEvent(event);
    }

    // wxTEST_DIALOG fails the test unless the click shows exactly this message box: this text,
    // title "Error", an OK button and the error icon. Any other dialog also fails it.
    void expectAboutFails(const wxString& text) {
        wxTEST_DIALOG(clickAbout(), ExpectMessageBox(text, "Error", wxOK | wxICON_ERROR));
    }

    ScannerSimulator scanner;
    // The window system owns this frame, not the fixture.
    TestFrame* frame = nullptr;
};

}  // namespace

TEST_F(AboutTest, ShowsTheScannersPictureWithoutASession) {
    // The address comes from an earlier request; no session is open.
    frame->CIpAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxCommandEvent connect(wxEVT_BUTTON);
    // The connect click fills the address later requests go to; the assertion after it confirms no
    // session came of it.
    frame->On_Connect_Click(connect);
    ASSERT_FALSE(b_connected);

    // The scanner sends its picture from elsewhere; the request follows.
    const std::string jpeg = samplepages::jpeg(480, 600, 200, 3);
    scanner.setRedirect("GET", kPicturePath, "/pictures/scanner.jpg");
    scanner.setReply("GET", "/pictures/scanner.jpg", {200, "image/jpeg", jpeg});
    frame->NBMain->SetSelection(1);
    // Requests made so far are dropped, so the count below covers only what the About click asks
    // for.
    scanner.clearRequests();
    clickAbout();

    const auto asked = scanner.requests("GET", kPicturePath);
    // Exactly one request goes to the picture path; following the redirect goes to the other path,
    // so it is not counted here.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "/api/config/Image?Scanner");

    ASSERT_TRUE(aframe);
    EXPECT_TRUE(aframe->IsShown());
    EXPECT_EQ(aframe->GetTitle(), "Tessaly");
    EXPECT_EQ(g_aboutwinid, aframe->GetId());
    EXPECT_TRUE(aframe->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(aframe->GetParent(), nullptr);
    EXPECT_TRUE(samePixels(aframe->bmpAboutPicture->GetBitmap().ConvertToImage(), decoded(jpeg)));
    // A picture narrower than the product name: the window takes the name's
    // width instead of the picture's.
    EXPECT_GT(aframe->GetMinSize().GetWidth(), 480);
    // The window is exactly as wide as its minimum, which the name set here because the 480-pixel
    // picture is narrower.
    EXPECT_EQ(aframe->GetSize().GetWidth(), aframe->GetMinSize().GetWidth());
    // Pending events run before the position is read, because placement on the display settles
    // through the event loop.
    pumpEvents(100);
    EXPECT_EQ(aframe->GetPosition(), wxPoint(300, 300));

    // No menu button stays highlighted; the notebook keeps its page.
    EXPECT_EQ(frame->NBMain->GetSelection(), 1);
    // The menu-picture checks run only when the frame's pictures loaded; the three buttons must
    // show their unpressed PNGs.
    if (frame->bmpScan.IsOk()) {
        EXPECT_TRUE(samePicture(frame->bpMyScan->GetBitmapLabel(), si_scan));
        EXPECT_TRUE(samePicture(frame->bpMyConnection->GetBitmapLabel(), si_connection));
        EXPECT_TRUE(samePicture(frame->bpMyAbout->GetBitmapLabel(), si_about));
    }
}

TEST_F(AboutTest, AnOpenWindowIsUpdatedInPlaceAndAClosedOneIsMadeAgain) {
    s_ipaddress = scanner.address();
    servePicture(samplepages::jpeg(480, 600, 200, 1));
    clickAbout();
    ASSERT_TRUE(aframe);
    AboutFrame* first = aframe;
    first->Move(420, 350);
    pumpEvents(100);

    const std::string tiff = samplepages::tiff(640, 760, 300, 2);
    servePicture(tiff, "image/tiff");
    clickAbout();
    // The weak reference is cast to a plain pointer to compare identity. The same object means the
    // open window was reused, not replaced.
    ASSERT_EQ(static_cast<AboutFrame*>(aframe), first);
    // The 640 by 760 picture is the wider, so the window takes the picture's size exactly.
    EXPECT_EQ(first->GetSize(), wxSize(640, 760));
    EXPECT_TRUE(samePixels(first->bmpAboutPicture->GetBitmap().ConvertToImage(), decoded(tiff)));
    pumpEvents(100);
    // The place the window was moved to survives the update.
    EXPECT_EQ(first->GetPosition(), wxPoint(420, 350));

    // Closing destroys it; the next click makes a new one at the start place.
    first->Close();
    // Close only schedules destruction. The weak reference clears when the window is really
    // deleted, so the test waits up to kWindowGoneMs for that.
    ASSERT_TRUE(pumpUntil([] { return !aframe; }, kWindowGoneMs));
    clickAbout();
    ASSERT_TRUE(aframe);
    EXPECT_TRUE(aframe->IsShown());
    EXPECT_EQ(g_aboutwinid, aframe->GetId());
    pumpEvents(100);
    EXPECT_EQ(aframe->GetPosition(), wxPoint(300, 300));
}

// Whatever the picture's width, the product name and version are shown
// whole, and the picture too when it is the wider.
TEST_F(AboutTest, TheWholeProductNameAndVersionShowBesideAnyPicture) {
    s_ipaddress = scanner.address();
    // 320 is narrower than the product name's line and 900 wider (the first test shows a 480-pixel
    // picture is already narrower), so both ways of taking the window's width are covered.
    for (const int width : {320, 900}) {
        SCOPED_TRACE(width);
        servePicture(samplepages::jpeg(width, 240, 200, 1));
        clickAbout();
        ASSERT_TRUE(aframe);
        pumpEvents(150);
        // The client area is taken in screen coordinates, so it can be compared with the labels'
        // screen rectangles.
        const wxRect window(aframe->ClientToScreen(wxPoint(0, 0)), aframe->GetClientSize());
        for (wxStaticText* text : {aframe->lblProductName, aframe->lblVersion}) {
            SCOPED_TRACE(text->GetLabel().utf8_str());
            EXPECT_TRUE(window.Contains(text->GetScreenRect()));
            // The cached best size is dropped, so the comparison uses the width the current label
            // really needs.
            text->InvalidateBestSize();
            EXPECT_GE(text->GetSize().GetWidth(), text->GetBestSize().GetWidth());
        }
        EXPECT_GE(aframe->GetSize().GetWidth(), width);
    }
    EXPECT_EQ(aframe->lblProductName->GetLabel(), "Morvane Tessaly Driverless Scanning Software");
    EXPECT_EQ(aframe->lblVersion->GetLabel(), "1.3.0.1 Tovik ARM");
}

TEST_F(AboutTest, FailuresShowOneBoxAndMakeNoWindow) {
    const std::string jpeg = samplepages::jpeg(64, 64, 100, 1);
    // The frame header declares 20000 x 20000 pixels; the scan holds 64 x 64.
    std::string hugeJpeg = jpeg;
    // In a JPEG SOF0 segment, the marker FF C0 is followed by two length bytes and one precision
    // byte, so offset 5 is the 16-bit height, then the 16-bit width. Hex 4E20 is 20000 for each,
    // while the scan data stays 64 by 64.
    hugeJpeg.replace(hugeJpeg.find("\xff\xc0") + 5, 4, "\x4e\x20\x4e\x20");
    const std::string here = scanner.address();
    // This is a local port with nothing listening, so the request fails to connect.
    const std::string nobody = "127.0.0.1:" + std::to_string(ScannerSimulator::closedPort());
    // An empty address means no address was ever used. The expected text for an unlisted status is
    // an empty message in the same error box.
    const struct {
        const char* what;
        std::string address;
        ScannerSimulator::Reply reply;
        wxString text;
    } cases[] = {
        {"no address ever used", "", {}, "Please connect to the scanner"},
        {"nothing listening", nobody, {}, "Please connect to the scanner"},
        {"connection dropped", here, {200, "image/jpeg", jpeg, 0, true}, "Please connect to the scanner"},
        {"forbidden", here, {403, "application/json", "{}"}, "Forbidden (403)"},
        {"picture gone", here, {404, "", ""}, "Image(s) Deleted"},
        {"status outside the list", here, {500, "", ""}, ""},
        {"not a picture", here, {200, "image/jpeg", "<html>no picture</html>"}, "Failed to load the image"},
        {"empty body", here, {200, "image/jpeg", ""}, "Failed to load the image"},
        {"cut-off picture", here, {200, "image/jpeg", jpeg.substr(0, 20)}, "Failed to load the image"},
        {"picture too large for any screen", here, {200, "image/jpeg", hugeJpeg}, "Failed to load the image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own request address and reply, so no case depends on the one before
        // it.
        s_ipaddress = c.address;
        scanner.setReply("GET", kPicturePath, c.reply);
        testsupport::LogCapture log;
        expectAboutFails(c.text);
        // No About window may come into being from a failed click.
        EXPECT_FALSE(aframe);
        // A picture the decoders refuse leaves nothing behind in the log.
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST_F(AboutTest, AFailureLeavesAnOpenWindowAsItWas) {
    s_ipaddress = scanner.address();
    const std::string jpeg = samplepages::jpeg(480, 600, 200, 1);
    servePicture(jpeg);
    clickAbout();
    ASSERT_TRUE(aframe);
    const wxSize size = aframe->GetSize();

    // Bytes that begin like a GIF signature but cannot be decoded.
    servePicture("GIF89a but not really");
    expectAboutFails("Failed to load the image");
    ASSERT_TRUE(aframe);
    // Size and picture both match the first successful click, so the failure changed nothing in
    // the open window.
    EXPECT_EQ(aframe->GetSize(), size);
    EXPECT_TRUE(samePixels(aframe->bmpAboutPicture->GetBitmap().ConvertToImage(), decoded(jpeg)));
}

// The scanner's picture in every format the toolkit's image handlers read
// shows, whatever content type it comes with; the same picture with a
// header that declares 9000 x 9000 pixels gets the box and leaves the
// window as it was, no decoder having been asked for it.
TEST_F(AboutTest, APictureInEveryFormatShowsAndOneDeclaringTooMuchIsRefused) {
    s_ipaddress = scanner.address();
    const wxImage expected = samplepictures::smallPicture();
    for (const samplepictures::Sample& sample : samplepictures::everyFormat()) {
        SCOPED_TRACE(sample.name);
        // A generic content type makes the format come from the bytes themselves, not from the
        // declared type.
        servePicture(sample.small, "application/octet-stream");
        clickAbout();
        ASSERT_TRUE(aframe);
        const wxImage shown = aframe->bmpAboutPicture->GetBitmap().ConvertToImage();
        EXPECT_EQ(shown.GetSize(), wxSize(160, 120));
        // Only samples marked exact are compared pixel by pixel; the rest are checked by size
        // alone.
        if (sample.exact) {
            EXPECT_TRUE(samePixels(shown, expected));
        }

        // A 16 by 16 marker bitmap replaces the picture, so any change from the refused click
        // would show.
        aframe->bmpAboutPicture->SetBitmap(wxBitmap(16, 16));
        servePicture(sample.tooLarge, "image/jpeg");
        // The counter starts here, so a total of zero shows the oversize picture was refused
        // before any decoder ran.
        samplepictures::DecoderCalls calls;
        expectAboutFails("Failed to load the image");
        EXPECT_EQ(calls.total(), 0);
        ASSERT_TRUE(aframe);
        EXPECT_EQ(aframe->bmpAboutPicture->GetBitmap().GetSize(), wxSize(16, 16));
    }
}

TEST(DecodePicture, AcceptsPicturesAndRefusesEverythingElse) {
    // decode with wxBITMAP_TYPE_ANY tries only registered handlers, and this plain test makes no
    // frame that might register them.
    wxInitAllImageHandlers();
    const std::string jpeg = samplepages::jpeg(32, 16, 100, 1);
    wxImage image;
    ASSERT_TRUE(pageimage::decode(jpeg.data(), jpeg.size(), wxBITMAP_TYPE_ANY, image));
    EXPECT_EQ(image.GetSize(), wxSize(32, 16));

    // The refused inputs are empty bytes, plain text, the first third of a JPEG, a bare PNG
    // signature and a bare little-endian TIFF header, none of which holds a whole picture.
    const std::string refused[] = {"", "not a picture", jpeg.substr(0, jpeg.size() / 3),
                                   std::string("\x89PNG\r\n\x1a\n", 8), std::string("II*\0\x08\0\0\0", 8)};
    for (const std::string& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(pageimage::decode(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY, image));
        // A refusal leaves the output image invalid, not partly filled.
        EXPECT_FALSE(image.IsOk());
    }
    // A null pointer with size zero is refused like empty input.
    EXPECT_FALSE(pageimage::decode(nullptr, 0, wxBITMAP_TYPE_ANY, image));
}

class AddressFieldTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = TestFrame::create();
    }

    // Builds the Enter event as the control itself would, carrying the field's current text, and
    // delivers it synchronously.
    static void pressEnter(wxTextCtrl* field) {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        enter.SetString(field->GetValue());
        field->GetEventHandler()->ProcessEvent(enter);
    }

    TestFrame* frame = nullptr;
};

TEST_F(AddressFieldTest, EnterCopiesTheFieldIntoTheOtherOneUnchanged) {
    // A known request address, so the test can show that Enter leaves it alone.
    s_ipaddress = "10.0.0.9";
    int textEvents = 0;
    auto countText = [&textEvents](wxCommandEvent&) { ++textEvents; };
    // Counting text events in both fields catches any change that the program makes with SetValue
    // instead of ChangeValue.
    frame->SIPAdd->Bind(wxEVT_TEXT, countText);
    frame->CIpAdd->Bind(wxEVT_TEXT, countText);

    const struct {
        wxTextCtrl* from;
        wxTextCtrl* to;
        wxString text;
    } cases[] = {
        {frame->SIPAdd, frame->CIpAdd, "192.168.1.20"},
        {frame->CIpAdd, frame->SIPAdd, " scanner-3.local:8080 "},
        {frame->SIPAdd, frame->CIpAdd, wxString::FromUTF8("掃描器")},
        {frame->CIpAdd, frame->SIPAdd, ""},
        {frame->SIPAdd, frame->CIpAdd, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.utf8_str());
        // ChangeValue raises no text event, so preparing the fields adds nothing to the count.
        c.from->ChangeValue(c.text);
        // The target starts with other text, so an actual copy is visible. The cases cover spaces,
        // non-ASCII text and empty text, in both directions.
        c.to->ChangeValue("old text");
        pressEnter(c.from);
        EXPECT_EQ(c.to->GetValue(), c.text);
        EXPECT_EQ(c.from->GetValue(), c.text);
    }
    // Only the fields change: the program's own change raises no text
    // event, and the request address stays as it was.
    EXPECT_EQ(textEvents, 0);
    EXPECT_EQ(s_ipaddress, "10.0.0.9");
}

// Tab and Shift+Tab typed in either address field leave the focus and the
// text where they are.
TEST_F(AddressFieldTest, TabStaysInTheField) {
    const struct {
        int page;
        wxTextCtrl* field;
    } cases[] = {{0, frame->SIPAdd}, {1, frame->CIpAdd}};
    wxUIActionSimulator keyboard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The page is selected first, so the field is on screen and can take focus.
        frame->NBMain->SetSelection(c.page);
        pumpEvents(150);
        c.field->SetFocus();
        pumpEvents(100);
        // Without this focus, the simulated keys would go to another control.
        ASSERT_TRUE(wxWindow::FindFocus() == c.field);
        keyboard.Text("10.0.0.9");
        for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT, wxMOD_NONE}) {
            keyboard.Char(WXK_TAB, modifiers);
            // wxYield delivers the simulated key presses before the focus is checked.
            wxYield();
            pumpEvents(100);
            EXPECT_TRUE(wxWindow::FindFocus() == c.field) << "modifiers " << modifiers;
        }
        keyboard.Text("1");
        wxYield();
        pumpEvents(100);
        EXPECT_EQ(c.field->GetValue(), "10.0.0.91");
    }
}
