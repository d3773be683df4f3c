// Viewing one scanned page: the request, the decoders, the scaling by the
// page's resolution, and the viewer window that is reused while it exists.
#include "scanner/PageImage.h"
#include "scanner/ScannerGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/SamplePages.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "ui/forms/ImgFrame.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

namespace {

class ViewerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        testsupport::answerLikeAScanner(scanner, "S-17");
        scanner.setReply("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(3)});
        frame = TestFrame::create();
        s_ipaddress = scanner.address();
        frame->mtxtSSessionId->SetValue("S-17");
        frame->mtxtFormat->SetValue("<FP><SN>");
        b_connected = true;
    }

    void servePage(int page, const std::string& contentType, const std::string& body) {
        scanner.setReply("GET", "/api/session/image/" + std::to_string(page), {200, contentType, body});
    }

    void view(int page) {
        frame->spGet1Image->SetValue(page);
        frame->On_Get1Image_Click(click);
    }

    std::size_t pageRequests() const {
        std::size_t n = 0;
        for (const auto& request : scanner.requests())
            if (request.path.rfind("/api/session/image/", 0) == 0) ++n;
        return n;
    }

    // The live viewer windows.
    static std::vector<ImgFrame*> viewers() {
        std::vector<ImgFrame*> found;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* viewer = dynamic_cast<ImgFrame*>(window);
            if (viewer != nullptr && !viewer->IsBeingDeleted()) found.push_back(viewer);
        }
        return found;
    }

    static ImgFrame* onlyViewer() {
        const auto found = viewers();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }

    static wxSize pictureSize(ImgFrame* viewer) { return viewer->bmpImgViewer->GetBitmap().GetSize(); }

    ScannerSimulator scanner;
    TestFrame* frame = nullptr;
    wxCommandEvent click{wxEVT_BUTTON};
};

std::string pngBytes() {
    wxImage picture(16, 16);
    wxMemoryOutputStream out;
    picture.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

TEST(PageImage, SubtypeAndDecoder) {
    struct Case {
        const char* contentType;
        const char* subtype;
        bool pdf;
        wxBitmapType decoder;
    };
    const Case cases[] = {
        {"image/jpeg", "jpeg", false, wxBITMAP_TYPE_JPEG},
        {"image/tiff", "tiff", false, wxBITMAP_TYPE_TIFF},
        {"application/pdf", "pdf", true, wxBITMAP_TYPE_XPM},
        {"image/png", "png", false, wxBITMAP_TYPE_XPM},
        {"image/JPEG", "JPEG", false, wxBITMAP_TYPE_XPM},
        {"image/jpeg; charset=binary", "jpeg; charset=binary", false, wxBITMAP_TYPE_XPM},
        {"jpeg", "jpeg", false, wxBITMAP_TYPE_JPEG},
        {"a/b/tiff", "b/tiff", false, wxBITMAP_TYPE_XPM},
        {"", "", false, wxBITMAP_TYPE_XPM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        const std::string subtype = pageimage::contentSubtype(c.contentType);
        EXPECT_EQ(subtype, c.subtype);
        EXPECT_EQ(pageimage::isPdf(subtype), c.pdf);
        EXPECT_EQ(pageimage::decoderFor(subtype), c.decoder);
    }
}

TEST(PageImage, ScaleByResolution) {
    struct Case {
        int resolution;
        int unit;
        wxSize pixels;
        wxSize shown;
    };
    const Case cases[] = {
        {300, wxIMAGE_RESOLUTION_INCHES, {2480, 3508}, {826, 1169}},
        {200, wxIMAGE_RESOLUTION_INCHES, {1654, 2339}, {827, 1169}},
        {199, wxIMAGE_RESOLUTION_INCHES, {1654, 2339}, {1654, 2339}},
        {72, wxIMAGE_RESOLUTION_INCHES, {612, 792}, {612, 792}},
        {0, wxIMAGE_RESOLUTION_NONE, {640, 480}, {640, 480}},
        {-300, wxIMAGE_RESOLUTION_INCHES, {640, 480}, {640, 480}},
        // 300 dots per inch written per centimetre.
        {118, wxIMAGE_RESOLUTION_CM, {2480, 3508}, {826, 1169}},
        // A page smaller than its divisor still has a pixel to show.
        {1200, wxIMAGE_RESOLUTION_INCHES, {8, 8}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        EXPECT_EQ(pageimage::shownSize(c.pixels, pageimage::scaleDivisor(c.resolution, c.unit)), c.shown);
    }
}

TEST_F(ViewerTest, FirstViewOpensAViewerAtItsPlaceScaledByTheResolution) {
    servePage(3, "image/tiff", samplepages::tiff(2480, 3508, 300, 3));
    view(3);  // the last scanned page

    const auto fetched = scanner.requests("GET", "/api/session/image/3");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].target, "/api/session/image/3?SessionId=S-17");

    ImgFrame* viewer = onlyViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTitle(), "ImageViewer");
    EXPECT_EQ(viewer->GetParent(), nullptr);
    EXPECT_TRUE(viewer->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(viewer->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(viewer->IsShown());
    pumpEvents(100);
    EXPECT_EQ(viewer->GetSize(), wxSize(826, 1169));
    EXPECT_EQ(viewer->GetPosition(), wxPoint(450, 300));
    EXPECT_EQ(pictureSize(viewer), wxSize(826, 1169));
}

TEST_F(ViewerTest, TheViewerIsReusedWhileOpenAndMadeAnewAfterItWasClosed) {
    servePage(1, "image/jpeg", samplepages::jpeg(1656, 2336, 200, 1));
    servePage(2, "image/jpeg", samplepages::jpeg(640, 480, 72, 2));

    view(1);
    ImgFrame* first = onlyViewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictureSize(first), wxSize(828, 1168));
    first->Move(100, 120);  // where the operator put it
    pumpEvents(100);

    view(2);
    ASSERT_EQ(onlyViewer(), first);
    pumpEvents(100);
    EXPECT_EQ(first->GetSize(), wxSize(640, 480));
    EXPECT_EQ(first->GetPosition(), wxPoint(100, 120));
    EXPECT_EQ(pictureSize(first), wxSize(640, 480));

    first->Close();
    ASSERT_TRUE(pumpUntil([] { return viewers().empty(); }, 2000));
    ASSERT_TRUE(pumpUntil([] { return wxTopLevelWindows.size() == 1; }, 2000));

    view(1);
    ImgFrame* second = onlyViewer();
    ASSERT_NE(second, nullptr);
    pumpEvents(100);
    EXPECT_EQ(second->GetPosition(), wxPoint(450, 300));
    EXPECT_EQ(pictureSize(second), wxSize(828, 1168));
}

TEST_F(ViewerTest, PagesThatCannotBeShownLeaveTheViewerAsItWas) {
    servePage(1, "image/jpeg", samplepages::jpeg(320, 240, 0, 1));
    view(1);
    ImgFrame* viewer = onlyViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(pictureSize(viewer), wxSize(320, 240));

    struct Case {
        const char* what;
        std::string contentType;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"pdf", "application/pdf", samplepages::pdf("page 2"), "PDF file cannot be display"},
        {"png is not a page type", "image/png", pngBytes(), "Failed to load the image"},
        {"broken jpeg", "image/jpeg", "\xff\xd8\xff\xe0 not a picture", "Failed to load the image"},
        {"broken tiff", "image/tiff", "II*\0garbage", "Failed to load the image"},
        {"empty", "image/jpeg", "", "Failed to load the image"},
        {"no content type", "", samplepages::jpeg(64, 64, 100, 2), "Failed to load the image"},
        {"parameters", "image/jpeg; charset=binary", samplepages::jpeg(64, 64, 100, 2),
         "Failed to load the image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servePage(2, c.contentType, c.body);
        wxTEST_DIALOG(view(2), ExpectMessageBox(c.message, "Error", wxOK | wxICON_ERROR));
        ASSERT_EQ(onlyViewer(), viewer);
        EXPECT_EQ(pictureSize(viewer), wxSize(320, 240));
    }
}

TEST_F(ViewerTest, RefusedOrFailedRequestsShowTheirBoxAndNoViewer) {
    scanner.setReply("GET", "/api/session/image/2", {404, "application/json", ""});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR));
    scanner.setReply("GET", "/api/session/image/2", {500, "text/plain", "oops"});
    wxTEST_DIALOG(view(2), ExpectMessageBox("", "Error", wxOK | wxICON_ERROR));
    scanner.setReply("GET", "/api/session/image/2", {200, "image/jpeg", "", 0, true});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Server returned nothing (no headers, no data)", "Error",
                                            wxOK | wxICON_ERROR));
    EXPECT_EQ(scanner.count("GET", "/api/session/image/2"), 3u);

    // The scan status cannot be read: that request's own box, no page request.
    scanner.clearRequests();
    scanner.setReply("GET", "/api/session", {423, "application/json", ""});
    wxTEST_DIALOG(view(2), ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(viewers().empty());
}

TEST_F(ViewerTest, NoPageIsFetchedBeyondTheScannedCountOrWithoutAPattern) {
    servePage(4, "image/jpeg", samplepages::jpeg(64, 64, 100, 4));
    view(4);  // three pages scanned: nothing, silently
    EXPECT_EQ(pageRequests(), 0u);

    servePage(3, "image/jpeg", samplepages::jpeg(64, 64, 100, 3));
    frame->mtxtFormat->SetValue("");
    wxTEST_DIALOG(view(3), ExpectMessageBox("Empty Filename Format", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(viewers().empty());
}
