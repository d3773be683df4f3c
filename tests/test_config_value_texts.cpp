// The display texts of the scanner's configuration values, and the output
// type they record.
#include "VELDOMain.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

namespace {

class ConfigValueTextTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = TestFrame::create();
        // The language tables are reset to table 0 for each test, so a language chosen by an
        // earlier test does not carry into the English texts expected here.
        CopyLanguage(0);
    }

    // LangConfigConvert does two things, as the tests show. It returns the display text of a
    // protocol word. As a side effect it may also record g_scanneroutputformat, which the last
    // test checks.
    wxString convert(const std::string& value) { return frame->LangConfigConvert(value); }

    TestFrame* frame = nullptr;
};

}  // namespace

// Most words map to themselves. Three get a different form: "SinglePageColorPDFPlus2TIFs" becomes
// "ColorPDF/Tiff", "AutomaticAdvanced" becomes "Automatic (Advanced)" and "OrangeAndRed" becomes
// "Orange And Red".
TEST_F(ConfigValueTextTest, EveryProtocolValueHasItsEnglishText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Duplex", "Duplex"},
        {"Simplex", "Simplex"},
        {"Color", "Color"},
        {"Gray", "Gray"},
        {"BW", "BW"},
        {"Color_BW", "Color_BW"},
        {"No", "No"},
        {"Yes", "Yes"},
        {"Images", "Images"},
        {"SinglePageColorPDFPlus2TIFs", "ColorPDF/Tiff"},
        {"Automatic", "Automatic"},
        {"AutomaticAdvanced", "Automatic (Advanced)"},
        {"None", "None"},
        {"Manual", "Manual"},
        {"iThresholding", "iThresholding"},
        {"Red", "Red"},
        {"Green", "Green"},
        {"Blue", "Blue"},
        {"Orange", "Orange"},
        {"OrangeAndRed", "Orange And Red"},
        {"Predominant", "Predominant"},
        {"Multiple", "Multiple"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(convert(value), wxString::FromUTF8(text));
    }
}

TEST_F(ConfigValueTextTest, OnlyTheExactWordIsKnown) {
    // The match is exact, so any change of case, a leading or trailing space, or a newline gives
    // an empty string. A display text fed back in is also unknown, so a text can never be
    // converted a second time.
    for (const char* value : {"duplex", "DUPLEX", " Duplex", "Duplex ", "", "Automatic (Advanced)", "ColorPDF/Tiff",
                              "PDF", "Orange And Red", "Colour", "Automatic\n"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(convert(value), wxString());
    }
    // A byte string with a zero inside is not the word before the zero.
    EXPECT_EQ(convert(std::string("Red\0X", 5)), wxString());
}

TEST_F(ConfigValueTextTest, TextsFollowTheCurrentLanguage) {
    // For languages 1 and 2, each word's text must equal that language's sl_l_ global and must
    // differ from the English word. A word with no entry still gives an empty string.
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        CopyLanguage(language);
        EXPECT_EQ(convert("Duplex"), sl_l_duplex);
        EXPECT_NE(convert("Duplex"), "Duplex");
        EXPECT_EQ(convert("AutomaticAdvanced"), sl_l_auto_adv);
        EXPECT_EQ(convert("SinglePageColorPDFPlus2TIFs"), sl_l_singlepage_c_pdf);
        EXPECT_EQ(convert("OrangeAndRed"), sl_l_orange_red);
        EXPECT_EQ(convert("Multiple"), sl_l_multiple);
        EXPECT_EQ(convert("Bogus"), wxString());
    }
    // The result is a copy, not a view of the current text.
    const wxString simplified = convert("Simplex");
    // The value held in simplified was taken under language 2 in the last loop pass. It must keep
    // its text after the switch back to table 0.
    CopyLanguage(0);
    EXPECT_EQ(convert("Simplex"), "Simplex");
    EXPECT_EQ(simplified, wxString::FromUTF8("单面"));
}

TEST_F(ConfigValueTextTest, OutputTypeWordsRecordTheScannerOutputFormat) {
    // The test relies on nothing having been recorded before it runs.
    EXPECT_EQ(g_scanneroutputformat, "");
    struct Step {
        const char* value;
        const char* recorded;
    };
    // Only two exact words change the record: "SinglePageColorPDFPlus2TIFs" records "PDF" and
    // "Images" records "Images". Every other word leaves the last value in place, including "PDF"
    // itself, lowercase "images" and the empty string. For example, "Color" after the PDF word
    // still leaves "PDF".
    const Step steps[] = {
        {"Color", ""},  // nothing recognised yet
        {"SinglePageColorPDFPlus2TIFs", "PDF"},
        {"Color", "PDF"},
        {"PDF", "PDF"},
        {"images", "PDF"},
        {"Images", "Images"},
        {"AutomaticAdvanced", "Images"},
        {"", "Images"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        convert(step.value);
        EXPECT_EQ(g_scanneroutputformat, step.recorded);
    }
}
