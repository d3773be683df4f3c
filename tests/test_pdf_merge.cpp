// Joining staged PDF pages into one file: the plain merge, the question
// about an existing merged file, failures, and removing the staged pages.
#include "scanner/OutputFiles.h"
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/HardConditions.h"
#include "support/RealDialog.h"
#include "support/SamplePages.h"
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

using testsupport::namesIn;
using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

// The expected question is the full path of the target followed directly by this text, which
// starts with a space so the two join cleanly, as in "<out>/Scan_001.pdf Exists, ...".
const wxString kExists = " Exists, Yes, Overwrite the file, No, Rename the file";
// Every overwrite question must carry this style: Yes and No buttons, No as the default, and the
// question icon. ExpectMessageBox checks the style as well as the text.
constexpr long kQuestion = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

// What a merged file holds: each page's content text, and the catalog's
// viewer settings.
struct MergedPdf {
    // Holds one entry per page in page order: the content stream after its filters are decoded, so
    // that showsText can search it as plain operators.
    std::vector<std::string> pageContents;
    // Stays empty when the catalog has no PageMode key; the same holds for pageLayout and
    // PageLayout.
    std::string pageMode;
    std::string pageLayout;
    // Stays false unless the catalog has a ViewerPreferences dictionary whose HideToolbar entry is
    // present and true.
    bool hideToolbar = false;
};

// Reads a file back with PoDoFo rather than through the program's merge code, so the checks see
// the file as another PDF reader would.
MergedPdf inspect(const std::string& path) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    MergedPdf merged;
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        char* data = nullptr;
        PoDoFo::pdf_long size = 0;
        // GetFilteredCopy allocates a buffer that the caller owns, which is why it is freed with
        // podofo_free once the bytes are copied.
        doc.GetPage(i)->GetContents()->GetStream()->GetFilteredCopy(&data, &size);
        // The copy uses the explicit size, so NUL bytes inside the decoded stream do not cut the
        // text short.
        merged.pageContents.emplace_back(data, static_cast<std::size_t>(size));
        PoDoFo::podofo_free(data);
    }
    const PoDoFo::PdfDictionary& catalog = doc.GetCatalog()->GetDictionary();
    // PDF names are read without their leading slash, which is why the tests compare against
    // "UseOutlines" and "TwoColumnLeft".
    if (const PoDoFo::PdfObject* mode = catalog.GetKey("PageMode")) merged.pageMode = mode->GetName().GetName();
    if (const PoDoFo::PdfObject* layout = catalog.GetKey("PageLayout")) merged.pageLayout = layout->GetName().GetName();
    if (const PoDoFo::PdfObject* prefs = catalog.GetKey("ViewerPreferences")) {
        const PoDoFo::PdfObject* hide = prefs->GetDictionary().GetKey("HideToolbar");
        merged.hideToolbar = hide != nullptr && hide->GetBool();
    }
    return merged;
}

// Looks for the text as a literal string operand. For "page 2" it searches for "(page 2)", which
// does not match inside "(page 21)" because the closing parenthesis must follow.
bool showsText(const std::string& content, const std::string& text) {
    return content.find("(" + text + ")") != std::string::npos;
}

class PdfMergeTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Each test gets its own frame, and mergepdf and freePDFmem act on the globals set up
        // below.
        frame = TestFrame::create();
        out = testsupport::installRoot() + "out";
        fs::create_directory(out);
        // Merges land in out, and s_mergepdffilename is the default target that the overwrite
        // question names.
        g_filelocation = out;
        s_mergepdffilename = out + "/Scan_001.pdf";
    }

    // Stages one sample page per text, as page transfer does: a private
    // file in the staging folder, named after the text as a page.
    void stage(const std::vector<std::string>& texts) {
        // Each text fills slot i_pdfindex of both page arrays, and then the count goes up by one.
        // The order of the texts is therefore the page order that mergepdf sees.
        for (const std::string& text : texts) {
            std::string staged;
            int fd = -1;
            // A result of 0 means success and an open descriptor. The descriptor is closed at once
            // because writeFile writes the content again by path.
            ASSERT_EQ(output::makePrivateFile(s_tmppath, "staged-", ".pdf", staged, fd), 0);
            ::close(fd);
            writeFile(staged, samplepages::pdf(text));
            // The page name is the name under which the page is stored alone when the merge fails;
            // for example, "p1" becomes out/p1.pdf in the unreadable-page test.
            s_pdfpagename[i_pdfindex] = text;
            s_pdffile[i_pdfindex++] = staged;
        }
    }

    TestFrame* frame = nullptr;
    std::string out;
};

}  // namespace

// The same checks run for a single page and for three pages, so an off-by-one in the page loop
// shows in one of the two runs.
TEST_F(PdfMergeTest, PagesFollowTheStagedOrderWithTheViewerSettings) {
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{"only page"}, std::vector<std::string>{"page 1", "page 2", "page 3"}}) {
        SCOPED_TRACE(texts.size());
        std::vector<std::string> sources;
        for (const std::string& text : texts) {
            // The sources are written outside out, so out holds only the merge result.
            sources.push_back(testsupport::installRoot() + text + ".pdf");
            writeFile(sources.back(), samplepages::pdf(text));
        }
        // Sequence used here: create in the folder, merge into the open file, then finish. The
        // path is read only after finish returns 0.
        output::PendingFile file;
        ASSERT_EQ(file.create(out + "/"), 0);
        // A MergeFailure that tests false means that every page was read and written.
        ASSERT_FALSE(output::mergePdfFiles(sources, file));
        ASSERT_EQ(file.finish(), 0);
        const std::string target = file.path();
        const MergedPdf merged = inspect(target);
        // The count is asserted before the loop, so indexing beyond the pages can never happen.
        ASSERT_EQ(merged.pageContents.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(showsText(merged.pageContents[i], texts[i])) << i;
        }
        EXPECT_EQ(merged.pageMode, "UseOutlines");
        EXPECT_EQ(merged.pageLayout, "TwoColumnLeft");
        EXPECT_TRUE(merged.hideToolbar);
    }
}

TEST_F(PdfMergeTest, PlainMergeSaysWhichPageItCannotReadOrWhyItCannotWrite) {
    const std::string good = testsupport::installRoot() + "good.pdf";
    const std::string broken = testsupport::installRoot() + "broken.pdf";
    writeFile(good, samplepages::pdf("good"));
    // HTML text stands for a page that downloaded as an error page; no PDF parser will accept it.
    writeFile(broken, "<html>Not Found</html>");
    using Kind = output::MergeFailure::Kind;
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        Kind kind;
        std::size_t page;
        int error;
        // When not 0, the merge and finish run under testsupport::FileSizeLimit with this value.
        rlim_t diskTakes;  // 0: no limit
    };
    // The page index counts from 0 within each case's list. The missing page is a path in out that
    // is never created.
    const Case cases[] = {
        {"first page unreadable", {broken, good}, Kind::PageUnreadable, 0, 0, 0},
        {"later page unreadable", {good, broken}, Kind::PageUnreadable, 1, 0, 0},
        {"page missing", {good, out + "/gone.pdf"}, Kind::PageUnreadable, 1, 0, 0},
        // The library itself never notices.
        {"disk full", {good, good, good}, Kind::NotWritten, 0, EFBIG, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        output::PendingFile file;
        ASSERT_EQ(file.create(out + "/"), 0);
        output::MergeFailure failure;
        // finish is called while the limit is still in scope, so data written at finish is bounded
        // too. It must report the same errno that the merge result carries.
        if (c.diskTakes != 0) {
            testsupport::FileSizeLimit limit(c.diskTakes);
            failure = output::mergePdfFiles(c.pages, file);
            EXPECT_EQ(file.finish(), c.error);
        } else {
            // For unreadable pages finish is never called. The final check shows that the
            // abandoned PendingFile leaves nothing in out.
            failure = output::mergePdfFiles(c.pages, file);
        }
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.error, c.error);
        // Only an unreadable page has a page index and text from the library to check.
        if (c.kind == Kind::PageUnreadable) {
            EXPECT_EQ(failure.page, c.page);
            EXPECT_FALSE(failure.libraryText.empty());
        }
    }
    // After all four cases, including the failed finish, no partial or temporary file is left in
    // out.
    EXPECT_TRUE(namesIn(out).empty());
}

TEST_F(PdfMergeTest, NothingStagedAsksNothingAndWritesNothing) {
    writeFile(s_mergepdffilename, "older");
    // A count of 0 is what "nothing staged" means to mergepdf.
    i_pdfindex = 0;
    frame->mergepdf();  // an unexpected box would fail the test
    EXPECT_EQ(readFile(s_mergepdffilename), "older");
    // The old file is untouched and remains the only name in out.
    EXPECT_EQ(namesIn(out).size(), 1u);
}

TEST_F(PdfMergeTest, ExistingMergedFileIsAskedAboutWithItsFullPath) {
    // The question names the target by its full path, not by its file name alone.
    const wxString question = wxString::FromUTF8(out + "/Scan_001.pdf") + kExists;
    // Makes a dialog expectation that types the name into the field and ends with OK. The program
    // adds ".pdf", so "Renamed" becomes out/Renamed.pdf.
    auto rename = [](const char* name) {
        return ExpectDialog<DiagFileName>([name](DiagFileName* d) {
            d->mtxtNewFilename->SetValue(name);
            return wxID_OK;
        });
    };

    // Yes: the old file makes way.
    writeFile(s_mergepdffilename, "older");
    stage({"p1", "p2"});
    // wxTEST_DIALOG runs mergepdf and requires exactly these dialogs in this order; a missing or
    // extra one fails the test.
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_YES));
    EXPECT_EQ(inspect(out + "/Scan_001.pdf").pageContents.size(), 2u);
    // Freeing between rounds resets the staged count and removes the staged files, so the next
    // stage call starts again at slot 0.
    frame->freePDFmem();

    // No and a new name: written there, the old file kept.
    writeFile(s_mergepdffilename, "older");
    stage({"p1", "p2", "p3"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename("Renamed"));
    EXPECT_EQ(readFile(out + "/Scan_001.pdf"), "older");
    // After a rename, s_mergepdffilename holds the new target. This is why the later rounds set it
    // back to Scan_001.pdf explicitly.
    EXPECT_EQ(s_mergepdffilename, out + "/Renamed.pdf");
    EXPECT_EQ(inspect(out + "/Renamed.pdf").pageContents.size(), 3u);
    frame->freePDFmem();

    // A new name that is taken too is asked about in turn.
    s_mergepdffilename = out + "/Scan_001.pdf";
    stage({"p1"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename("Renamed"),
                  ExpectMessageBox(wxString::FromUTF8(out + "/Renamed.pdf") + kExists, "info", kQuestion, wxID_NO),
                  rename("Third"));
    // The No answers kept Renamed.pdf with the three pages of the earlier round.
    EXPECT_EQ(inspect(out + "/Renamed.pdf").pageContents.size(), 3u);
    EXPECT_EQ(inspect(out + "/Third.pdf").pageContents.size(), 1u);
    frame->freePDFmem();

    // No and the dialog ended without a name (Escape on screen, OK on an
    // empty field): the question comes again; never a hidden ".pdf", never
    // the pages dropped.
    s_mergepdffilename = out + "/Scan_001.pdf";
    stage({"p1", "p2"});
    // Here the real dialog is shown and Escape is pressed on it, instead of a result code being
    // returned.
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO),
                  ExpectRealDialog<DiagFileName>([](DiagFileName*) { testsupport::pressKey(WXK_ESCAPE); }),
                  ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename(""),
                  ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename("Fourth"));
    EXPECT_EQ(readFile(out + "/Scan_001.pdf"), "older");
    EXPECT_EQ(inspect(out + "/Fourth.pdf").pageContents.size(), 2u);
    // Exactly these four names are in out, with no stray ".pdf" file from the empty name.
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Scan_001.pdf", "Renamed.pdf", "Third.pdf", "Fourth.pdf"}));
    frame->freePDFmem();
    // Freeing after the renames still empties the staging folder.
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PdfMergeTest, AnUnreadableStagedPageIsNamedAndEveryPageIsStoredAlone) {
    stage({"p1"});
    const std::string broken = s_tmppath + "broken.pdf";
    writeFile(broken, "<html>Not Found</html>");
    // The broken page is staged by hand under the name Scan_002, which the error message must cite
    // with ".pdf" added.
    s_pdfpagename[i_pdfindex] = "Scan_002";
    s_pdffile[i_pdfindex++] = broken;

    // Only the start of the message is fixed. Everything after the opening parenthesis is the
    // library's own text and is not compared.
    const wxString head = wxString::FromUTF8("The pages could not be merged into one PDF file: " + out +
                                             "/Scan_001.pdf\nThis page cannot be read as PDF: Scan_002.pdf (");
    wxTEST_DIALOG(frame->mergepdf(),
                  ExpectMessageBoxMatching([&](const wxString& text) { return text.StartsWith(head); }, head + "...",
                                           "Error", wxOK | wxICON_ERROR));
    // The failed merge leaves no file at the target.
    EXPECT_FALSE(fs::exists(s_mergepdffilename));
    // Each staged page is copied to out under its page name byte for byte, the unreadable page
    // included.
    EXPECT_EQ(readFile(out + "/p1.pdf"), samplepages::pdf("p1"));
    EXPECT_EQ(readFile(out + "/Scan_002.pdf"), "<html>Not Found</html>");
    // The failed merge resets the count itself, and the later free still empties the staging
    // folder.
    EXPECT_EQ(i_pdfindex, 0);
    frame->freePDFmem();
    EXPECT_TRUE(namesIn(s_tmppath).empty());
}

TEST_F(PdfMergeTest, FreeingRemovesTheStagedPagesEvenWhenOneIsGone) {
    stage({"p1", "p2", "p3"});
    // The third page's path is kept for the check after freeing.
    const std::string kept = s_pdffile[2];
    // The second staged file is removed, so freeing meets a missing file in the middle of the
    // list.
    fs::remove(s_pdffile[1]);
    frame->freePDFmem();
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_TRUE(namesIn(s_tmppath).empty());
    // The entries keep their texts; only the count says which are valid.
    EXPECT_EQ(s_pdffile[2], kept);
}

