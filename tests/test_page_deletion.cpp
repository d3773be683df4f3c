// Deleting one page or every page on the scanner.
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"

#include <wx/filefn.h>

#include <gtest/gtest.h>

namespace {

// Flag sets the handlers pass with their information and error boxes; wxTEST_DIALOG checks each
// box against one of them.
const long kInformation = wxOK | wxICON_INFORMATION;
const long kError = wxOK | wxICON_ERROR;

// Each test starts with an open session, an empty request log and a default reply of 200 for any
// page deletion. A test makes one page fail by giving a reply for that page's exact path.
class DeletionTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        scanner.setReply("DELETE", "/api/session/image/*", {200, "application/json", "{}"});
        openSession();
        // Cleared after openSession so that deleted() lists only the requests the test itself
        // caused.
        scanner.clearRequests();
    }

    void scanStatus(int scanned, const std::string& state) { setScanStatus(scanned, state); }

    // Runs the Delete 1 Image handler directly, with the spin control set to `page` first, since
    // the handler takes the page number from it.
    void deleteOne(int page) {
        frame->spDelete1Image->SetValue(page);
        frame->On_Delete1Image_Click(click);
    }

    // The request targets of the page deletions, in order.
    std::vector<std::string> deleted() const {
        // Keeps the full target, query included, of each DELETE whose path starts with the image
        // prefix. For example, path "/api/session/image/2" gives target
        // "/api/session/image/2?SessionId=S-17". The rfind(..., 0) == 0 test is a prefix match.
        std::vector<std::string> targets;
        for (const auto& request : scanner.requests())
            if (request.method == "DELETE" && request.path.rfind("/api/session/image/", 0) == 0)
                targets.push_back(request.target);
        return targets;
    }

};

}  // namespace

TEST_F(DeletionTest, DeleteOneSaysDeletedUnderTheEnglishCaptionInEveryLanguage) {
    scanStatus(3, "Done Scanning");
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        // Only the message text follows the language; the caption "Information" stays the same in
        // every pass.
        CopyLanguage(language);
        scanner.clearRequests();
        wxTEST_DIALOG(deleteOne(2), ExpectMessageBox(ss_image_deleted, "Information", kInformation));
        EXPECT_EQ(deleted(), std::vector<std::string>{"/api/session/image/2?SessionId=S-17"});
    }
    // A single deletion never sets the all-deleted flag.
    EXPECT_FALSE(b_allimagedelete);
}

TEST_F(DeletionTest, DeleteOneThatFailsNamesThePage) {
    scanStatus(3, "Done Scanning");

    scanner.setReply("DELETE", "/api/session/image/2", {404, "application/json", ""});
    wxTEST_DIALOG(deleteOne(2), ExpectMessageBox("Unable to Delete the image2", "Error", kError));

    // Not checked against the scanned count: the scanner decides.
    scanner.setReply("DELETE", "/api/session/image/40", {500, "application/json", ""});
    wxTEST_DIALOG(deleteOne(40), ExpectMessageBox("Unable to Delete the image40", "Error", kError));

    CopyLanguage(1);
    // This reply leaves the scanner silent. The handler then shows two boxes: first a transport
    // error under the translated ss_error caption, then the translated unable-to-delete text with
    // the page number appended, under an English caption.
    scanner.setReply("DELETE", "/api/session/image/3", {200, "", "", 0, true});
    wxTEST_DIALOG(deleteOne(3), ExpectMessageBoxCaption(ss_error, kError),
                  ExpectMessageBox(ss_unable_to_delete_image + "3", "Error", kError));

    EXPECT_EQ(deleted(), (std::vector<std::string>{"/api/session/image/2?SessionId=S-17",
                                                   "/api/session/image/40?SessionId=S-17",
                                                   "/api/session/image/3?SessionId=S-17"}));
}

// If the status read fails, both the single and the all-page paths stop before any DELETE. Each
// shows the status error as its only box.
TEST_F(DeletionTest, NothingIsDeletedWhenTheScanStatusCannotBeRead) {
    scanner.setReply("GET", "/api/session", {423, "application/json", ""});
    wxTEST_DIALOG(deleteOne(1), ExpectMessageBox("Locked (423)", "Error", kError));
    wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBox("Locked (423)", "Error", kError));
    EXPECT_TRUE(deleted().empty());
    EXPECT_FALSE(b_allimagedelete);
}

TEST_F(DeletionTest, DeleteAllLeavesAnUnfinishedScanAlone) {
    scanStatus(5, "Scanning");
    wxTEST_DIALOG(frame->On_DeleteallImage_Click(click),
                  ExpectMessageBox("Scanning", "info", wxOK | wxICON_EXCLAMATION));
    // No pages and still scanning gives the second box rather than the first.
    scanStatus(0, "Scanning");
    wxTEST_DIALOG(frame->On_DeleteallImage_Click(click),
                  ExpectMessageBox("No image scanned", "Exclamation", wxOK | wxICON_EXCLAMATION));
    // Those captions are the current language's.
    CopyLanguage(2);
    wxTEST_DIALOG(frame->On_DeleteallImage_Click(click),
                  ExpectMessageBox(wxString::FromUTF8("没有新的扫描图像"), wxString::FromUTF8("注意"),
                                   wxOK | wxICON_EXCLAMATION));
    EXPECT_TRUE(deleted().empty());
    EXPECT_FALSE(b_allimagedelete);
}

TEST_F(DeletionTest, DeleteAllOfAFinishedScanDeletesEveryPageInOrder) {
    // Zero pages still counts as success. The flag is set and g_lastimagecount becomes scanned +
    // 1, so 3 pages give 4.
    for (int scanned : {0, 3}) {
        SCOPED_TRACE(scanned);
        scanner.clearRequests();
        b_allimagedelete = false;
        scanStatus(scanned, "Done Scanning");
        wxTEST_DIALOG(frame->On_DeleteallImage_Click(click),
                      ExpectMessageBox("Image(s) Deleted", "Information", kInformation));
        std::vector<std::string> expected;
        for (int page = 1; page <= scanned; ++page)
            expected.push_back("/api/session/image/" + std::to_string(page) + "?SessionId=S-17");
        EXPECT_EQ(deleted(), expected);
        EXPECT_TRUE(b_allimagedelete);
        EXPECT_EQ(g_lastimagecount, scanned + 1);
    }

    // A page already gone (either status the scanner says so with) counts
    // as deleted; the box keeps its English caption in every language, and
    // the scanned flag is not the deletion's.
    CopyLanguage(1);
    // Statuses 404 and 420 from the scanner both mean the page is already gone, so the pass still
    // reports success.
    for (int gone : {404, 420}) {
        SCOPED_TRACE(gone);
        b_allimagedelete = false;
        b_scanned = true;
        scanner.setReply("DELETE", "/api/session/image/2", {gone, "application/json", ""});
        wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBox(ss_image_deleted, "Information", kInformation));
        EXPECT_TRUE(b_allimagedelete);
        EXPECT_TRUE(b_scanned);
    }
    // Confirms that language 1 really translates this text, so the loop above checks a translated
    // message rather than the English one.
    EXPECT_NE(ss_image_deleted, "Image(s) Deleted");
}

TEST_F(DeletionTest, DeleteAllReportsThePagesThatStayAndDoesNotMarkThemDeleted) {
    scanStatus(3, "Done Scanning");
    // A refused page does not stop the pass: pages 1 to 3 are all requested. Only page 2 is named
    // in the error, and the flag stays false.
    for (int refused : {500, 423, 403}) {
        SCOPED_TRACE(refused);
        scanner.clearRequests();
        scanner.setReply("DELETE", "/api/session/image/2", {refused, "application/json", ""});
        wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBox("Unable to Delete the image2", "Error", kError));
        EXPECT_EQ(deleted().size(), 3u);
        EXPECT_FALSE(b_allimagedelete);
    }

    // The scanner stops answering after the status request: one transport
    // box per page, then the pages that stay.
    scanner.clearRequests();
    // Drops page 2's own reply so that the silent wildcard reply below covers all three pages.
    scanner.clearRoute("DELETE", "/api/session/image/2");
    scanner.setReply("DELETE", "/api/session/image/*", {200, "", "", 0, true});
    // Three transport boxes, one per page, come before the summary. The summary joins the
    // remaining page numbers with ", ".
    wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBoxCaption("Error", kError),
                  ExpectMessageBoxCaption("Error", kError), ExpectMessageBoxCaption("Error", kError),
                  ExpectMessageBox("Unable to Delete the image1, 2, 3", "Error", kError));
    EXPECT_EQ(deleted(), (std::vector<std::string>{"/api/session/image/1?SessionId=S-17",
                                                   "/api/session/image/2?SessionId=S-17",
                                                   "/api/session/image/3?SessionId=S-17"}));
    EXPECT_FALSE(b_allimagedelete);
}

// A later pass that leaves any page clears a flag that an earlier full pass had set.
TEST_F(DeletionTest, APassThatLeavesAPageUndoesAnEarlierAllDeleted) {
    scanStatus(2, "Done Scanning");
    wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBox("Image(s) Deleted", "Information", kInformation));
    ASSERT_TRUE(b_allimagedelete);

    // The scanner has pages again, and refuses to delete one of them.
    scanner.setReply("DELETE", "/api/session/image/1", {500, "application/json", ""});
    wxTEST_DIALOG(frame->DeleteallImage(), ExpectMessageBox("Unable to Delete the image1", "Error", kError));
    EXPECT_FALSE(b_allimagedelete);

    // So Get All Image goes for the page still there instead of refusing.
    const std::string out = testsupport::installRoot() + "out";
    // An existing output folder lets the folder check inside Get All Image pass.
    ASSERT_TRUE(wxMkdir(out));
    frame->dpOutputDir->SetPath(out);
    frame->mtxtFormat->SetValue("<FP>_<SN>");
    frame->mtxtsqno->SetValue("001");
    scanner.setReply("GET", "/api/session/image/*", {200, "image/jpeg", "page"});
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                  ExpectMessageBox("Finished Getting Image", "Information", kInformation));
    // Exactly one fetch of page 1 shows that the cleared flag let the download go ahead.
    EXPECT_EQ(scanner.count("GET", "/api/session/image/1"), 1u);
}
