// Fetching pages into the output folder: one page with its failures and the
// existence question, staging for the merge, and whole Get All Image runs
// against the simulator. The output files themselves: test_output_files.cpp.
#include "scanner/OutputFiles.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/FileWrites.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/HardConditions.h"
#include "support/PageServer.h"
#include "support/RealDialog.h"
#include "support/SamplePages.h"
#include "support/SessionFixture.h"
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

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::namesIn;
using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

// The tail of every existence question; a test prefixes it with the name that is taken, as in
// "Scan.jpeg" + kExists. Yes overwrites the file, and No opens the rename dialog.
const wxString kExists = " Exists, Yes, Overwrite the file, No, Rename the file";
// The style every existence question must show: Yes and No buttons, No as the default, and a
// question icon. ExpectMessageBox checks the style along with the text and the caption.
constexpr long kQuestion = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

// Every path under a folder, recursively.
std::set<std::string> treeOf(const std::string& folder) {
    // A set, so that two snapshots compare without regard to the order the iterator walks them in.
    std::set<std::string> paths;
    // Recursive, so a file that lands in any subfolder, or in a folder created on the way, shows
    // up in the difference taken after a test.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path().string());
    return paths;
}

// Loads the whole file with PoDoFo and returns its page count. The merge tests use it to count the
// pages a merged file holds.
int pdfPageCount(const std::string& path) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    return doc.GetPageCount();
}

// Returns the decoded content stream of page `index`, counted from zero. Text operators such as
// "(page 2)" can then be searched for as plain text.
std::string pdfPageContent(const std::string& path, int index) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    char* data = nullptr;
    PoDoFo::pdf_long size = 0;
    // GetFilteredCopy hands back a buffer it allocated, and that buffer is the caller's to free.
    doc.GetPage(index)->GetContents()->GetStream()->GetFilteredCopy(&data, &size);
    // The bytes are copied into the string before the buffer is freed on the next line.
    std::string content(data, static_cast<std::size_t>(size));
    PoDoFo::podofo_free(data);
    return content;
}

// Answers the next DiagFileName without showing it: the name goes into its field and the dialog
// returns OK. The lambda keeps only the pointer, so the text must live until wxTEST_DIALOG has run
// the expectation. Literals and `kept.c_str()` inside the same statement both do.
ExpectDialog<DiagFileName> renameTo(const char* name) {
    return ExpectDialog<DiagFileName>([name](DiagFileName* d) {
        d->mtxtNewFilename->SetValue(name);
        return wxID_OK;
    });
}

// Ends the next rename dialog as Cancel and leaves its field untouched.
ExpectDialog<DiagFileName> closeRename() {
    return ExpectDialog<DiagFileName>([](DiagFileName*) { return wxID_CANCEL; });
}

// The dialog on screen, ended by Escape, by its close box, or by a click on
// OK with the field left empty: none gives a name.
struct NoName {
    const char* how;
    // Acts on the real dialog while it is shown; it does not return an id.
    std::function<void(DiagFileName*)> end;
};
// One entry for each way of leaving the real rename dialog without a name. The test on the real
// dialog runs every entry.
const NoName kNoName[] = {
    {"Escape", [](DiagFileName*) { testsupport::pressKey(WXK_ESCAPE); }},
    {"close box", [](DiagFileName* d) { testsupport::clickCloseBox(d); }},
    {"OK on an empty field", [](DiagFileName* d) { testsupport::clickOn(d->sdbFilenameOK); }},
};

// The information box that ends every run that fetched its pages.
ExpectMessageBox finished() {
    return ExpectMessageBox("Finished Getting Image", "Information", wxOK | wxICON_INFORMATION);
}

// Each test opens a session whose id, "S-9", then appears in every page request's query; see the
// last check of the first test.
class PageTransferTest : public SessionFixture {
protected:
    PageTransferTest() : SessionFixture("S-9") {}

    // Order matters here. The base SetUp and openSession must run first, and a fatal failure while
    // opening leaves no session to work with, so the rest is skipped. The output folder is then
    // made fresh under the install root.
    void SetUp() override {
        SessionFixture::SetUp();
        openSession();
        if (HasFatalFailure()) return;
        out = testsupport::installRoot() + "out";
        fs::create_directory(out);
        // Both are set. The picker is what a Get All Image run reads, and the refused-runs test
        // points it at a missing folder. g_filelocation is what a single fetch writes to.
        frame->dpOutputDir->SetPath(wxString::FromUTF8(out));
        g_filelocation = out;
        // Merging is off by default, so a PDF page goes straight to the output folder unless a
        // test turns merging on.
        frame->chkMergePDF->SetValue(false);
        // Forgets the requests made while the session opened, so pageRequests() counts only the
        // test's own.
        scanner.clearRequests();
    }

    // One page fetched straight through Getoneimage under `name`.
    void fetch(int page, const std::string& name) {
        // The base name only. The extension comes from the answer's content type, so "Scan" with
        // image/jpeg becomes Scan.jpeg.
        s_gfilename = name;
        int sequence = 1;
        // The same URL a run builds, for example target "/api/session/image/4?SessionId=S-9" for
        // page 4.
        std::string url = scanner::pageUrl(s_ipaddress, page, frame->mtxtSSessionId->GetValue());
        // Getoneimage is given a local sequence of 1; the tests check only the files and the
        // dialogs that result.
        frame->Getoneimage(sequence, url);
    }

    // A finished scan of `pages` pages, named "Page_" and the sequence.
    void finishedScan(int pages, const char* sequence = "001") {
        setScanStatus(pages);
        frame->mtxtFormat->SetValue("<FP>_<SN>");
        g_filenameprefix = "Page";
        frame->mtxtsqno->SetValue(sequence);
        // Without this flag set, a run is refused. Finished runs clear it, as the sequence test
        // checks.
        b_scanned = true;
    }

    // The absolute path of the output folder, with no trailing slash; paths are built as out + "/"
    // + name.
    std::string out;
};

}  // namespace

TEST_F(PageTransferTest, PageIsStoredUnderItsNameAndTheContentTypesExtension) {
    const std::string jpeg = samplepages::jpeg(64, 64, 200, 1);
    struct Case {
        std::string contentType;
        std::string body;
        std::string fileName;
    };
    // The extension is the text after the type's slash, with any further slash turned into an
    // underscore. "image/../../escaped" gives "Scan." + ".._.._escaped", which is
    // "Scan..._.._escaped". No separator is left, so the file stays in the output folder.
    const Case cases[] = {
        {"image/jpeg", jpeg, "Scan.jpeg"},
        {"image/tiff", samplepages::tiff(64, 64, 200, 2), "Scan.tiff"},
        {"application/pdf", samplepages::pdf("one"), "Scan.pdf"},
        // An answer that names no content type gives an empty extension.
        {"", samplepages::tiff(64, 64, 200, 3), "Scan."},
        // The scanner's text cannot move the page out of the output folder.
        {"image/../../escaped", jpeg, "Scan..._.._escaped"},
    };
    // Snapshot of the whole install root, to prove later that every new file sits directly in the
    // output folder and nowhere else.
    const std::set<std::string> before = treeOf(testsupport::installRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        // Page 4's reply is replaced on each pass. Every case writes a different file name, so no
        // existence question comes up.
        servePage(4, c.contentType, c.body);
        fetch(4, "Scan");
        EXPECT_EQ(readFile(out + "/" + c.fileName), c.body);
        // The mode any program's new file gets, not the private one it was received under.
        EXPECT_EQ(static_cast<mode_t>(fs::status(out + "/" + c.fileName).permissions()), files::ordinaryFileMode());
        // Merging is off, so no page is marked as staged.
        EXPECT_FALSE(b_mergefile);
        // Nothing may be left behind in the folder where pages are received privately.
        EXPECT_TRUE(namesIn(s_tmppath).empty());
    }
    std::set<std::string> added;
    for (const std::string& path : treeOf(testsupport::installRoot()))
        if (!before.count(path)) added.insert(path);
    // One new path per case. This also proves the five names are distinct and that no folder was
    // created on the way.
    EXPECT_EQ(added.size(), std::size(cases));
    for (const std::string& path : added) EXPECT_EQ(fs::path(path).parent_path(), fs::path(out)) << path;
    // The last request names the page number in the path and the session id in the query.
    EXPECT_EQ(scanner.requests().back().target, "/api/session/image/4?SessionId=S-9");
}

TEST_F(PageTransferTest, FailedAnswersStoreNothing) {
    struct Case {
        const char* what;
        ScannerSimulator::Reply reply;
        std::function<void()> run;
    };
    // The cases' lambdas capture fetchIt by reference; it lives until the loop ends.
    auto fetchIt = [this] { fetch(1, "Scan"); };
    // A 404 shows no box; 420 shows "Image(s) Deleted"; a 500 shows an error box with empty text
    // even though a body came. For a dropped connection only the caption and the style are fixed,
    // since the text comes from the transport.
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
        // The same page path takes each case's reply in turn.
        scanner.setReply("GET", "/api/session/image/1", c.reply);
        c.run();
        // A failed answer leaves neither the output folder nor the private folder holding any part
        // of the page.
        EXPECT_TRUE(namesIn(out).empty());
        EXPECT_TRUE(namesIn(s_tmppath).empty());
    }
    // One request per case: no failure is retried.
    EXPECT_EQ(pageRequests(), std::size(cases));
}

TEST_F(PageTransferTest, AFileThatCannotBeWrittenIsNamedWithTheSystemsReasonAndNothingIsLeft) {
    // One page the stream's buffer holds whole, so that the failure shows
    // when it is flushed, and one that fails during the transfer.
    const std::string small = samplepages::jpeg(256, 256, 200, 1);
    // 3 << 20 is 3,145,728 bytes, far more than a stream buffer holds, so the write fails while
    // the data is still arriving.
    const std::string large(3 << 20, 'j');
    for (const std::string* page : {&small, &large}) {
        SCOPED_TRACE(page->size());
        servePage(1, "image/jpeg", *page);
        // The old file is there to prove that it survives, and that no existence question is asked
        // when the new page was never written.
        writeFile(out + "/Scan.jpeg", "old");
        scanner.clearRequests();
        {
            // Half the page size, so neither page fits. The limit holds only inside these braces,
            // so the checks that follow read files freely.
            testsupport::FileSizeLimit full(page->size() / 2);
            // No question about the old file: there is no new one.
            wxTEST_DIALOG(fetch(1, "Scan"),
                          ExpectMessageBox(wxString::FromUTF8("The file could not be written: " + out +
                                                              "/Scan.jpeg\nFile too large"),
                                           "Error", wxOK | wxICON_ERROR));
        }
        // The old content is intact, with no partial copy beside it.
        EXPECT_EQ(readFile(out + "/Scan.jpeg"), "old");
        EXPECT_EQ(namesIn(out), std::set<std::string>{"Scan.jpeg"});
        EXPECT_TRUE(namesIn(s_tmppath).empty());
        // Requests were cleared at the top of each pass, so exactly one request was made per page
        // size.
        EXPECT_EQ(pageRequests(), 1u);
    }

    // The output folder was replaced by a file: the page is not requested.
    scanner.clearRequests();
    const std::string notAFolder = testsupport::installRoot() + "plain-file";
    writeFile(notAFolder, "x");
    // The output location now names a plain file, so the folder cannot take any file at all.
    g_filelocation = notAFolder;
    // The path in the message has no extension. The folder is found unusable before any request,
    // so the content type is never known.
    wxTEST_DIALOG(fetch(1, "Scan"),
                  ExpectMessageBox(wxString::FromUTF8("The file could not be written: " + notAFolder +
                                                      "/Scan\nNot a directory"),
                                   "Error", wxOK | wxICON_ERROR));
    // No request was made, because the failure is found before the page is asked for.
    EXPECT_EQ(pageRequests(), 0u);
}

TEST_F(PageTransferTest, AnOutputFolderTheOperatorMayNotWriteIsReportedAsSuch) {
    // The test needs root in order to drop to an ordinary user.
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    servePage(1, "image/jpeg", "page");
    {
        // While this object lives, the process acts as an ordinary user, for whom the root-owned
        // output folder is not writable.
        testsupport::AsUnprivilegedUser operatorOnly;
        wxTEST_DIALOG(fetch(1, "Scan"),
                      ExpectMessageBox(wxString::FromUTF8("The file could not be written: " + out +
                                                          "/Scan\nPermission denied"),
                                       "Error", wxOK | wxICON_ERROR));
    }
    // As with the plain-file case, the failure is found before the request, so no page was asked
    // for and nothing was written.
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(namesIn(out).empty());
}

TEST_F(PageTransferTest, ExistingFileIsOverwrittenOrRenamedOnlyWhenTheOperatorSaysSo) {
    const wxString question = wxString("Scan.jpeg") + kExists;
    servePage(1, "image/jpeg", "new");
    // Empties the folder and plants two files: Scan.jpeg, which the fetch collides with, and
    // Taken.jpeg, which a rename collides with.
    auto reset = [this] {
        for (const std::string& name : namesIn(out)) fs::remove(out + "/" + name);
        writeFile(out + "/Scan.jpeg", "old");
        writeFile(out + "/Taken.jpeg", "taken");
    };

    reset();
    // Yes replaces the old content in place.
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_YES));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "new");

    reset();
    // No leads to the rename dialog; the program adds the extension, so "Other" becomes
    // Other.jpeg.
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo("Other"));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "old");
    EXPECT_EQ(readFile(out + "/Other.jpeg"), "new");

    // A new name that is taken is asked about in its turn.
    reset();
    // The second question names the new name, Taken.jpeg, and only a free name, Free.jpeg, ends
    // the chain.
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo("Taken"),
                  ExpectMessageBox(wxString("Taken.jpeg") + kExists, "info", kQuestion, wxID_NO), renameTo("Free"));
    EXPECT_EQ(readFile(out + "/Taken.jpeg"), "taken");
    EXPECT_EQ(readFile(out + "/Free.jpeg"), "new");

    // No name, or the dialog closed: the question comes again, until the
    // page has a place.
    reset();
    // An empty name and a cancelled dialog each bring back the first question; the final Yes
    // overwrites Scan.jpeg.
    wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO), renameTo(""),
                  ExpectMessageBox(question, "info", kQuestion, wxID_NO), closeRename(),
                  ExpectMessageBox(question, "info", kQuestion, wxID_YES));
    // No file named ".jpeg" was created along the way.
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Scan.jpeg", "Taken.jpeg"}));
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "new");
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

// The real dialog ended without a name never stores the page as ".jpeg"
// and never drops it: the question comes again, and the page goes where
// the operator then says.
TEST_F(PageTransferTest, ARenameEndedWithoutANameAsksAgainAndThePageIsKept) {
    const wxString question = wxString("Scan.jpeg") + kExists;
    servePage(1, "image/jpeg", "new");
    writeFile(out + "/Scan.jpeg", "old");
    std::set<std::string> expected{"Scan.jpeg"};
    // The counter gives each pass its own name, Kept-1, Kept-2 and Kept-3, so every pass adds
    // exactly one file to `expected`.
    int n = 0;
    for (const NoName& way : kNoName) {
        SCOPED_TRACE(way.how);
        const std::string kept = "Kept-" + std::to_string(++n);
        // The real dialog is shown and ended the way this entry says. The same question follows,
        // and the mock rename gives the page its place.
        wxTEST_DIALOG(fetch(1, "Scan"), ExpectMessageBox(question, "info", kQuestion, wxID_NO),
                      ExpectRealDialog<DiagFileName>(way.end), ExpectMessageBox(question, "info", kQuestion, wxID_NO),
                      renameTo(kept.c_str()));
        expected.insert(kept + ".jpeg");
        EXPECT_EQ(namesIn(out), expected);
        EXPECT_EQ(readFile(out + "/" + kept + ".jpeg"), "new");
        // The old file stays untouched through all three passes.
        EXPECT_EQ(readFile(out + "/Scan.jpeg"), "old");
        EXPECT_TRUE(namesIn(s_tmppath).empty());
    }
    // One request per pass: asking again does not fetch the page again.
    EXPECT_EQ(pageRequests(), std::size(kNoName));
}

TEST_F(PageTransferTest, PdfPagesAreStagedApartWhileMergingAndStoredOnceTheListIsFull) {
    frame->chkMergePDF->SetValue(true);
    // An old Scan.pdf exists, yet staging asks nothing about it.
    writeFile(out + "/Scan.pdf", "old");
    servePage(1, "application/pdf", samplepages::pdf("first"));
    servePage(2, "application/pdf", samplepages::pdf("second"));
    servePage(3, "image/jpeg", "jpeg");

    // No question: staged pages do not go to the output folder yet.
    fetch(1, "Scan");
    // The flag marks the page just fetched as staged for the merge.
    EXPECT_TRUE(b_mergefile);
    fetch(2, "Scan");
    // i_pdfindex counts the staged pages. Stop here if it is not 2, since the loop below reads
    // both slots.
    ASSERT_EQ(i_pdfindex, 2);
    // Two pages of one name are kept apart, privately, each with its name,
    // as files a viewer opens as PDF.
    EXPECT_NE(s_pdffile[0], s_pdffile[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(output::folderOf(s_pdffile[i]), s_tmppath);
        EXPECT_EQ(fs::path(s_pdffile[i]).extension(), ".pdf") << s_pdffile[i];
        // Only the owner may read and write, with mode 0600, which matches "privately" above.
        EXPECT_EQ(fs::status(s_pdffile[i]).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(s_pdfpagename[i], "Scan");
    }
    EXPECT_EQ(readFile(s_pdffile[0]), samplepages::pdf("first"));
    EXPECT_EQ(readFile(s_pdffile[1]), samplepages::pdf("second"));
    EXPECT_EQ(namesIn(s_tmppath).size(), 2u);
    // The merged file takes the first staged page's name in the output folder.
    EXPECT_EQ(s_mergepdffilename, out + "/Scan.pdf");
    // The old file is untouched until the merge itself runs.
    EXPECT_EQ(readFile(out + "/Scan.pdf"), "old");

    // Only PDF pages are staged.
    fetch(3, "Scan");
    // A JPEG page is never staged, even with merging on, and goes straight to the output folder.
    EXPECT_FALSE(b_mergefile);
    EXPECT_EQ(readFile(out + "/Scan.jpeg"), "jpeg");

    // A full list: stored like any page, question included.
    frame->freePDFmem();
    i_pdfindex = kMaxStagedPdfPages;
    wxTEST_DIALOG(fetch(2, "Scan"), ExpectMessageBox(wxString("Scan.pdf") + kExists, "info", kQuestion, wxID_YES));
    EXPECT_FALSE(b_mergefile);
    // A page stored directly does not move the count past the limit.
    EXPECT_EQ(i_pdfindex, kMaxStagedPdfPages);
    EXPECT_EQ(readFile(out + "/Scan.pdf"), samplepages::pdf("second"));
    // The count is a global, so it is put back to avoid leaving a full list behind.
    i_pdfindex = 0;
}

TEST_F(PageTransferTest, SequenceCarriesAcrossPagesAndASkippedPageUsesANumber) {
    // The pages will be numbered 099, 100 and 101.
    finishedScan(3, "099");
    servePage(1, "image/jpeg", "p1");
    // Page 2 answers 404. It is skipped without a box but still takes number 100, so page 3
    // becomes Page_101.
    servePage(2, "image/jpeg", "", 404);
    servePage(3, "image/tiff", "p3");

    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_099.jpeg", "Page_101.tiff"}));
    EXPECT_EQ(readFile(out + "/Page_101.tiff"), "p3");
    // After three numbers used from 099, the field holds the next one, 102, still three digits
    // wide.
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "102");
    // The skipped page was still requested: one request for each of the three pages.
    EXPECT_EQ(pageRequests(), 3u);
    // A finished run clears the flag, so the same scan cannot be fetched again without a new one.
    EXPECT_FALSE(b_scanned);
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // Sequence "000" reads as 0, which the first page turns into 1.
    finishedScan(1, "000");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // Page 1 still answers "p1" from the earlier servePage.
    EXPECT_EQ(readFile(out + "/Page_001.jpeg"), "p1");
    // The width of "000" is kept, so the field reads "002" rather than "2".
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
        // Defaults, so that only the last two cases need to name a pattern or a sequence.
        const char* pattern = "<FP>_<SN>";
        const char* sequence = "001";
    };
    // In order: all images deleted, a scan still running, no pages, a missing output folder, an
    // empty name pattern, and a refused sequence number.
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
    servePage(1, "image/jpeg", "p1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.utf8_string());
        // finishedScan sets the pattern to its default, and the case's own pattern then replaces
        // it.
        finishedScan(c.pages, c.sequence);
        frame->mtxtFormat->SetValue(c.pattern);
        // The session status answer carries the case's page count and state.
        scanner.setReply("GET", "/api/session",
                         {200, "application/json", testsupport::scanStatusAnswer(c.pages, c.state)});
        // The global is set for each case, so the all-deleted flag is false again after the first
        // case.
        b_allimagedelete = c.allDeleted;
        // The missing folder is set only through the picker, the location a run reads.
        frame->dpOutputDir->SetPath(wxString::FromUTF8(out + c.folder));
        wxTEST_DIALOG(frame->On_GetAllImage_Click(click), ExpectMessageBox(c.text, c.caption, c.style));
        // Whether a refusal clears the scanned flag depends on the case; see `scannedAfter` in the
        // table.
        EXPECT_EQ(b_scanned, c.scannedAfter);
        // A refused run leaves the sequence field as it was.
        EXPECT_EQ(frame->mtxtsqno->GetValue(), c.sequence);
    }
    // None of the six refusals asked for a page, and none stored a file.
    EXPECT_EQ(pageRequests(), 0u);
    EXPECT_TRUE(namesIn(out).empty());
}

// Whether a page is staged and whether the run merges follow the pages
// themselves, not the output type last read, which may say otherwise or be
// stale after a read-back that failed: when the run says it is finished
// every page is in the output folder, and a merged file holds the PDF pages
// of its own run, in order.
TEST_F(PageTransferTest, EachRunMergesThePdfPagesItFetchedWhateverTheOutputTypeLastRead) {
    frame->chkMergePDF->SetValue(true);
    auto readConfiguration = [&](const char* outputType) {
        std::string answer = testsupport::sampleConfiguration();
        // The 8 is the length of "\"Images\"" with both quotes. The first such token in the sample
        // answer is replaced by the given type, also quoted.
        answer.replace(answer.find("\"Images\""), 8, std::string("\"") + outputType + "\"");
        scanner.setReply("GET", "/api/session/configuration", {200, "application/json", answer});
        // Reads the configuration back, which sets g_scanneroutputformat.
        frame->GetConfig();
    };
    auto readConfigurationFails = [&] {
        // An answer that is not JSON makes the read-back fail and leaves the last output type in
        // place.
        scanner.setReply("GET", "/api/session/configuration", {200, "application/json", "not json"});
        wxTEST_DIALOG(frame->GetConfig(),
                      ExpectMessageBox("The scanner sent an answer that cannot be read", "Error", wxOK | wxICON_ERROR));
    };
    const std::string jpeg = "a jpeg page";
    auto pdf = [](int run, int page) { return samplepages::pdf("run " + std::to_string(run) + " page " + std::to_string(page)); };
    // Collects each page's marker text in order. From a stream holding "(run 1 page 1)", the
    // substring runs from after "(" up to ")", giving "run 1 page 1". A page without the marker
    // yields its whole stream.
    auto contents = [](const std::string& path) {
        std::vector<std::string> pages;
        for (int i = 0; i < pdfPageCount(path); ++i) {
            const std::string content = pdfPageContent(path, i);
            const std::size_t open = content.find("(run ");
            pages.push_back(open == std::string::npos ? content : content.substr(open + 1, content.find(')', open) - open - 1));
        }
        return pages;
    };
    using Pages = std::vector<std::string>;

    // The configuration says "Images", the pages come as PDF.
    readConfiguration("Images");
    // The pages below come as PDF although the configuration says "Images".
    ASSERT_EQ(g_scanneroutputformat, "Images");
    for (int page = 1; page <= 3; ++page) servePage(page, "application/pdf", pdf(1, page));
    finishedScan(3, "001");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // The three PDF pages of run 1 end up in one file, named after the first page.
    EXPECT_EQ(namesIn(out), std::set<std::string>{"Page_001.pdf"});
    EXPECT_EQ(contents(out + "/Page_001.pdf"), (Pages{"run 1 page 1", "run 1 page 2", "run 1 page 3"}));
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // Switched to PDF: the next merge holds its own run's pages only.
    readConfiguration("SinglePageColorPDFPlus2TIFs");
    // This output type reads back as "PDF".
    ASSERT_EQ(g_scanneroutputformat, "PDF");
    for (int page = 1; page <= 3; ++page) servePage(page, "application/pdf", pdf(2, page));
    // The sequence "004" follows on from run 1's three numbers.
    finishedScan(3, "004");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_001.pdf", "Page_004.pdf"}));
    // Run 1's pages are not taken into run 2's merge.
    EXPECT_EQ(contents(out + "/Page_004.pdf"), (Pages{"run 2 page 1", "run 2 page 2", "run 2 page 3"}));
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // The read-back failed, "PDF" is stale: the images are stored one by
    // one, the one PDF page among them is merged alone.
    readConfigurationFails();
    // The failed read-back leaves the earlier "PDF" in place.
    ASSERT_EQ(g_scanneroutputformat, "PDF");
    servePage(1, "image/jpeg", jpeg);
    servePage(2, "application/pdf", pdf(3, 2));
    servePage(3, "image/jpeg", jpeg);
    finishedScan(3, "007");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // Each page keeps its own number: the JPEGs become Page_007 and Page_009, and the single PDF
    // page, 008, becomes a merged file of one page.
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_001.pdf", "Page_004.pdf", "Page_007.jpeg", "Page_008.pdf",
                                                   "Page_009.jpeg"}));
    EXPECT_EQ(readFile(out + "/Page_009.jpeg"), jpeg);
    EXPECT_EQ(contents(out + "/Page_008.pdf"), Pages{"run 3 page 2"});
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // "Images" stale after a failed read-back, the pages PDF.
    readConfiguration("Images");
    readConfigurationFails();
    // The failed read-back leaves "Images" from the read just before it.
    ASSERT_EQ(g_scanneroutputformat, "Images");
    for (int page = 1; page <= 2; ++page) servePage(page, "application/pdf", pdf(4, page));
    finishedScan(2, "010");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // Five files from the earlier runs plus Page_010.pdf.
    EXPECT_EQ(namesIn(out).size(), 6u);
    EXPECT_EQ(contents(out + "/Page_010.pdf"), (Pages{"run 4 page 1", "run 4 page 2"}));
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    // After the merge no staged page is left counted.
    EXPECT_EQ(i_pdfindex, 0);
    // Two pages from "010" leave the field at "012".
    EXPECT_EQ(frame->mtxtsqno->GetValue(), "012");
    EXPECT_FALSE(b_scanned);
}

// A run stopped by the sequence number (past the largest it takes) merges
// the pages it fetched; the next run's merge does not take them in.
TEST_F(PageTransferTest, ARunStoppedByTheSequenceNumberMergesWhatItFetched) {
    frame->chkMergePDF->SetValue(true);
    for (int page = 1; page <= 3; ++page) servePage(page, "application/pdf", samplepages::pdf("page " + std::to_string(page)));
    // Page 1 takes 2147483646 and page 2 takes 2147483647. Page 3 would need one past the largest
    // int, so the run stops before asking for it.
    finishedScan(3, "2147483646");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), ExpectMessageBox("Sequence Number", "Error", wxOK | wxICON_ERROR));
    // Only the first two pages were requested.
    EXPECT_EQ(pageRequests(), 2u);
    EXPECT_EQ(namesIn(out), std::set<std::string>{"Page_2147483646.pdf"});
    // The merge holds both fetched pages, with page 2 second.
    ASSERT_EQ(pdfPageCount(out + "/Page_2147483646.pdf"), 2);
    EXPECT_NE(pdfPageContent(out + "/Page_2147483646.pdf", 1).find("(page 2)"), std::string::npos);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    // A stopped run leaves the flag set, so the next run can start.
    EXPECT_TRUE(b_scanned);

    finishedScan(1, "001");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // The next run's merged file holds only its own page.
    ASSERT_EQ(pdfPageCount(out + "/Page_001.pdf"), 1);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, FullStagedListStoresFurtherPagesAndTheMergeHoldsTheFirst200) {
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    const std::string source = testsupport::installRoot() + "earlier.pdf";
    writeFile(source, samplepages::pdf("earlier"));
    // Fills the list to one short of kMaxStagedPdfPages with copies of a real PDF, as if an
    // earlier run had staged them. Page 1 of the run then takes the last slot.
    for (i_pdfindex = 0; i_pdfindex < kMaxStagedPdfPages - 1; ++i_pdfindex) {
        s_pdffile[i_pdfindex] = s_tmppath + "earlier-" + std::to_string(i_pdfindex) + ".pdf";
        fs::copy_file(source, s_pdffile[i_pdfindex]);
    }
    // Set directly, as the first staged page would have set it.
    s_mergepdffilename = out + "/Merged.pdf";
    servePage(1, "application/pdf", samplepages::pdf("last staged"));
    servePage(2, "application/pdf", samplepages::pdf("stored"));
    // An old Page_002.pdf exists, so the page stored outside the full list meets the existence
    // question.
    writeFile(out + "/Page_002.pdf", "old");

    finishedScan(2, "001");
    // Page 1 fills the list without a question. Page 2 finds the list full and is stored on its
    // own, Yes overwriting the old file; the merge follows and the run finishes.
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                  ExpectMessageBox(wxString("Page_002.pdf") + kExists, "info", kQuestion, wxID_YES), finished());
    EXPECT_EQ(readFile(out + "/Page_002.pdf"), samplepages::pdf("stored"));
    // The merge holds exactly the full list, with the page from this run last.
    ASSERT_EQ(pdfPageCount(out + "/Merged.pdf"), kMaxStagedPdfPages);
    EXPECT_NE(pdfPageContent(out + "/Merged.pdf", kMaxStagedPdfPages - 1).find("(last staged)"), std::string::npos);
    // The copies planted as staged pages are removed after the merge too.
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, AFailedMergeStoresThePagesOneByOneAndTheRunFinishes) {
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    const std::string good = samplepages::pdf("good"), broken = "<html>not a page</html>";
    servePage(1, "application/pdf", good);
    servePage(2, "application/pdf", broken);
    finishedScan(2);

    // The middle of the message is the parser's own reason, which is not fixed, so the box is
    // matched only by its start and its end.
    const wxString head = wxString::FromUTF8("The pages could not be merged into one PDF file: " + out +
                                             "/Page_001.pdf\nThis page cannot be read as PDF: Page_002.pdf (");
    const wxString tail = ")\nThe pages are stored one by one in the output folder instead.";
    // The matcher's third argument is the text shown if the expectation fails.
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                  ExpectMessageBoxMatching([&](const wxString& text) { return text.StartsWith(head) && text.EndsWith(tail); },
                                           head + "..." + tail, "Error", wxOK | wxICON_ERROR),
                  finished());
    // After the failed merge, each page is stored as it came, the unreadable one included.
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_001.pdf", "Page_002.pdf"}));
    EXPECT_EQ(readFile(out + "/Page_001.pdf"), good);
    EXPECT_EQ(readFile(out + "/Page_002.pdf"), broken);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    // Nothing stays staged after the fallback, and the finished run clears the scanned flag.
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_FALSE(b_scanned);
}

TEST_F(PageTransferTest, YesKeepsTheOldMergedFileWholeWhenTheNewOneCannotBeWritten) {
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    std::vector<std::string> pages;
    std::size_t largest = 0;
    for (int page = 1; page <= 3; ++page) {
        pages.push_back(samplepages::pdf("page " + std::to_string(page)));
        // The largest single page sets the size limit below.
        largest = std::max(largest, pages.back().size());
        servePage(page, "application/pdf", pages.back());
    }
    // An old file holds the name the merged file will want, so the merge asks first.
    writeFile(out + "/Page_001.pdf", "older");
    finishedScan(3);

    {
        // Every page fits on the disk, the three together do not.
        testsupport::FileSizeLimit full(largest + 16);
        wxTEST_DIALOG(frame->On_GetAllImage_Click(click),
                      ExpectMessageBox(wxString::FromUTF8(out + "/Page_001.pdf") + kExists, "info", kQuestion,
                                       wxID_YES),
                      ExpectMessageBox(wxString::FromUTF8("The pages could not be merged into one PDF file: " + out +
                                                          "/Page_001.pdf\nFile too large\nThe pages are stored one "
                                                          "by one in the output folder instead."),
                                       "Error", wxOK | wxICON_ERROR),
                      // The first page's own name is the old merged file's.
                      ExpectMessageBox(wxString("Page_001.pdf") + kExists, "info", kQuestion, wxID_NO),
                      renameTo("First"), finished());
    }
    // Yes did not damage the old file, because the new merged file was never written.
    EXPECT_EQ(readFile(out + "/Page_001.pdf"), "older");
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_001.pdf", "First.pdf", "Page_002.pdf", "Page_003.pdf"}));
    EXPECT_EQ(readFile(out + "/First.pdf"), pages[0]);
    EXPECT_EQ(readFile(out + "/Page_003.pdf"), pages[2]);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

// Their only copies are left where they are and named; the next run's
// merge holds its own page only.
TEST_F(PageTransferTest, PagesAMergeCouldNotStoreEitherAreLeftAndNamedNotMergedLater) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    frame->chkMergePDF->SetValue(true);
    g_scanneroutputformat = "PDF";
    servePage(1, "application/pdf", samplepages::pdf("first"));
    servePage(2, "application/pdf", samplepages::pdf("second"));
    finishedScan(2);
    // Staged pages may be kept, the output folder is not the operator's.
    fs::permissions(s_tmppath, fs::perms::all | fs::perms::sticky_bit);
    std::string left[2];
    {
        testsupport::AsUnprivilegedUser operatorOnly;
        wxTEST_DIALOG(
            frame->On_GetAllImage_Click(click),
            ExpectMessageBox(wxString::FromUTF8("The pages could not be merged into one PDF file: " + out +
                                                "/Page_001.pdf\nPermission denied\nThe pages are stored one by one "
                                                "in the output folder instead."),
                             "Error", wxOK | wxICON_ERROR),
            ExpectMessageBoxMatching(
                [&](const wxString& text) {
                    // The names are captured while the box is up. After the run the list is
                    // cleared, as the check of i_pdfindex below shows.
                    left[0] = s_pdffile[0];
                    left[1] = s_pdffile[1];
                    return text == wxString::FromUTF8("The file could not be written: " + out +
                                                      "/Page_001.pdf\nPermission denied\nThese PDF pages could not "
                                                      "be stored and were left in the temporary folder, which the "
                                                      "system may empty when it starts again; copy them elsewhere "
                                                      "to keep them:\n" +
                                                      left[0] + "\n" + left[1]);
                },
                "the box naming both staged pages", "Error", wxOK | wxICON_ERROR),
            finished());
    }
    EXPECT_EQ(i_pdfindex, 0);
    // Both staged pages are still there: the only copies, each named in the box.
    EXPECT_EQ(namesIn(s_tmppath).size(), 2u);
    EXPECT_EQ(readFile(left[0]), samplepages::pdf("first"));
    EXPECT_EQ(readFile(left[1]), samplepages::pdf("second"));
    // Neither the merge nor the one-by-one storing left a file in the output folder.
    EXPECT_TRUE(namesIn(out).empty());

    // The next run, with a folder that takes files, merges its own page.
    servePage(1, "application/pdf", samplepages::pdf("third"));
    // Numbering goes on at 003, and the folder is writable again, for root.
    finishedScan(1, "003");
    wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
    // Only the new run's page is merged; the two left behind are not taken in.
    EXPECT_EQ(namesIn(out), std::set<std::string>{"Page_003.pdf"});
    ASSERT_EQ(pdfPageCount(out + "/Page_003.pdf"), 1);
    EXPECT_NE(pdfPageContent(out + "/Page_003.pdf", 0).find("(third)"), std::string::npos);
    // The pages left are the operator's to copy: never removed.
    EXPECT_EQ(namesIn(s_tmppath).size(), 2u);
    EXPECT_EQ(readFile(left[0]), samplepages::pdf("first"));
}

// Pages are staged only while a run is on, before its merge: the window
// closed then.
TEST_F(PageTransferTest, PagesStillStagedAreStoredWhenTheProgramCloses) {
    frame->chkMergePDF->SetValue(true);
    servePage(1, "application/pdf", samplepages::pdf("first"));
    servePage(2, "application/pdf", samplepages::pdf("second"));
    // Two PDF pages are staged with merging on and no run to merge them.
    fetch(1, "Page_001");
    fetch(2, "Page_002");
    ASSERT_EQ(i_pdfindex, 2);
    // The second page's own name is taken, so closing asks about it.
    writeFile(out + "/Page_002.pdf", "older");

    // Closing stores each staged page under its own name; no merged file is made.
    wxTEST_DIALOG(frame->Close(), ExpectMessageBox(wxString("Page_002.pdf") + kExists, "info", kQuestion, wxID_YES));
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Page_001.pdf", "Page_002.pdf"}));
    EXPECT_EQ(readFile(out + "/Page_002.pdf"), samplepages::pdf("second"));
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PageTransferTest, StagedPagesThatCannotBeStoredAtCloseAreLeftAndNamed) {
    frame->chkMergePDF->SetValue(true);
    servePage(1, "application/pdf", samplepages::pdf("first"));
    servePage(2, "application/pdf", samplepages::pdf("second"));
    fetch(1, "Page_001");
    fetch(2, "Page_002");
    ASSERT_EQ(i_pdfindex, 2);
    // The names are taken before closing, while the list still holds them.
    const std::string left[] = {s_pdffile[0], s_pdffile[1]};

    const std::string notAFolder = testsupport::installRoot() + "plain-file";
    writeFile(notAFolder, "x");
    // The output location is a plain file, so neither page can be stored.
    g_filelocation = notAFolder;
    // One box covers both pages: the first failure's reason, then the path of every page left
    // behind.
    wxTEST_DIALOG(frame->Close(),
                  ExpectMessageBox(wxString::FromUTF8("The file could not be written: " + notAFolder +
                                                      "/Page_001.pdf\nNot a directory\nThese PDF pages could not be "
                                                      "stored and were left in the temporary folder, which the "
                                                      "system may empty when it starts again; copy them elsewhere "
                                                      "to keep them:\n" +
                                                      left[0] + "\n" + left[1]),
                                   "Error", wxOK | wxICON_ERROR));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(output::folderOf(left[i]), s_tmppath);
        EXPECT_EQ(fs::path(left[i]).extension(), ".pdf") << left[i];
        EXPECT_EQ(readFile(left[i]), samplepages::pdf(i == 0 ? "first" : "second"));
        // Left as private as they were staged.
        EXPECT_EQ(fs::status(left[i]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// The folder of the staged pages takes no file of the operator's: a PDF
// page meant for the merge is stored in the output folder instead, and the
// box says so, naming where it went. That holds for a page received beside
// the staged ones and for one received in the output folder and moved.
TEST_F(PageTransferTest, APageThatCannotBeStagedIsStoredInTheOutputFolderAndTheBoxSaysSo) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    frame->chkMergePDF->SetValue(true);
    // Mode 0755 with root as owner, so the ordinary user cannot write among the staged pages.
    fs::permissions(s_tmppath, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    // The output folder is open to everyone, so the ordinary user can store the page there.
    fs::permissions(out, fs::perms::all);
    const std::string page = samplepages::pdf("alone");
    servePage(1, "application/pdf", page);
    // The output type makes no difference: with either value the PDF page is meant for the merge.
    for (const char* outputType : {"PDF", "Images"}) {
        SCOPED_TRACE(outputType);
        g_scanneroutputformat = outputType;
        // A distinct name per pass, so neither pass meets an existence question.
        const std::string name = std::string("Scan-") + outputType;
        {
            testsupport::AsUnprivilegedUser operatorOnly;
            // The box names the private folder, the system's reason, and the file the page went
            // to.
            wxTEST_DIALOG(fetch(1, name),
                          ExpectMessageBox(wxString::FromUTF8("This PDF page could not be kept for the merge: " +
                                                              s_tmppath + "\nPermission denied\nIt was stored on its "
                                                              "own in the output folder instead, apart from the "
                                                              "merged file: " + out + "/" + name + ".pdf"),
                                           "Exclamation", wxOK | wxICON_EXCLAMATION));
        }
        EXPECT_EQ(readFile(out + "/" + name + ".pdf"), page);
        // The page was not counted as staged, and not marked as staged either.
        EXPECT_EQ(i_pdfindex, 0);
        EXPECT_FALSE(b_mergefile);
    }
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Scan-PDF.pdf", "Scan-Images.pdf"}));
    EXPECT_TRUE(namesIn(s_tmppath).empty());

    // A page that cannot be stored where the operator says gets no such
    // box, only the failure's.
    writeFile(out + "/Scan-PDF.pdf", "older");
    // A folder under the new name makes the write fail after Yes with "Is a directory".
    fs::create_directory(out + "/Taken.pdf");
    g_scanneroutputformat = "PDF";
    {
        testsupport::AsUnprivilegedUser operatorOnly;
        wxTEST_DIALOG(fetch(1, "Scan-PDF"),
                      ExpectMessageBox(wxString("Scan-PDF.pdf") + kExists, "info", kQuestion, wxID_NO),
                      renameTo("Taken"),
                      ExpectMessageBox(wxString("Taken.pdf") + kExists, "info", kQuestion, wxID_YES),
                      ExpectMessageBox(wxString::FromUTF8("The file could not be written: " + out +
                                                          "/Taken.pdf\nIs a directory"),
                                       "Error", wxOK | wxICON_ERROR));
    }
    // The failed write left the old file whole.
    EXPECT_EQ(readFile(out + "/Scan-PDF.pdf"), "older");
}

TEST_F(PageTransferTest, ARunKeepsOneConnectionOpenAndGetsOnWithAScannerThatClosesEach) {
    const struct {
        const char* what;
        bool closeEach;
        int connections;
    } cases[] = {
        {"keeps connections alive", false, 1},
        // Every request finds its connection closed and opens a new one.
        {"closes each connection", true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : namesIn(out)) fs::remove(out + "/" + name);
        // A server with five pages that either keeps each connection open or closes it after every
        // answer.
        PageServer pages(5, c.closeEach);
        // The session's address is pointed at the page server, so the run's requests reach it.
        s_ipaddress = pages.address();
        finishedScan(5);
        wxTEST_DIALOG(frame->On_GetAllImage_Click(click), finished());
        for (int page = 1; page <= 5; ++page) {
            // "Page_00" plus the number holds only for pages 1 to 5.
            EXPECT_EQ(readFile(out + "/Page_00" + std::to_string(page) + ".jpeg"), PageServer::page(page)) << page;
        }
        // With connections kept alive, the run uses one. With each one closed, six are needed, one
        // per request, five of them for pages.
        EXPECT_EQ(pages.connections(), c.connections);
    }
}

// A pattern that expands to nothing (a prefix of nothing) would hide the
// page as "." and its extension: a name is asked for first, for a page and
// for the merged file.
TEST_F(PageTransferTest, ANameOfNothingIsAskedForBeforeAnythingIsStored) {
    servePage(1, "image/jpeg", "page");
    // No existence question is asked: the empty name goes straight to the rename dialog.
    wxTEST_DIALOG(fetch(1, ""), renameTo("Named"));
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Named.jpeg"}));
    EXPECT_EQ(readFile(out + "/Named.jpeg"), "page");

    frame->chkMergePDF->SetValue(true);
    servePage(2, "application/pdf", samplepages::pdf("two"));
    // Staging asks for no name, even an empty one.
    fetch(2, "");
    ASSERT_EQ(i_pdfindex, 1);
    // The merge asks for a name for the merged file before writing it.
    wxTEST_DIALOG(frame->mergepdf(), renameTo("Merged"));
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Named.jpeg", "Merged.pdf"}));
    // The merged file holds the one staged page.
    EXPECT_EQ(pdfPageCount(out + "/Merged.pdf"), 1);
}
