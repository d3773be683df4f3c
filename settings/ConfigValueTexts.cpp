// Display texts of the scanner's configuration values.
#include "settings/ConfigValueTexts.h"

#include "VELDOMain.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"


namespace {

// The scanner answers with the same fixed words in every language.
const ConfigValueText kValueTexts[] = {
    {"Duplex", &sl_l_duplex, nullptr},
    {"Simplex", &sl_l_simplex, nullptr},
    {"Color", &sl_l_color, nullptr},
    {"Gray", &sl_l_Gray, nullptr},
    {"BW", &sl_l_BW, nullptr},
    {"Color_BW", &sl_l_color_BW, nullptr},
    {"No", &sl_l_no, nullptr},
    {"Yes", &sl_l_yes, nullptr},
    {"Images", &sl_l_images, "Images"},
    {"SinglePageColorPDFPlus2TIFs", &sl_l_singlepage_c_pdf, "PDF"},
    {"Automatic", &sl_l_auto, nullptr},
    {"AutomaticAdvanced", &sl_l_auto_adv, nullptr},
    {"None", &sl_l_i_none, nullptr},
    {"Manual", &sl_l_manual, nullptr},
    {"iThresholding", &sl_l_ithersholding, nullptr},
    {"Red", &sl_l_red, nullptr},
    {"Green", &sl_l_green, nullptr},
    {"Blue", &sl_l_blue, nullptr},
    {"Orange", &sl_l_orange, nullptr},
    {"OrangeAndRed", &sl_l_orange_red, nullptr},
    {"Predominant", &sl_l_predominant, nullptr},
    {"Multiple", &sl_l_multiple, nullptr},
};

}  // namespace

const ConfigValueText* findConfigValueText(const std::string& value) {
    for (const ConfigValueText& entry : kValueTexts) {
        if (value == entry.value) {
            return &entry;
        }
    }
    return nullptr;
}

wxString VELDOFrame::LangConfigConvert(std::string value) {
    const ConfigValueText* entry = findConfigValueText(value);
    if (entry == nullptr) {
        return wxString();
    }
    if (entry->outputFormat != nullptr) {
        g_scanneroutputformat = entry->outputFormat;
    }
    // A copy: a grid cell keeps the language of the read that filled it.
    return *entry->text;
}
