// The Profile and Scan pages' choices, one table each: for every item, in
// the order the choice lists it, the word the scanner reads and writes and
// the text shown for it. An item's position is its index, which the profiles
// store and the requests are built from; the enumerators name them.
#pragma once

#include "settings/LangText.h"

#include <wx/string.h>

#include <cstddef>
#include <iterator>
#include <string>

struct ChoiceItem {
    const char* word;                  // as the scanner writes it
    const wxString* text;              // current text shown for it
    const char* outputType = nullptr;  // the output type it names, if any
};

// AutoStart on the Scan page and skipping blank pages: the index is sent.
struct YesNoChoice {
    enum Index : int { kNo, kYes, kCount };
    static constexpr ChoiceItem items[] = {{"No", &sl_l_no}, {"Yes", &sl_l_yes}};
};

// The resolution's items are numbers, the same in every language.
struct DpiChoice {
    enum Index : int { k300, k200, kCount };
    static constexpr int dots[] = {300, 200};
};

struct SideChoice {
    enum Index : int { kDuplex, kSimplex, kCount };
    static constexpr ChoiceItem items[] = {{"Duplex", &sl_l_duplex}, {"Simplex", &sl_l_simplex}};
};

struct ColorChoice {
    enum Index : int { kColor, kGray, kBw, kColorBw, kCount };
    static constexpr ChoiceItem items[] = {
        {"Color", &sl_l_color}, {"Gray", &sl_l_Gray}, {"BW", &sl_l_BW}, {"Color_BW", &sl_l_color_BW}};
};

struct OutputChoice {
    enum Index : int { kImages, kPdf, kCount };
    static constexpr ChoiceItem items[] = {{"Images", &sl_l_images, "Images"},
                                           {"SinglePageColorPDFPlus2TIFs", &sl_l_singlepage_c_pdf, "PDF"}};
    // The output type the item names, as the recorded scanner output type
    // (g_scanneroutputformat) holds it.
    static constexpr const char* type(Index index) { return items[index].outputType; }
};

struct AutoBrightChoice {
    enum Index : int { kNone, kAutomatic, kCount };
    static constexpr ChoiceItem items[] = {{"None", &sl_l_i_none}, {"Automatic", &sl_l_auto}};
};

struct BinarizationChoice {
    enum Index : int { kThresholding, kNone, kCount };
    static constexpr ChoiceItem items[] = {{"iThresholding", &sl_l_ithersholding}, {"None", &sl_l_i_none}};
};

// Background smoothing and foreground boldness.
struct AdvancedModeChoice {
    enum Index : int { kNone, kAutomatic, kAdvanced, kCount };
    static constexpr ChoiceItem items[] = {
        {"None", &sl_l_i_none}, {"Automatic", &sl_l_auto}, {"AutomaticAdvanced", &sl_l_auto_adv}};
};

struct DropOutChoice {
    enum Index : int { kNone, kRed, kGreen, kBlue, kOrange, kOrangeAndRed, kPredominant, kMultiple, kCount };
    static constexpr ChoiceItem items[] = {
        {"None", &sl_l_i_none},           {"Red", &sl_l_red},       {"Green", &sl_l_green},
        {"Blue", &sl_l_blue},             {"Orange", &sl_l_orange}, {"OrangeAndRed", &sl_l_orange_red},
        {"Predominant", &sl_l_predominant}, {"Multiple", &sl_l_multiple}};
};

struct BalanceChoice {
    enum Index : int { kNone, kAutomatic, kAdvanced, kManual, kCount };
    static constexpr ChoiceItem items[] = {{"None", &sl_l_i_none},
                                           {"Automatic", &sl_l_auto},
                                           {"AutomaticAdvanced", &sl_l_auto_adv},
                                           {"Manual", &sl_l_manual}};
};

static_assert(std::size(YesNoChoice::items) == YesNoChoice::kCount);
static_assert(std::size(DpiChoice::dots) == DpiChoice::kCount);
static_assert(std::size(SideChoice::items) == SideChoice::kCount);
static_assert(std::size(ColorChoice::items) == ColorChoice::kCount);
static_assert(std::size(OutputChoice::items) == OutputChoice::kCount);
static_assert(std::size(AutoBrightChoice::items) == AutoBrightChoice::kCount);
static_assert(std::size(BinarizationChoice::items) == BinarizationChoice::kCount);
static_assert(std::size(AdvancedModeChoice::items) == AdvancedModeChoice::kCount);
static_assert(std::size(DropOutChoice::items) == DropOutChoice::kCount);
static_assert(std::size(BalanceChoice::items) == BalanceChoice::kCount);
// The colour balance's advanced-mode rule is the smoothing and boldness one.
static_assert(int{BalanceChoice::kAdvanced} == int{AdvancedModeChoice::kAdvanced});
static_assert(int{BalanceChoice::kNone} == int{AdvancedModeChoice::kNone});

// The word of a choice's index, or nullptr when the index is not one of the
// choice's items.
template <std::size_t N>
const char* choiceWord(const ChoiceItem (&items)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? items[index].word : nullptr;
}

// The item whose word equals `word` byte for byte in any choice, or nullptr:
// other letter case, blanks around the word and unknown words have no text.
// A word shared by choices has the same text in each.
const ChoiceItem* findConfigValueText(const std::string& word);
