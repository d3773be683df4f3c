// The language tables and the copy into the current texts and picture paths.
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <clocale>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Indexed by the same language numbers CopyLanguage takes (0, 1, 2), and used only to label
// failure messages.
const char* const kLanguageName[kLanguageCount] = {"English", "Traditional", "Simplified"};

// Every text and path equals what a copy of `language` on `imagepath` writes.
void expectCopied(int language, const std::string& imagepath) {
    // For each text row, its global target must equal that row's text for the language; for each
    // picture row, the target must equal imagepath followed by that row's relative path for the
    // language. Passing the expected imagepath separately lets a caller check paths built from an
    // earlier folder.
    for (const LangRow& row : langTextRows())
        EXPECT_EQ(*row.target, wxString(row.text[language]))
            << row.name << " in " << kLanguageName[language];
    for (const PictureRow& row : langPictureRows())
        EXPECT_EQ(*row.target, wxString::FromUTF8(imagepath + pictureRelativePath(row, language)))
            << row.name << " in " << kLanguageName[language];
}

// Switches the C library to the plain "C" locale for one scope, so that a
// text built through the locale converter would lose its Chinese characters.
class PlainLocale {
public:
    // setlocale's returned string is copied at once, because the next setlocale call may overwrite
    // the buffer it points to. The destructor puts back the locale saved here.
    PlainLocale() : saved_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~PlainLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

}  // namespace

TEST(LanguageTables, RowsAreDistinctAndEveryLanguageIsFilledIn) {
    // 121 text rows and 35 picture rows make 156. Both sets reaching 156 below therefore means no
    // two rows, in either table, share a target or a name.
    ASSERT_EQ(langTextRows().size(), 121u);
    ASSERT_EQ(langPictureRows().size(), 35u);

    std::set<const wxString*> targets;
    std::set<std::string> names;
    for (const LangRow& row : langTextRows()) {
        targets.insert(row.target);
        names.insert(row.name);
        const std::string name = row.name;
        // Text rows start with st_, ss_ or sl_; picture rows, checked below, start with si_.
        EXPECT_TRUE(name.rfind("st_", 0) == 0 || name.rfind("ss_", 0) == 0 || name.rfind("sl_", 0) == 0)
            << name;
    }
    for (const PictureRow& row : langPictureRows()) {
        targets.insert(row.target);
        names.insert(row.name);
        EXPECT_EQ(std::string(row.name).rfind("si_", 0), 0u) << row.name;
    }
    EXPECT_EQ(targets.size(), 156u);
    EXPECT_EQ(names.size(), 156u);

    // No Chinese column left in English by mistake (only a unit and a
    // method's proper name stay the same), and every HTTP status number
    // survives the translation.
    const std::set<std::string> sameInEveryLanguage = {"ss_dpi", "sl_l_ithersholding"};
    // This matches a three-digit number in parentheses, such as "(405)". Only the first match in
    // the English text is looked for in the other languages.
    const std::wregex status(L"\\(\\d{3}\\)");
    for (const LangRow& row : langTextRows()) {
        const std::wstring english = row.text[0];
        std::wsmatch number;
        const bool hasStatus = std::regex_search(english, number, status);
        // Language 0 is the reference, so the loop starts at 1.
        for (int language = 1; language < kLanguageCount; ++language) {
            const std::wstring text = row.text[language];
            EXPECT_FALSE(text.empty()) << row.name << " in " << kLanguageName[language];
            // The rule is an equivalence. The two listed rows must equal English in every
            // language, and any other row equal to English fails.
            EXPECT_EQ(text == english, sameInEveryLanguage.count(row.name) == 1)
                << row.name << " in " << kLanguageName[language];
            if (hasStatus) {
                EXPECT_NE(text.find(number.str()), std::wstring::npos)
                    << row.name << " in " << kLanguageName[language];
            }
        }
    }
}

TEST(LanguageCopy, LastLanguageCopiedOwnsEveryTextAndPath) {
    s_imagepath = "/pictures/images/";
    // The sequences run one after another with no reset, so each one also overwrites what the
    // previous sequence left. {0, 1, 0} returns to English after Traditional, and {2, 2} shows
    // that copying the same language twice changes nothing.
    const std::vector<std::vector<int>> sequences = {{0, 1, 0}, {1, 2}, {2, 1}, {2, 2}};
    for (const std::vector<int>& sequence : sequences) {
        for (int language : sequence) CopyLanguage(language);
        SCOPED_TRACE("after the sequence ending in " + std::string(kLanguageName[sequence.back()]));
        expectCopied(sequence.back(), s_imagepath);
    }
}

TEST(LanguageCopy, QuotedTextsSurviveAnyLocale) {
    PlainLocale plain;
    struct Case {
        // The field is a reference to the global, so reading it after each CopyLanguage sees the
        // newly copied value.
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
        {ss_pages_left_in, 2, u8"以下PDF页面未能存储，已留在临时文件夹中；系统重新启动时可能清空该文件夹，请先复制保存："},
        {ss_page_not_staged, 1, u8"無法保留此PDF頁面以作合併："},
        {ss_settings_left_as_is, 2, u8"文件已保持原状，程序运行期间不会将设定保存到此文件。"},
    };
    for (const Case& c : cases) {
        // The copy has to come before each comparison, because consecutive cases switch languages
        // and refer to the same global.
        CopyLanguage(c.language);
        const wxString expected = wxString::FromUTF8(c.utf8);
        EXPECT_EQ(c.text, expected) << c.utf8 << " in " << kLanguageName[c.language];
    }

    // The rare character itself, not the common one for "open".
    CopyLanguage(1);
    // The length is asserted first, so index 2 is known to be in range before it is read.
    ASSERT_EQ(ss_auto_start.length(), 4u);
    EXPECT_EQ(ss_auto_start[2], wxUniChar(0x4995));

    // A file name put right before the question stays apart from it.
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        // The assertion stops this check before reading index 1 of a text shorter than two
        // characters.
        ASSERT_GE(ss_file_exists.length(), 2u);
        EXPECT_EQ(ss_file_exists[0], wxUniChar(' ')) << kLanguageName[language];
        EXPECT_NE(ss_file_exists[1], wxUniChar(' ')) << kLanguageName[language];
    }
}

// Every current text and picture path of each language, spelt out: a text
// moved to another row or changed in one language shows here.
TEST(LanguageCopy, EveryTextAndPictureOfEachLanguage) {
    struct Text {
        const char* name;
        // Indexed by language number, in the same order as kLanguageName.
        const char* inLanguage[kLanguageCount];
    };
    const Text texts[] = {
        {"st_scan", {"Scan", u8"掃描", u8"扫描"}},
        {"st_connection", {"Connection", u8"連接", u8"连接"}},
        {"st_profile", {"Profile", u8"預設", u8"配置文件"}},
        {"st_output_option", {"Output Option", u8"輸出", u8"输出"}},
        {"st_log", {"Log", u8"日誌", u8"日志"}},
        {"st_scanner_setting", {"Scanner Setting", u8"掃描器配置", u8"扫描仪配置"}},
        {"ss_scanname_ip", {"Scanner Name or IP Address", u8"掃描器名稱或IP地址", u8"扫描仪名称或IP地址"}},
        {"ss_session_id", {"Session ID", u8"本節ID", u8"本节ID"}},
        {"ss_scanner_status", {"Scanner Status", u8"掃描器狀態", u8"扫描仪状态"}},
        {"ss_images_scanned", {"Images Scanned", u8"總共掃描", u8"总扫描数"}},
        {"ss_auto_start", {"Auto Start", u8"自動䦕始", u8"自动开始"}},
        {"ss_language", {"Language", u8"語言", u8"语言"}},
        {"ss_max_doc_length", {"Max Doc. Length", u8"紙張最長長度(mm)", u8"纸张最长长度(mm)"}},
        {"ss_mergepdf", {"Merge PDF", u8"合併PDF", u8"合并PDF"}},
        {"ss_connection", {"Connection", u8"連接", u8"连接"}},
        {"ss_scan_status", {"Scan Status", u8"掃描狀態", u8"扫描状态"}},
        {"ss_status", {"Status", u8"狀態", u8"状态"}},
        {"ss_scanner_name", {"Scanner Name", u8"掃描器名稱", u8"扫描仪名称"}},
        {"ss_paper_detected", {"Paper Detected", u8"偵測到紙張", u8"检测到纸张"}},
        {"ss_images_stored_on_scanner", {"Images Stored on Scanner", u8"掃描器內儲存的影像", u8"扫描仪内存储的影像"}},
        {"ss_last_error", {"Last Error", u8"掃描器的錯誤", u8"扫描仪的错误"}},
        {"ss_memory_available", {"Memory Available", u8"可用記憶體", u8"可用内存"}},
        {"ss_profile", {"Profile", u8"預設", u8"配置文件"}},
        {"ss_color_mode", {"Color Mode", u8"選擇影像顏色", u8"选择影像颜色"}},
        {"ss_dpi", {"DPI", u8"DPI", u8"DPI"}},
        {"ss_scan_side", {"Scanning Side", u8"掃描面", u8"扫描面"}},
        {"ss_skip_bp", {"Skip Blank Page", u8"不要空白頁", u8"去除空白页"}},
        {"ss_output_format", {"Output Format", u8"輸出格式", u8"输出格式"}},
        {"ss_color_auto_brightness", {"Color Auto Brightness", u8"彩色自動亮度", u8"彩色自动亮度"}},
        {"ss_binarization_mode", {"Binarization Mode", u8"深淺模式", u8"深浅模式"}},
        {"ss_contrast", {"Contrast", u8"對比度", u8"对比度"}},
        {"ss_background_Smoothing", {"Background Smoothing", u8"背景悠順", u8"背景柔顺"}},
        {"ss_foreground_boldness", {"Foreground Boldness", u8"前景加粗", u8"前景加粗"}},
        {"ss_FA", {"Foreground Aggressivenes", u8"前景優化", u8"前景优化"}},
        {"ss_Color_Drop_Out", {"Color Drop Out", u8"去掉顏色", u8"褪色"}},
        {"ss_CDO_Ag", {"Aggressiveness", u8"優化", u8"优化"}},
        {"ss_Color_BM", {"Color Balance Mode", u8"顏色平衡", u8"颜色平衡"}},
        {"ss_Color_B_Ag", {"Color Balance Aggressive", u8"色彩平衡優化", u8"色彩平衡优化"}},
        {"ss_Color_CBR", {"Color Balance Red", u8"色彩平衡紅色", u8"色彩平衡红色"}},
        {"ss_Color_CBB", {"Color Balance Blue", u8"色彩平衡藍色", u8"色彩平衡蓝色"}},
        {"ss_Color_CBG", {"Color Balance Green", u8"色彩平衡綠色", u8"色彩平衡绿色"}},
        {"ss_background_Smoothing_Ag", {"Background Smoothing Aggressiveness", u8"背景平滑優化", u8"背景平滑优化"}},
        {"ss_binarization_contrast", {"Binarization Contrast", u8"深淺模式式對比", u8"二進化模式对比"}},
        {"ss_filename_prefix", {"Filename Prefix", u8"檔案自名", u8"文件名前綴"}},
        {"ss_sequence_number", {"Sequence Number", u8"序號", u8"序号"}},
        {"ss_minimum_3", {"(Minimum 3 digits)", u8"（最少 3 位數）", u8"（最少 3 位数）"}},
        {"ss_filename_format", {"Filename Format", u8"文件名格式", u8"文件名格式"}},
        {"ss_output_dest", {"Output Destination", u8"輸出位置", u8"输出位置"}},
        {"ss_scanner_property", {"Property", u8"參數", u8"参数"}},
        {"ss_scanner_value", {"Value", u8"數值", u8"数值"}},
        {"ss_information", {"Information", u8"信息", u8"信息"}},
        {"ss_info", {"info", u8"信息", u8"信息"}},
        {"ss_exclamation", {"Exclamation", u8"注意", u8"注意"}},
        {"ss_error", {"Error", u8"錯誤", u8"错误"}},
        {"ss_finished_getting_image", {"Finished Getting Image", u8"已完成獲取圖像", u8"已完成获取图像"}},
        {"ss_no_image_scanned", {"No image scanned", u8"沒有新的掃描圖像", u8"没有新的扫描图像"}},
        {"ss_file_exists", {" Exists, Yes, Overwrite the file, No, Rename the file", u8" 存在，是，覆蓋文件，否，重命名文件", u8" 存在，是，覆盖文件，否，重命名文件"}},
        {"ss_pdf_file", {"PDF file cannot be display", u8"PDF文件無法顯示", u8"PDF文件无法显示"}},
        {"ss_failed_load_image", {"Failed to load the image", u8"無法載入圖像", u8"无法加载图像"}},
        {"ss_unable_to_delete_image", {"Unable to Delete the image", u8"無法刪除圖像", u8"无法删除图像"}},
        {"ss_image_deleted", {"Image(s) Deleted", u8"圖像已刪除", u8"图像已删除"}},
        {"ss_pls_conn_scanner", {"Please connect to the scanner", u8"請連接掃描器", u8"请连接扫描仪"}},
        {"ss_empty_IP", {"Empty Scanner Name or IP Address", u8"沒有掃描器名稱或IP地址", u8"没有扫描仪名称或IP地址"}},
        {"ss_configuration_data_send", {"Configuration Data Sent", u8"配置資料已發送", u8"配置资料已发送"}},
        {"ss_profile_saved", {"Profile Saved", u8"資料已保存", u8"资料已保存"}},
        {"ss_empty_filename_format", {"Empty Filename Format", u8"沒有文件名", u8"没有文件名"}},
        {"ss_directory", {"Directory doesn't exist!", u8"目錄不存在！", u8"目录不存在！"}},
        {"ss_not_allow_setting", {"Not Allowed to Select this settings!", u8"不允許選擇此設定！", u8"不允许选择此设定！"}},
        {"ss_cannot_select_item", {"Cannot Select the item that already selected", u8"不能選擇已選擇的項目", u8"不能选择已选择的项目"}},
        {"ss_Diag_FN", {"New Filename", u8"新文件名", u8"新文件名"}},
        {"ss_ConfirmDisconnect", {"The current Session will End, Continue?", u8"當前連接將結束，繼續?", u8"当前连接将结束，继续?"}},
        {"ss_ConfirmDeleteimg", {"If this setting changed, all scanned images will delete, Continue", u8"如果改變設定，之前掃描的所有影像將會被刪除，繼續？", u8"如果改变设定，之前扫描的所有影像将会被删除，继续？"}},
        {"ss_bad_request", {"Bad Request (400)", u8"錯誤的請求 (400)", u8"错误的请求 (400)"}},
        {"ss_forbidden", {"Forbidden (403)", u8"禁止存取 (403)", u8"禁止访问 (403)"}},
        {"ss_session_create", {"Session must first be created (405)", u8"必須首先創建連線 (405)", u8"必首先创建连线 (405)"}},
        {"ss_invalid_setting", {"Invalid Setting (405)", u8"無效的設定 (405)", u8"无效的设定 (405)"}},
        {"ss_Scanning_Active", {"Scanning Already Active (405)", u8"掃描已在進行中 (405)", u8"扫描已在进行中 (405)"}},
        {"ss_fix_error", {"Fix error before scan can start (405)", u8"必須先修正錯誤才能開始掃描 (405)", u8"必须先修正错误才能开始扫描 (405)"}},
        {"ss_method_not_allow", {"Method not allowed (405)", u8"不允許的方法 (405)", u8"不允许的方法 (405)"}},
        {"ss_parameter_invalid", {"Parameter invalid (406)", u8"參數無效 (406)", u8"参数无效 (406)"}},
        {"ss_scanner_wakeup", {"Scanner Waking Up Click One more time/Request Timeout (408)", u8"掃描器正在喚醒，請再按一次/請求逾時 (408)", u8"扫描仪正在唤醒，请再按一次/请求超时 (408)"}},
        {"ss_locked", {"Locked (423)", u8"已鎖定 (423)", u8"已锁定 (423)"}},
        {"ss_unknown_error", {"Unknown Error (520)", u8"未知錯誤 (520)", u8"未知错误 (520)"}},
        {"ss_invalid_answer", {"The scanner sent an answer that cannot be read", u8"掃描器的回應無法讀取", u8"扫描仪的回应无法读取"}},
        {"ss_settings_not_saved", {"The settings could not be saved", u8"無法保存設定", u8"无法保存设定"}},
        {"ss_file_not_written", {"The file could not be written: ", u8"無法寫入文件：", u8"无法写入文件："}},
        {"ss_merge_failed", {"The pages could not be merged into one PDF file: ", u8"無法將各頁合併為一個PDF文件：", u8"无法将各页合并为一个PDF文件："}},
        {"ss_pdf_page_unreadable", {"This page cannot be read as PDF: ", u8"此頁面無法以PDF讀取：", u8"此页面无法以PDF读取："}},
        {"ss_pages_stored_singly", {"The pages are stored one by one in the output folder instead.", u8"改為將各頁逐一儲存至輸出位置。", u8"改为将各页逐一存储至输出位置。"}},
        {"ss_pages_kept_staged", {"The pages that could not be stored are kept for the next merge.", u8"未能儲存的頁面將保留至下次合併。", u8"未能存储的页面将保留至下次合并。"}},
        {"ss_pages_left_in", {"These PDF pages could not be stored and were left in the temporary folder, which the system may empty when it starts again; copy them elsewhere to keep them:", u8"以下PDF頁面未能儲存，已留在暫存資料夾中；系統重新啟動時可能清空該資料夾，請先複製保存：", u8"以下PDF页面未能存储，已留在临时文件夹中；系统重新启动时可能清空该文件夹，请先复制保存："}},
        {"ss_page_not_staged", {"This PDF page could not be kept for the merge: ", u8"無法保留此PDF頁面以作合併：", u8"无法保留此PDF页面以作合并："}},
        {"ss_page_stored_instead", {"It was stored on its own in the output folder instead, apart from the merged file: ", u8"已改為單獨儲存至輸出位置，不會併入合併文件：", u8"已改为单独存储至输出位置，不会并入合并文件："}},
        {"ss_settings_unreadable", {"This settings file cannot be read and could not be moved aside: ", u8"此設定文件無法讀取，也無法移至一旁保留：", u8"此设定文件无法读取，也无法移至一旁保留："}},
        {"ss_settings_left_as_is", {"It was left as it is; the settings are not saved to it while the program runs.", u8"文件已保持原狀，程式執行期間不會將設定保存到此文件。", u8"文件已保持原状，程序运行期间不会将设定保存到此文件。"}},
        {"sl_l_color", {"Color", u8"彩色", u8"彩色"}},
        {"sl_l_Gray", {"Gray", u8"灰階", u8"灰度"}},
        {"sl_l_BW", {"BW", u8"黑白", u8"黑白"}},
        {"sl_l_color_BW", {"Color_BW", u8"彩色_黑白", u8"彩色_黑白"}},
        {"sl_l_duplex", {"Duplex", u8"雙面", u8"双面"}},
        {"sl_l_simplex", {"Simplex", u8"單面", u8"单面"}},
        {"sl_l_no", {"No", u8"不", u8"不"}},
        {"sl_l_yes", {"Yes", u8"確定", u8"确定"}},
        {"sl_l_images", {"Images", u8"影像", u8"影像"}},
        {"sl_l_singlepage_c_pdf", {"ColorPDF/Tiff", u8"彩色PDF加單頁Tiff", u8"彩色PDF加单页Tiff"}},
        {"sl_l_i_none", {"None", u8"不加效果", u8"不加效果"}},
        {"sl_l_auto", {"Automatic", u8"自動", u8"自动"}},
        {"sl_l_auto_adv", {"Automatic (Advanced)", u8"自動（進階）", u8"自动（高级）"}},
        {"sl_l_manual", {"Manual", u8"人手", u8"手动"}},
        {"sl_l_ithersholding", {"iThresholding", u8"iThresholding", u8"iThresholding"}},
        {"sl_l_red", {"Red", u8"紅色", u8"红色"}},
        {"sl_l_green", {"Green", u8"綠色", u8"绿色"}},
        {"sl_l_blue", {"Blue", u8"藍色", u8"蓝色"}},
        {"sl_l_orange", {"Orange", u8"橙色", u8"橙色"}},
        {"sl_l_orange_red", {"Orange And Red", u8"橙色和紅色", u8"橙色和红色"}},
        {"sl_l_predominant", {"Predominant", u8"優先", u8"优先"}},
        {"sl_l_multiple", {"Multiple", u8"多種顏色", u8"多种颜色"}},
        {"sl_l_FP", {"Filename Prefix", u8"檔案自名", u8"档案前缀名"}},
        {"sl_l_SN", {"Sequence Number", u8"序號", u8"序号"}},
        {"sl_l_HN", {"Host Name", u8"主機名稱", u8"主机名"}},
        {"sl_l_UN", {"User Name", u8"用戶名稱", u8"用户名"}},
    };
    // Equal counts mean a row added to the tables without a line here fails this test.
    ASSERT_EQ(std::size(texts), langTextRows().size());

    // Per-language pictures: folder, base name, language suffix.
    struct Picture {
        const char* name;
        const char* base;
    };
    const Picture pictures[] = {
        {"si_scan", "menu_scan"},
        {"si_scan_focus", "menu_scan_mouseOver"},
        {"si_scan_press", "menu_scan_highlight"},
        {"si_connection", "menu_connection"},
        {"si_connection_focus", "menu_connection_mouseOver"},
        {"si_connection_press", "menu_connection_highlight"},
        {"si_sprofile", "menu_profile"},
        {"si_sprofile_focus", "menu_profile_mouseOver"},
        {"si_sprofile_press", "menu_profile_highlight"},
        {"si_output_option", "menu_output"},
        {"si_output_option_focus", "menu_output_mouseOver"},
        {"si_output_option_press", "menu_output_highlight"},
        {"si_log", "menu_log"},
        {"si_log_focus", "menu_log_mouseOver"},
        {"si_log_press", "menu_log_highlight"},
        {"si_about", "menu_about"},
        {"si_about_focus", "menu_about_mouseOver"},
        {"si_about_press", "menu_about_highlight"},
        {"si_scanner_status", "button_scanner_status"},
        {"si_scan_status", "button_scan_status"},
        {"si_start_session", "button_start_session"},
        {"si_start_scan", "button_start_scan"},
        {"si_stop_scan", "button_stop_scan"},
        {"si_get_one_image", "button_get_one_image"},
        {"si_get_all_image", "button_get_all_image"},
        {"si_delete_one_image", "button_del_one_image"},
        {"si_delete_all_image", "button_del_all_image"},
        {"si_end_session", "button_end_session"},
        {"si_ok", "button_OK"},
        {"si_cancel", "button_cancel"},
        {"si_apply", "button_apply"},
        {"si_save", "button_save"},
        {"si_scannerlog", "button_scanner_log"},
    };
    // 33 per-language pictures, plus si_online and si_offline, which come from the Common folder
    // (see the next test).
    ASSERT_EQ(std::size(pictures) + 2, langPictureRows().size());  // and the two common ones

    // Folder and suffix go by language, and English has no suffix. Language 1 and "menu_scan" give
    // "/pictures/images/TC/menu_scan_TC.png".
    const char* const folder[] = {"EN/", "TC/", "SC/"};
    const char* const suffix[] = {"", "_TC", "_SC"};
    // Searches both tables by name, one row at a time, and returns nullptr when no row has that
    // name. The ASSERT_NE below stops the test before a null is dereferenced.
    auto target = [](const char* name) -> const wxString* {
        for (const LangRow& row : langTextRows())
            if (std::string(row.name) == name) return row.target;
        for (const PictureRow& row : langPictureRows())
            if (std::string(row.name) == name) return row.target;
        return nullptr;
    };
    // Set before any copy, because each copy builds its paths from s_imagepath.
    s_imagepath = "/pictures/images/";
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        SCOPED_TRACE(kLanguageName[language]);
        for (const Text& text : texts) {
            const wxString* shown = target(text.name);
            ASSERT_NE(shown, nullptr) << text.name;
            EXPECT_EQ(*shown, wxString::FromUTF8(text.inLanguage[language])) << text.name;
        }
        for (const Picture& picture : pictures) {
            const wxString* path = target(picture.name);
            ASSERT_NE(path, nullptr) << picture.name;
            EXPECT_EQ(*path, wxString::FromUTF8(std::string("/pictures/images/") + folder[language] + picture.base +
                                                suffix[language] + ".png"))
                << picture.name;
        }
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
        // The second folder's expectations fail if a copy reuses the folder from an earlier copy.
        s_imagepath = folder;
        for (const Case& c : cases) {
            CopyLanguage(c.language);
            // The expected path is the folder joined with the relative path, with no separator
            // added, so each folder ends in "/".
            EXPECT_EQ(c.path, wxString(folder) + c.relative);
        }
    }

    // Within one language no two pictures share a file.
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        // Collecting the paths in a set shrinks it whenever two rows share a file, so equal sizes
        // mean every path in that language is distinct.
        std::set<wxString> paths;
        for (const PictureRow& row : langPictureRows()) paths.insert(*row.target);
        EXPECT_EQ(paths.size(), langPictureRows().size()) << kLanguageName[language];
    }
}

TEST(LanguageCopy, UnknownLanguageWritesNothing) {
    // Started with an unknown language: nothing is ever filled in.
    s_imagepath = "/pictures/images/";
    // The emptiness checks below hold only when no known language has been copied earlier in the
    // same process.
    CopyLanguage(3);
    for (const LangRow& row : langTextRows()) EXPECT_TRUE(row.target->empty()) << row.name;
    for (const PictureRow& row : langPictureRows()) EXPECT_TRUE(row.target->empty()) << row.name;

    // After a real copy an unknown one keeps it, paths included.
    CopyLanguage(0);
    // The folder changes before the unknown copies, yet the expected paths still use
    // "/pictures/images/". So an unknown language neither rewrites the texts nor rebuilds the
    // paths.
    s_imagepath = "/elsewhere/";
    // The three values cover just above the last language, a negative number, and one far out of
    // range.
    for (int unknown : {3, -1, 100}) {
        CopyLanguage(unknown);
        SCOPED_TRACE("language " + std::to_string(unknown));
        expectCopied(0, "/pictures/images/");
    }
}

TEST(LanguagePictures, EveryPathNamesAPictureInTheRepository) {
    // VELDO_SOURCE_DIR is joined to "/images/" by string-literal concatenation, so the checked
    // paths point into the source tree.
    s_imagepath = VELDO_SOURCE_DIR "/images/";
    for (int language = 0; language < kLanguageCount; ++language) {
        CopyLanguage(language);
        for (const PictureRow& row : langPictureRows())
            EXPECT_TRUE(wxFileExists(*row.target)) << row.name << ": " << *row.target;
    }
}

// A text in a language other than the current one, as a box shown before
// the language switch has run needs it; English for an unknown language.
TEST(LanguageCopy, ATextInAnyLanguageWithoutCopying) {
    EXPECT_EQ(textInLanguage(ss_error, 1), wxString::FromUTF8(u8"錯誤"));
    EXPECT_EQ(textInLanguage(ss_settings_unreadable, 2), wxString::FromUTF8(u8"此设定文件无法读取，也无法移至一旁保留："));
    // Languages 3 and -1 fall back to the English text "Error".
    EXPECT_EQ(textInLanguage(ss_error, 3), "Error");
    EXPECT_EQ(textInLanguage(ss_error, -1), "Error");
    const wxString notATableText;
    // ss_error is also empty at this point, yet it gives "Error" while this empty string gives "".
    // The lookup therefore goes by which object is passed, not by its contents.
    EXPECT_EQ(textInLanguage(notATableText, 0), "");
    // ss_error staying empty shows textInLanguage reads the tables and does not copy into the
    // globals.
    EXPECT_TRUE(ss_error.empty());  // nothing was copied
}
