// Joining staged PDF pages into one file: the plain merge, the question
// about an existing merged file, failures, and removing the staged pages.
#include "scanner/OutputFiles.h"
#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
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

namespace {

using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

const wxString kExists = " Exists, Yes, Overwrite the file, No, Rename the file";
constexpr long kQuestion = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

std::size_t entries(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// What a merged file holds: each page's content text, and the catalog's
// viewer settings.
struct MergedPdf {
    std::vector<std::string> pageContents;
    std::string pageMode;
    std::string pageLayout;
    bool hideToolbar = false;
};

MergedPdf inspect(const std::string& path) {
    PoDoFo::PdfMemDocument doc;
    doc.Load(path.c_str());
    MergedPdf merged;
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        char* data = nullptr;
        PoDoFo::pdf_long size = 0;
        doc.GetPage(i)->GetContents()->GetStream()->GetFilteredCopy(&data, &size);
        merged.pageContents.emplace_back(data, static_cast<std::size_t>(size));
        PoDoFo::podofo_free(data);
    }
    const PoDoFo::PdfDictionary& catalog = doc.GetCatalog()->GetDictionary();
    if (const PoDoFo::PdfObject* mode = catalog.GetKey("PageMode")) merged.pageMode = mode->GetName().GetName();
    if (const PoDoFo::PdfObject* layout = catalog.GetKey("PageLayout")) merged.pageLayout = layout->GetName().GetName();
    if (const PoDoFo::PdfObject* prefs = catalog.GetKey("ViewerPreferences")) {
        const PoDoFo::PdfObject* hide = prefs->GetDictionary().GetKey("HideToolbar");
        merged.hideToolbar = hide != nullptr && hide->GetBool();
    }
    return merged;
}

bool showsText(const std::string& content, const std::string& text) {
    return content.find("(" + text + ")") != std::string::npos;
}

class PdfMergeTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = TestFrame::create();
        out = testsupport::installRoot() + "out";
        fs::create_directory(out);
        g_filelocation = out;
        s_mergepdffilename = out + "/Scan_001.pdf";
    }

    // Stages one sample page per text, as page transfer does.
    void stage(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            const std::string source = testsupport::installRoot() + "source.pdf";
            writeFile(source, samplepages::pdf(text));
            std::string staged;
            ASSERT_EQ(output::stagePdfPage(source, s_tmppath, staged), 0);
            s_pdffile[i_pdfindex++] = staged;
            fs::remove(source);
        }
    }

    TestFrame* frame = nullptr;
    std::string out;
};

}  // namespace

TEST_F(PdfMergeTest, PagesFollowTheStagedOrderWithTheViewerSettings) {
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{"only page"}, std::vector<std::string>{"page 1", "page 2", "page 3"}}) {
        SCOPED_TRACE(texts.size());
        std::vector<std::string> sources;
        for (const std::string& text : texts) {
            sources.push_back(testsupport::installRoot() + text + ".pdf");
            writeFile(sources.back(), samplepages::pdf(text));
        }
        const std::string target = out + "/merged.pdf";
        ASSERT_EQ(output::mergePdfFiles(sources, target), "");

        const MergedPdf merged = inspect(target);
        ASSERT_EQ(merged.pageContents.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(showsText(merged.pageContents[i], texts[i])) << i;
        }
        EXPECT_EQ(merged.pageMode, "UseOutlines");
        EXPECT_EQ(merged.pageLayout, "TwoColumnLeft");
        EXPECT_TRUE(merged.hideToolbar);
    }
}

TEST_F(PdfMergeTest, PlainMergeReportsWhatItCannotReadOrWrite) {
    const std::string good = testsupport::installRoot() + "good.pdf";
    const std::string broken = testsupport::installRoot() + "broken.pdf";
    writeFile(good, samplepages::pdf("good"));
    writeFile(broken, "<html>Not Found</html>");
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::string target;
    };
    const Case cases[] = {
        {"first page unreadable", {broken, good}, out + "/a.pdf"},
        {"later page unreadable", {good, broken}, out + "/b.pdf"},
        {"page missing", {good, out + "/gone.pdf"}, out + "/c.pdf"},
        {"folder missing", {good}, out + "/no-such-folder/d.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(output::mergePdfFiles(c.pages, c.target), "");
        EXPECT_FALSE(fs::exists(c.target));
    }
    EXPECT_EQ(entries(out), 0u);
}

TEST_F(PdfMergeTest, NothingStagedAsksNothingAndWritesNothing) {
    writeFile(s_mergepdffilename, "older");
    i_pdfindex = 0;
    frame->mergepdf();  // an unexpected box would fail the test
    EXPECT_EQ(readFile(s_mergepdffilename), "older");
    EXPECT_EQ(entries(out), 1u);
}

TEST_F(PdfMergeTest, ExistingMergedFileIsAskedAboutWithItsFullPath) {
    const wxString question = wxString::FromUTF8(out + "/Scan_001.pdf") + kExists;
    auto rename = [](const char* name) {
        return ExpectDialog<DiagFileName>([name](DiagFileName* d) {
            d->mtxtNewFilename->SetValue(name);
            return wxID_OK;
        });
    };

    // Yes: the old file makes way.
    writeFile(s_mergepdffilename, "older");
    stage({"p1", "p2"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_YES));
    EXPECT_EQ(inspect(out + "/Scan_001.pdf").pageContents.size(), 2u);
    frame->freePDFmem();

    // No and a new name: written there, the old file kept.
    writeFile(s_mergepdffilename, "older");
    stage({"p1", "p2", "p3"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename("Renamed"));
    EXPECT_EQ(readFile(out + "/Scan_001.pdf"), "older");
    EXPECT_EQ(s_mergepdffilename, out + "/Renamed.pdf");
    EXPECT_EQ(inspect(out + "/Renamed.pdf").pageContents.size(), 3u);
    frame->freePDFmem();

    // A new name that is taken too is asked about in turn.
    s_mergepdffilename = out + "/Scan_001.pdf";
    stage({"p1"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO), rename("Renamed"),
                  ExpectMessageBox(wxString::FromUTF8(out + "/Renamed.pdf") + kExists, "info", kQuestion, wxID_NO),
                  rename("Third"));
    EXPECT_EQ(inspect(out + "/Renamed.pdf").pageContents.size(), 3u);
    EXPECT_EQ(inspect(out + "/Third.pdf").pageContents.size(), 1u);
    frame->freePDFmem();

    // No and the dialog closed: nothing written, the staged pages still go.
    s_mergepdffilename = out + "/Scan_001.pdf";
    stage({"p1", "p2"});
    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBox(question, "info", kQuestion, wxID_NO),
                  ExpectDialog<DiagFileName>([](DiagFileName*) { return wxID_CANCEL; }));
    EXPECT_EQ(readFile(out + "/Scan_001.pdf"), "older");
    EXPECT_EQ(entries(out), 3u);
    frame->freePDFmem();
    EXPECT_EQ(entries(s_tmppath), 0u);
}

TEST_F(PdfMergeTest, UnreadableStagedPageIsReportedAndNoFileIsWritten) {
    stage({"p1"});
    const std::string broken = s_tmppath + "broken.pdf";
    writeFile(broken, "<html>Not Found</html>");
    s_pdffile[i_pdfindex++] = broken;

    wxTEST_DIALOG(frame->mergepdf(), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(fs::exists(s_mergepdffilename));
    frame->freePDFmem();
    EXPECT_EQ(entries(s_tmppath), 0u);
}

TEST_F(PdfMergeTest, FreeingRemovesTheStagedPagesEvenWhenOneIsGone) {
    stage({"p1", "p2", "p3"});
    const std::string kept = s_pdffile[2];
    fs::remove(s_pdffile[1]);
    frame->freePDFmem();
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_EQ(entries(s_tmppath), 0u);
    // The entries keep their texts; only the count says which are valid.
    EXPECT_EQ(s_pdffile[2], kept);
}

TEST_F(PdfMergeTest, StagingKeepsPagesOfTheSameNameApart) {
    const std::string source = testsupport::installRoot() + "page.pdf";
    writeFile(source, samplepages::pdf("same"));
    std::string first, second;
    ASSERT_EQ(output::stagePdfPage(source, s_tmppath, first), 0);
    ASSERT_EQ(output::stagePdfPage(source, s_tmppath, second), 0);
    EXPECT_NE(first, second);
    for (const std::string& staged : {first, second}) {
        EXPECT_EQ(staged.rfind(s_tmppath, 0), 0u) << staged;
        EXPECT_EQ(readFile(staged), readFile(source));
        EXPECT_EQ(fs::status(staged).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string none;
    EXPECT_EQ(output::stagePdfPage(source, out + "/no-such-folder/", none), ENOENT);
    EXPECT_EQ(output::stagePdfPage(out + "/gone.pdf", s_tmppath, none), ENOENT);
    EXPECT_EQ(none, "");
    EXPECT_EQ(entries(s_tmppath), 2u);
}
