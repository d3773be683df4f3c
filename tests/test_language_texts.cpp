// The language tables and the copy into the current texts and picture paths.
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <clocale>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Names used in failure messages; index i matches table column i.
const char* const kLanguageName[kLanguageCount] = {"English", "Traditional", "Simplified"};

// Every text and path equals what a copy of `language` on `imagepath` writes.
void expectCopied(int language, const std::string& imagepath) {
    // Each text target must equal its row's column for `language`.
    for (const LangRow& row : langTextRows())
        EXPECT_EQ(*row.target, wxString(row.text[language]))
            << row.name << " in " << kLanguageName[language];
    // Each picture target must be the image folder followed by the row's relative path for
    // `language`, converted from UTF-8.
    for (const PictureRow& row : langPictureRows())
        EXPECT_EQ(*row.target, wxString::FromUTF8(imagepath + pictureRelativePath(row, language)))
            << row.name << " in " << kLanguageName[language];
}

// Switches the C library to the plain "C" locale for one scope, so that a
// text built through the locale converter would lose its Chinese characters.
class PlainLocale {
public:
    // The current locale name is copied into a string at once, because the pointer setlocale
    // returns may be overwritten by the next call.
    PlainLocale() : saved_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    // Puts the saved locale back when the scope ends, so later tests run under the original one.
    ~PlainLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

}  // namespace

TEST(LanguageTables, RowsAreDistinctAndEveryLanguageIsFilledIn) {
    // 117 texts plus 35 pictures gives the 152 expected below.
    ASSERT_EQ(langTextRows().size(), 117u);
    ASSERT_EQ(langPictureRows().size(), 35u);

    // If two rows shared a target or a name, the set would hold fewer than 152 entries.
    std::set<const wxString*> targets;
    std::set<std::string> names;
    for (const LangRow& row : langTextRows()) {
        targets.insert(row.target);
        names.insert(row.name);
        const std::string name = row.name;
        // rfind with position 0 only matches at the start, so this is a prefix test.
        EXPECT_TRUE(name.rfind("st_", 0) == 0 || name.rfind("ss_", 0) == 0 || name.rfind("sl_", 0) == 0)
            << name;
    }
    for (const PictureRow& row : langPictureRows()) {
        targets.insert(row.target);
        names.insert(row.name);
        EXPECT_EQ(std::string(row.name).rfind("si_", 0), 0u) << row.name;
    }
    EXPECT_EQ(targets.size(), 152u);
    EXPECT_EQ(names.size(), 152u);

    // No Chinese column left in English by mistake (only a unit and a
    // method's proper name stay the same), and every HTTP status number
    // survives the translation.
    const std::set<std::string> sameInEveryLanguage = {"ss_dpi", "sl_l_ithersholding"};
    // Matches three digits in parentheses, such as "(405)" in a text like ss_session_create.
    const std::wregex status(L"\\(\\d{3}\\)");
    for (const LangRow& row : langTextRows()) {
        const std::wstring english = row.text[0];
        std::wsmatch number;
        // Only the first status number in the English text is checked.
        const bool hasStatus = std::regex_search(english, number, status);
        for (int language = 1; language < kLanguageCount; ++language) {
            const std::wstring text = row.text[language];
            EXPECT_FALSE(text.empty()) << row.name << " in " << kLanguageName[language];
            // A translation may equal the English text only for the two listed rows, and for those
            // it must.
            EXPECT_EQ(text == english, sameInEveryLanguage.count(row.name) == 1)
                << row.name << " in " << kLanguageName[language];
            if (hasStatus) {
                // The translation must contain the same parenthesised number as the English text.
                EXPECT_NE(text.find(number.str()), std::wstring::npos)
                    << row.name << " in " << kLanguageName[language];
            }
        }
    }
}

TEST(LanguageCopy, LastLanguageCopiedOwnsEveryTextAndPath) {
    s_imagepath = "/pictures/images/";
    // The sequences cover switching back, a single switch in each direction, and the same language
    // twice; the last copy must win each time.
    const std::vector<std::vector<int>> sequences = {{0, 1, 0}, {1, 2}, {2, 1}, {2, 2}};
    for (const std::vector<int>& sequence : sequences) {
        // Sequences follow one another without a reset, so each starts from what the previous one
        // left.
        for (int language : sequence) CopyLanguage(language);
        SCOPED_TRACE("after the sequence ending in " + std::string(kLanguageName[sequence.back()]));
        expectCopied(sequence.back(), s_imagepath);
    }
}

TEST(LanguageCopy, QuotedTextsSurviveAnyLocale) {
    // The plain locale holds for the whole test, including every copy below.
    PlainLocale plain;
    struct Case {
        // A reference, so each check reads the global as the copy just before it left it.
        const wxString& text;
        int language;
        const char* utf8;
    };
    const Case cases[] = {
        {ss_auto_start, 1, u8"自動䦕始"},
        {ss_auto_start, 2, u8"自动开始"},
        {st_profile, 1, u8"預設"},
        {st_profile, 2, u8"配置文件"},
        {ss_profile, 1, u8"預設"},
        {ss_profile, 2, u8"配置文件"},
        {ss_information, 0, "Information"},
        {ss_info, 0, "info"},
        {ss_information, 1, u8"信息"},
        {ss_info, 1, u8"信息"},
        {ss_information, 2, u8"信息"},
        {ss_info, 2, u8"信息"},
        {ss_dpi, 0, "DPI"},
        {ss_dpi, 1, "DPI"},
        {ss_dpi, 2, "DPI"},
        {ss_file_exists, 0, " Exists, Yes, Overwrite the file, No, Rename the file"},
        {ss_file_exists, 1, u8" 存在，是，覆蓋文件，否，重命名文件"},
        {ss_file_exists, 2, u8" 存在，是，覆盖文件，否，重命名文件"},
        {ss_session_create, 2, u8"必首先创建连线 (405)"},
        {ss_binarization_contrast, 1, u8"深淺模式式對比"},
        {ss_binarization_contrast, 2, u8"二進化模式对比"},
        {ss_minimum_3, 1, u8"（最少 3 位數）"},
        {sl_l_FP, 2, u8"档案前缀名"},
        {ss_invalid_answer, 0, "The scanner sent an answer that cannot be read"},
        {ss_invalid_answer, 1, u8"掃描器的回應無法讀取"},
        {ss_invalid_answer, 2, u8"扫描仪的回应无法读取"},
        {ss_settings_not_saved, 0, "The settings could not be saved"},
        {ss_settings_not_saved, 1, u8"無法保存設定"},
        {ss_settings_not_saved, 2, u8"无法保存设定"},
        {ss_file_not_written, 0, "The file could not be written: "},
        {ss_file_not_written, 1, u8"無法寫入文件："},
        {ss_file_not_written, 2, u8"无法写入文件："},
        {ss_merge_failed, 1, u8"無法將各頁合併為一個PDF文件："},
        {ss_pdf_page_unreadable, 2, u8"此页面无法以PDF读取："},
        {ss_pages_stored_singly, 0, "The pages are stored one by one in the output folder instead."},
        {ss_pages_kept_staged, 1, u8"未能儲存的頁面將保留至下次合併。"},
        {ss_pages_left_in, 2, u8"以下页面未能存储，已留在此处："},
    };
    for (const Case& c : cases) {
        // The copy runs before every case, so each case checks its own language regardless of
        // order.
        CopyLanguage(c.language);
        const wxString expected = wxString::FromUTF8(c.utf8);
        EXPECT_EQ(c.text, expected) << c.utf8 << " in " << kLanguageName[c.language];
    }

    // The rare character itself, not the common one for "open".
    CopyLanguage(1);
    // The text must be exactly four characters long before its third character is checked.
    ASSERT_EQ(ss_auto_start.length(), 4u);
    // The third character is compared with one exact code point rather than with similar-looking
    // text.
    EXPECT_EQ(ss_auto_start[2], wxUniChar(0x4995));

    // A file name put right before the question stays apart from it.
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        // At least two characters, so both indices below exist.
        ASSERT_GE(ss_file_exists.length(), 2u);
        EXPECT_EQ(ss_file_exists[0], wxUniChar(' ')) << kLanguageName[language];
        // A single leading space: the first character is a space and the second is not.
        EXPECT_NE(ss_file_exists[1], wxUniChar(' ')) << kLanguageName[language];
    }
}

TEST(LanguageCopy, PicturePathsFollowLanguageAndCurrentFolder) {
    struct Case {
        int language;
        const wxString& path;
        const char* relative;
    };
    const Case cases[] = {
        {0, si_scan, "EN/menu_scan.png"},
        {0, si_scan_press, "EN/menu_scan_highlight.png"},
        {0, si_ok, "EN/button_OK.png"},
        {1, si_scan_focus, "TC/menu_scan_mouseOver_TC.png"},
        {1, si_ok, "TC/button_OK_TC.png"},
        {1, si_sprofile, "TC/menu_profile_TC.png"},
        {2, si_scan_press, "SC/menu_scan_highlight_SC.png"},
        {2, si_delete_all_image, "SC/button_del_all_image_SC.png"},
        {2, si_output_option_focus, "SC/menu_output_mouseOver_SC.png"},
        {0, si_online, "Common/status_online.png"},
        {1, si_online, "Common/status_online.png"},
        {2, si_online, "Common/status_online.png"},
        {0, si_offline, "Common/status_offline.png"},
        {1, si_offline, "Common/status_offline.png"},
        {2, si_offline, "Common/status_offline.png"},
    };
    // The folder is read at each copy, not remembered from the first one.
    for (const char* folder : {"/first/images/", "/second/place/images/"}) {
        // The folder changes between passes, so a copy that reused the first folder fails on the
        // second.
        s_imagepath = folder;
        for (const Case& c : cases) {
            CopyLanguage(c.language);
            // Example: "/second/place/images/" + "TC/button_OK_TC.png" gives
            // "/second/place/images/TC/button_OK_TC.png".
            EXPECT_EQ(c.path, wxString(folder) + c.relative);
        }
    }

    // Within one language no two pictures share a file.
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        std::set<wxString> paths;
        for (const PictureRow& row : langPictureRows()) paths.insert(*row.target);
        // Duplicate paths collapse in the set, so the sizes match only if every path is distinct.
        EXPECT_EQ(paths.size(), langPictureRows().size()) << kLanguageName[language];
    }
}

TEST(LanguageCopy, UnknownLanguageWritesNothing) {
    // Started with an unknown language: nothing is ever filled in.
    s_imagepath = "/pictures/images/";
    // Expects every target still empty, as it is before any real copy.
    CopyLanguage(3);
    for (const LangRow& row : langTextRows()) EXPECT_TRUE(row.target->empty()) << row.name;
    for (const PictureRow& row : langPictureRows()) EXPECT_TRUE(row.target->empty()) << row.name;

    // After a real copy an unknown one keeps it, paths included.
    CopyLanguage(0);
    // The folder changes after the English copy, so a write by an unknown language would show the
    // new folder.
    s_imagepath = "/elsewhere/";
    // Values just above, below and far above the three valid languages.
    for (int unknown : {3, -1, 100}) {
        CopyLanguage(unknown);
        SCOPED_TRACE("language " + std::to_string(unknown));
        // Every text and path still matches English under the old folder.
        expectCopied(0, "/pictures/images/");
    }
}

TEST(LanguagePictures, EveryPathNamesAPictureInTheRepository) {
    // The source tree's images folder, so each path is checked against real files rather than the
    // install copy.
    s_imagepath = VELDO_SOURCE_DIR "/images/";
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        for (const PictureRow& row : langPictureRows())
            EXPECT_TRUE(wxFileExists(*row.target)) << row.name << ": " << *row.target;
    }
}
