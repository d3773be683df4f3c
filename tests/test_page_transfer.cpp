// Fetching pages into the output folder: extensions, private temporary
// files and copies, one page with its failures and the existence question,
// staging for the merge, and whole Get All Image runs against the simulator.
#include "scanner/OutputFiles.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/SamplePages.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"
#include "ui/forms/DiagFileName.h"
#include "support/TestFiles.h"

#include <podofo/podofo.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

const wxString kExists = " Exists, Yes, Overwrite the file, No, Rename the file";
constexpr long kQuestion = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

// File names in a folder (not recursive).
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Every path under a folder, recursively.
std::set<std::string> treeOf(const std::string& folder) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path().string());
    return paths;
}

int pdfPageCount(const std::string& path) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    return doc.GetPageCount();
}

std::string pdfPageContent(const std::string& path, int index) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    char* data = nullptr;
    PoDoFo::pdf_long size = 0;
    doc.GetPage(index)->GetContents()->GetStream()->GetFilteredCopy(&data, &size);
    std::string content(data, static_cast<std::size_t>(size));
    PoDoFo::podofo_free(data);
    return content;
}

ExpectDialog<DiagFileName> renameTo(const char* name) {
    return ExpectDialog<DiagFileName>([name](DiagFileName* d) {
        d->mtxtNewFilename->SetValue(name);
        return wxID_OK;
    });
}

ExpectDialog<DiagFileName> closeRename() {
    return ExpectDialog<DiagFileName>([](DiagFileName*) { return wxID_CANCEL; });
}

ExpectMessageBox finished() {
    return ExpectMessageBox("Finished Getting Image", "Information", wxOK | wxICON_INFORMATION);
}

class PageTransferTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        testsupport::answerLikeAScanner(scanner, "S-9");
        frame = TestFrame::create();
        frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
        frame->On_StartSession_Click(click);
        ASSERT_TRUE(b_connected);
        out = testsupport::installRoot() + "out";
        fs::create_directory(out);
        frame->dpOutputDir->SetPath(wxString::FromUTF8(out));
        g_filelocation = out;
        frame->chkMergePDF->SetValue(false);
        scanner.clearRequests();
    }

    void serve(int page, const std::string& contentType, const std::string& body, int status = 200) {
        scanner.setReply("GET", "/api/session/image/" + std::to_string(page), {status, contentType, body});
    }

    // One page fetched straight through Getoneimage under `name`.
    void fetch(int page, const std::string& name) {
        s_gfilename = name;
        int sequence = 1;
        std::string url = scanner::sessionUrl(s_ipaddress, scanner::imagePath(page), frame->mtxtSSessionId->GetValue());
        frame->Getoneimage(sequence, url);
    }

    // A finished scan of `pages` pages, named "Page_" and the sequence.
    void finishedScan(int pages, const char* sequence = "001") {
        scanner.setReply("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(pages)});
        frame->mtxtFormat->SetValue("<FP>_<SN>");
        g_filenameprefix = "Page";
        frame->mtxtsqno->SetValue(sequence);
        b_scanned = true;
    }

    std::size_t pageRequests() const {
        std::size_t n = 0;
        for (const auto& request : scanner.requests())
            if (request.path.rfind("/api/session/image/", 0) == 0) ++n;
        return n;
    }

    ScannerSimulator scanner;
    TestFrame* frame = nullptr;
    wxCommandEvent click{wxEVT_BUTTON};
    std::string out;
};

}  // namespace

TEST(OutputNames, ExtensionIsTheSubtypeWithEverySlashReplaced) {
    const std::pair<const char*, const char*> cases[] = {
        {"image/jpeg", "jpeg"},
        {"image/tiff", "tiff"},
        {"application/pdf", "pdf"},
        {"image/jpeg; charset=binary", "jpeg; charset=binary"},
        {"jpeg", "jpeg"},
        {"", ""},
        {"image/../../x", ".._.._x"},
        {"image//", "_"},
    };
    for (const auto& [contentType, extension] : cases) {
        EXPECT_EQ(output::extensionFromContentType(contentType), extension) << contentType;
    }
}

TEST(OutputNames, SequenceTextIsPaddedButNeverCut) {
    EXPECT_EQ(output::sequenceText(99, 3), "099");
    EXPECT_EQ(output::sequenceText(1, 6), "000001");
    EXPECT_EQ(output::sequenceText(1234, 3), "1234");
    EXPECT_EQ(output::sequenceText(2147483648LL, 3), "2147483648");
}

TEST(OutputFiles, CopyMakesAByteForByteNewFileOrNothing) {
    const std::string root = testsupport::freshInstallRoot();
    std::string bytes = samplepages::jpeg(640, 480, 300, 3);
    bytes.append(std::string("\0\r\n\x1a", 4));
    writeFile(root + "from", bytes);

    EXPECT_EQ(output::copyToNewFile(root + "from", root + "to"), 0);
    EXPECT_EQ(readFile(root + "to"), bytes);

    // A link at the target is not written through.
    writeFile(root + "elsewhere", "keep");
    fs::create_symlink(root + "elsewhere", root + "link");
    EXPECT_EQ(output::copyToNewFile(root + "from", root + "link"), EEXIST);
    EXPECT_EQ(readFile(root + "elsewhere"), "keep");

    EXPECT_EQ(output::copyToNewFile(root + "missing", root + "to2"), ENOENT);
    EXPECT_FALSE(fs::exists(root + "to2"));
    EXPECT_EQ(output::copyToNewFile(root + "from", root + "no-folder/to"), ENOENT);
}

TEST(OutputFiles, TemporaryPageIsPrivateAndGoesWithItsOwner) {
    const std::string tmp = testsupport::freshInstallRoot() + "tmp/";
    std::string path;
    {
        output::TemporaryPage page;
        ASSERT_EQ(page.create(tmp), 0);
        path = page.path();
        EXPECT_EQ(path.rfind(tmp + "page-", 0), 0u) << path;
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        std::fputs("data", page.file());
        EXPECT_EQ(page.close(), 0);
        EXPECT_EQ(readFile(path), "data");
    }
    EXPECT_FALSE(fs::exists(path));

    output::TemporaryPage missing;
    EXPECT_EQ(missing.create(tmp + "no-folder/"), ENOENT);
    EXPECT_EQ(missing.file(), nullptr);
}

TEST_F(PageTransferTest, PageIsStoredUnderItsNameAndTheContentTypesExtension) {
    const std::string jpeg = samplepages::jpeg(64, 64, 200, 1);
    struct Case {
        std::string contentType;
        std::string body;
        std::string fileName;
    };
    const Case cases[] = {
        {"image/jpeg", jpeg, "Scan.jpeg"},
        {"image/tiff", samplepages::tiff(64, 64, 200, 2), "Scan.tiff"},
        {"application/pdf", samplepages::pdf("one"), "Scan.pdf"},
        // An answer that names no content type gives an empty extension.
        {"", samplepages::tiff(64, 64, 200, 3), "Scan."},
        // The scanner's text cannot move the page out of the output folder.
        {"image/../../escaped", jpeg, "Scan..._.._escaped"},
    };
    const std::set<std::string> before = treeOf(testsupport::installRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        serve(4, c.contentType, c.body);
        fetch(4, "Scan");
        EXPECT_EQ(readFile(out + "/" + c.fileName), c.body);
        EXPECT_FALSE(b_mergefile);
        EXPECT_TRUE(namesIn(s_tmppath).empty());
    }
    std::set<std::string> added;
    for (const std::string& path : treeOf(testsupport::installRoot()))
        if (!before.count(path)) added.insert(path);
    EXPECT_EQ(added.size(), std::size(cases));
    for (const std::string& path : added) EXPECT_EQ(fs::path(path).parent_path(), fs::path(out)) << path;
    EXPECT_EQ(scanner.requests().back().target, "/api/session/image/4?SessionId=S-9");
}

TEST_F(PageTransferTest, FailedAnswersStoreNothing) {
    struct Case {
        const char* what;
        ScannerSimulator::Reply reply;
        std::function<void()> run;
    };
    auto fetchIt = [this] { fetch(1, "Scan"); };
    const Case cases[] = {
        {"404 is silent", {404, "application/json", ""}, fetchIt},
        {"420", {420, "application/json", ""},
         [&] { wxTEST_DIALOG(fetchIt(), ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR)); }},
        {"500", {500, "image/jpeg", "partial"},
         [&] { wxTEST_DIALOG(fetchIt(), ExpectMessageBox("", "Error", wxOK | wxICON_ERROR)); }},
        {"dropped", {200, "image/jpeg", "", 0, true},
         [&] { wxTEST_DIALOG(fetchIt(), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scanner.setReply("GET", "/api/session/image/1", c.reply);
        c.run();
        EXPECT_TRUE(namesIn(out).empty());
        EXPECT_TRUE(namesIn(s_tmppath).empty());
    }
    EXPECT_EQ(pageRequests(), std::size(cases));
}

TEST_F(PageTransferTest, LocalFileFailuresAreReported) {
    serve(1, "image/jpeg", "bytes");

    // No temporary file: the page is not even requested.
    s_tmppath = testsupport::installRoot() + "no-tmp/";
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox("No such file or directory", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 0u);

    // The target cannot be written: reported, not silently lost.
    s_tmppath = testsupport::installRoot() + "tmp/";
    g_filelocation = out + "/gone";
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox("No such file or directory", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(pageRequests(), 1u);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, ExistingFileIsOverwrittenOrRenamedOnlyWhenTheOperatorSaysSo) {
    const wxString question = wxString("Scan.jpeg") + kExists;
    serve(1, "image/jpeg", "new");
    auto reset = [this] {
        for (const std::string& name : namesIn(out)) fs::remove(out + "/" + name);
        writeFile(out + "/Scan.jpeg", "old");
        writeFile(out + "/Taken.jpeg", "taken");
    };

    reset();
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_YES));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "new");

    reset();
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo("Other"));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "old");
    EXPECT_EQ(readFile(out + "/Other.jpeg"), "new");

    // A new name that is taken is asked about in its turn.
    reset();
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo("Taken"),
                  ExpectMessageBox(wxString("Taken.jpeg") + kExists, "info", kQuestion, wxID_NO), renameTo("Free"));
    EXPECT_EQ(readFile(out + "/Taken.jpeg"), "taken");
    EXPECT_EQ(readFile(out + "/Free.jpeg"), "new");

    reset();
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo(""));
    EXPECT_EQ(readFile(out + "/.jpeg"), "new");

    reset();
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), closeRename());
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Scan.jpeg", "Taken.jpeg"}));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "old");
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, PdfPagesAreStagedApartWhileMergingAndStoredOnceTheListIsFull) {
    frame->chkMergePDF->SetValue(true);
    writeFile(out + "/Scan.pdf", "old");
    serve(1, "application/pdf", samplepages::pdf("first"));
    serve(2, "application/pdf", samplepages::pdf("second"));
    serve(3, "image/jpeg", "jpeg");

    // No question: staged pages do not go to the output folder yet.
    fetch(1, "Scan");
    EXPECT_TRUE(b_mergefile);
    fetch(2, "Scan");
    ASSERT_EQ(i_pdfindex, 2);
    EXPECT_NE(s_pdffile[0], s_pdffile[1]);
    EXPECT_EQ(readFile(s_pdffile[0]), samplepages::pdf("first"));
    EXPECT_EQ(readFile(s_pdffile[1]), samplepages::pdf("second"));
    EXPECT_EQ(namesIn(s_tmppath).size(), 2u);
    EXPECT_EQ(s_mergepdffilename, out + "/Scan.pdf");
    EXPECT_EQ(readFile(out + "/Scan.pdf"), "old");

    // Only PDF pages are staged.
    fetch(3, "Scan");
    EXPECT_FALSE(b_mergefile);
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "jpeg");

    // A full list: stored like any page, question included.
    frame->freePDFmem();
    i_pdfindex = kMaxStagedPdfPages;
    wxTEST_DIALOG(fetch(2, "Scan"), ExpectMessageBox(wxString("Scan.pdf") + kExists, "info", kQuestion, wxID_YES));
    EXPECT_FALSE(b_mergefile);
    EXPECT_EQ(i_pdfindex, kMaxStagedPdfPages);
    EXPECT_EQ(readFile(out + "/Scan.pdf"), samplepages::pdf("second"));
    i_pdfindex = 0;
}

TEST_F(PageTransferTest, SequenceCarriesAcrossPagesAndASkippedPageUsesANumber) {
    finishedScan(3, "099");
    serve(1, "image/jpeg", "p1");
    serve(2, "image/jpeg", "", 404);
    serve(3, "image/tiff", "p3");

    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_099.jpeg", "Page_101.tiff"}));
    EXPECT_EQ(readFile(out + "/Page_101.tiff"), "p3");
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "102");
    EXPECT_EQ(pageRequests(), 3u);
    EXPECT_FALSE(b_scanned);
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // Sequence "000" reads as 0, which the first page turns into 1.
    finishedScan(1, "000");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(readFile(out + "/Page_001.jpeg"), "p1");
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "002");
}

TEST_F(PageTransferTest, RefusedRunsFetchNothing) {
    struct Case {
        const char* state;
        int pages;
        bool allDeleted;
        std::string folder;
        wxString text;
        wxString caption;
        long style;
        bool scannedAfter;
        const char* pattern = "<FP>_<SN>";
        const char* sequence = "001";
    };
    const Case cases[] = {
        {"Done Scanning", 2, true, "", "Image(s) Deleted", "Information", wxOK | wxICON_INFORMATION, true},
        {"Scanning", 2, false, "", "Scanning", "info", wxOK | wxICON_EXCLAMATION, false},
        {"Scanning", 0, false, "", "No image scanned", "Exclamation", wxOK | wxICON_EXCLAMATION, false},
        {"Done Scanning", 2, false, "/missing", "Directory doesn't exist!", "Error", wxOK | wxICON_ERROR, true},
        {"Done Scanning", 2, false, "", "Empty Filename Format", "Error", wxOK | wxICON_ERROR, true, ""},
        // A refused sequence number stops the run at once: no page, no
        // completion box.
        {"Done Scanning", 2, false, "", "Sequence Number", "Error", wxOK | wxICON_ERROR, true, "<FP>_<SN>", "12"},
    };
    serve(1, "image/jpeg", "p1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.utf8_string());
        finishedScan(c.pages, c.sequence);
        frame->mtxtFormat->SetValue(c.pattern);
        scanner.setReply("GET", "/api/session",
                         {200, "application/json", testsupport::scanStatusAnswer(c.pages, c.state)});
        b_allimagedelete = c.allDeleted;
        frame->dpOutputDir->SetPath(wxString::FromUTF8(out + c.folder));
        wxTEST_DIALOG(frame->On_GetAllImage_Click(click), ExpectMessageBox(c.text, c.caption, c.style));
        EXPECT_EQ(b_scanned, c.scannedAfter);
        EXPECT_EQ(frame->mtxtsqno->GetValue(), c.sequence);
    }
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(namesIn(out).empty());
}

TEST_F(PageTransferTest, MergeRunJoinsThePdfPagesOfThisAndEarlierRunsInOrder) {
    frame->chkMergePDF->SetValue(true);
    for (int page = 1; page <= 3; ++page) serve(page, "application/pdf", samplepages::pdf("page " + std::to_string(page)));

    // Not a PDF output type: the pages stay staged for a later merge.
    g_scanneroutputformat = "Images";
    finishedScan(1, "001");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(i_pdfindex, 1);
    EXPECT_TRUE(namesIn(out).empty());

    g_scanneroutputformat = "PDF";
    finishedScan(3, "002");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // Named after the first staged page, the earlier run's.
    EXPECT_EQ(namesIn(out), std::set<std::string>{"Page_001.pdf"});
    const std::string merged = out + "/Page_001.pdf";
    ASSERT_EQ(pdfPageCount(merged), 4);
    const char* order[] = {"(page 1)", "(page 1)", "(page 2)", "(page 3)"};
    for (int i = 0; i < 4; ++i) EXPECT_NE(pdfPageContent(merged, i).find(order[i]), std::string::npos) << i;
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "005");

    // A scan without pages still runs the merge step for what is staged.
    serve(1, "application/pdf", samplepages::pdf("left over"));
    g_scanneroutputformat = "Images";
    finishedScan(1, "010");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    g_scanneroutputformat = "PDF";
    finishedScan(0, "011");
    scanner.clearRequests();
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_EQ(pdfPageCount(out + "/Page_010.pdf"), 1);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    EXPECT_FALSE(b_scanned);
}

TEST_F(PageTransferTest, FullStagedListStoresFurtherPagesAndTheMergeHoldsTheFirst200) {
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    const std::string source = testsupport::installRoot() + "earlier.pdf";
    writeFile(source, samplepages::pdf("earlier"));
    for (i_pdfindex = 0; i_pdfindex < kMaxStagedPdfPages - 1; ++i_pdfindex) {
        ASSERT_EQ(output::stagePdfPage(source, s_tmppath, s_pdffile[i_pdfindex]), 0);
    }
    s_mergepdffilename = out + "/Merged.pdf";
    serve(1, "application/pdf", samplepages::pdf("last staged"));
    serve(2, "application/pdf", samplepages::pdf("stored"));
    writeFile(out + "/Page_002.pdf", "old");

    finishedScan(2, "001");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                  ExpectMessageBox(wxString("Page_002.pdf") + kExists, "info", kQuestion, wxID_YES), finished());
    EXPECT_EQ(readFile(out + "/Page_002.pdf"), samplepages::pdf("stored"));
    ASSERT_EQ(pdfPageCount(out + "/Merged.pdf"), kMaxStagedPdfPages);
    EXPECT_NE(pdfPageContent(out + "/Merged.pdf", kMaxStagedPdfPages - 1).find("(last staged)"), std::string::npos);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, MergeFailureIsReportedAndTheRunStillFinishes) {
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    serve(1, "application/pdf", samplepages::pdf("good"));
    serve(2, "application/pdf", "<html>not a page</html>");
    finishedScan(2);

    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR),
                  finished());
    EXPECT_TRUE(namesIn(out).empty());
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_FALSE(b_scanned);
}
