/*
 * Holds every language-dependent text and picture path as a wxString global, along with a table of
 * each text's three wordings and a table of picture files. CopyLanguage fills the globals for one
 * language: the titles first, then the picture paths built from s_imagepath as it stands at that
 * call, then all remaining texts. textInLanguage reads the table directly and finds a row by the
 * address of its global, so it works before any copy. Compile-time checks fix the row count for
 * each name prefix and require the six titles to lead the text table.
 */
#include "settings/LangText.h"

#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"

// Empty until the first language copy.
wxString st_scan;
wxString st_connection;
wxString st_profile;
wxString st_output_option;
wxString st_log;
wxString st_scanner_setting;

// Status, message and dialog texts; textInLanguage finds the wording through the row whose target
// is the global's address, so passing a copy of one of these texts finds nothing.
wxString ss_scanname_ip;
wxString ss_session_id;
wxString ss_scanner_status;
wxString ss_images_scanned;
wxString ss_auto_start;
wxString ss_language;
wxString ss_max_doc_length;
wxString ss_mergepdf;
wxString ss_connection;
wxString ss_scan_status;
wxString ss_status;
wxString ss_scanner_name;
wxString ss_paper_detected;
wxString ss_images_stored_on_scanner;
wxString ss_last_error;
wxString ss_memory_available;
wxString ss_profile;
wxString ss_color_mode;
wxString ss_dpi;
wxString ss_scan_side;
wxString ss_skip_bp;
wxString ss_output_format;
wxString ss_color_auto_brightness;
wxString ss_binarization_mode;
wxString ss_contrast;
wxString ss_background_Smoothing;
wxString ss_foreground_boldness;
wxString ss_FA;
wxString ss_Color_Drop_Out;
wxString ss_CDO_Ag;
wxString ss_Color_BM;
wxString ss_Color_B_Ag;
wxString ss_Color_CBR;
wxString ss_Color_CBB;
wxString ss_Color_CBG;
wxString ss_background_Smoothing_Ag;
wxString ss_binarization_contrast;
wxString ss_filename_prefix;
wxString ss_sequence_number;
wxString ss_minimum_3;
wxString ss_filename_format;
wxString ss_output_dest;
wxString ss_scanner_property;
wxString ss_scanner_value;
wxString ss_information;
wxString ss_info;
wxString ss_exclamation;
wxString ss_error;
wxString ss_finished_getting_image;
wxString ss_no_image_scanned;
wxString ss_file_exists;
wxString ss_pdf_file;
wxString ss_failed_load_image;
wxString ss_unable_to_delete_image;
wxString ss_image_deleted;
wxString ss_pls_conn_scanner;
wxString ss_empty_IP;
wxString ss_configuration_data_send;
wxString ss_profile_saved;
wxString ss_empty_filename_format;
wxString ss_directory;
wxString ss_not_allow_setting;
wxString ss_cannot_select_item;
wxString ss_Diag_FN;
wxString ss_ConfirmDisconnect;
wxString ss_ConfirmDeleteimg;
wxString ss_bad_request;
wxString ss_forbidden;
wxString ss_session_create;
wxString ss_invalid_setting;
wxString ss_Scanning_Active;
wxString ss_fix_error;
wxString ss_method_not_allow;
wxString ss_parameter_invalid;
wxString ss_scanner_wakeup;
wxString ss_locked;
wxString ss_unknown_error;
wxString ss_invalid_answer;
wxString ss_settings_not_saved;
wxString ss_file_not_written;
wxString ss_merge_failed;
wxString ss_pdf_page_unreadable;
wxString ss_pages_stored_singly;
wxString ss_pages_kept_staged;
wxString ss_pages_left_in;
wxString ss_page_not_staged;
wxString ss_page_stored_instead;
// keepAsideOrLeaveAlone shows this text and the next at start, through textInLanguage, while these
// globals may still be empty.
wxString ss_settings_unreadable;
wxString ss_settings_left_as_is;

// Words for the scanner's configuration values and for file-name parts; findConfigValueText points
// at several of these globals, so the text it gives is in whatever language was copied last.
wxString sl_l_color;
wxString sl_l_Gray;
wxString sl_l_BW;
wxString sl_l_color_BW;
wxString sl_l_duplex;
wxString sl_l_simplex;
wxString sl_l_no;
wxString sl_l_yes;
// Together with the next one, these are the only value texts whose entry for findConfigValueText
// also names an output format, which LangConfigConvert stores.
wxString sl_l_images;
wxString sl_l_singlepage_c_pdf;
wxString sl_l_i_none;
wxString sl_l_auto;
wxString sl_l_auto_adv;
wxString sl_l_manual;
wxString sl_l_ithersholding;
wxString sl_l_red;
wxString sl_l_green;
wxString sl_l_blue;
wxString sl_l_orange;
wxString sl_l_orange_red;
wxString sl_l_predominant;
wxString sl_l_multiple;
wxString sl_l_FP;
wxString sl_l_SN;
wxString sl_l_HN;
wxString sl_l_UN;

// Full picture paths rather than texts: CopyLanguage fills them from kPictureRows, and since no
// text row targets them, textInLanguage gives an empty string for them.
wxString si_scan;
wxString si_scan_focus;
wxString si_scan_press;
wxString si_connection;
wxString si_connection_focus;
wxString si_connection_press;
wxString si_sprofile;
wxString si_sprofile_focus;
wxString si_sprofile_press;
wxString si_output_option;
wxString si_output_option_focus;
wxString si_output_option_press;
wxString si_log;
wxString si_log_focus;
wxString si_log_press;
wxString si_about;
wxString si_about_focus;
wxString si_about_press;
// From here the pictures have only a Normal variant, unlike the menu entries above, which have
// three each.
wxString si_scanner_status;
wxString si_scan_status;
wxString si_start_session;
wxString si_start_scan;
wxString si_stop_scan;
wxString si_get_one_image;
wxString si_get_all_image;
wxString si_delete_one_image;
wxString si_delete_all_image;
wxString si_end_session;
wxString si_ok;
wxString si_cancel;
wxString si_apply;
wxString si_save;
wxString si_scannerlog;
// Both status pictures are Common: one file for every language, not under a language folder.
wxString si_online;
wxString si_offline;

namespace {

// Wide literals: the compiler stores the code points themselves, so the
// texts do not depend on the locale the program runs under. The macro keeps
// each global and its name in one place.
#define LANG_ROW(global, en, tc, sc) \
    { &global, #global, { L##en, L##tc, L##sc } }

// The columns are in language order 0, 1, 2, matching kFolder and kSuffix, and CopyLanguage reads
// column `language`; only the place of the st_ rows matters, and the others can be in any order
// after them.
constexpr LangRow kTextRows[] = {
    LANG_ROW(st_scan, "Scan", "掃描", "扫描"),
    LANG_ROW(st_connection, "Connection", "連接", "连接"),
    LANG_ROW(st_profile, "Profile", "預設", "配置文件"),
    LANG_ROW(st_output_option, "Output Option", "輸出", "输出"),
    LANG_ROW(st_log, "Log", "日誌", "日志"),
    LANG_ROW(st_scanner_setting, "Scanner Setting", "掃描器配置", "扫描仪配置"),

    LANG_ROW(ss_scanname_ip, "Scanner Name or IP Address", "掃描器名稱或IP地址", "扫描仪名称或IP地址"),
    LANG_ROW(ss_session_id, "Session ID", "本節ID", "本节ID"),
    LANG_ROW(ss_scanner_status, "Scanner Status", "掃描器狀態", "扫描仪状态"),
    LANG_ROW(ss_images_scanned, "Images Scanned", "總共掃描", "总扫描数"),
    LANG_ROW(ss_auto_start, "Auto Start", "自動䦕始", "自动开始"),
    LANG_ROW(ss_language, "Language", "語言", "语言"),
    LANG_ROW(ss_max_doc_length, "Max Doc. Length", "紙張最長長度(mm)", "纸张最长长度(mm)"),
    LANG_ROW(ss_mergepdf, "Merge PDF", "合併PDF", "合并PDF"),
    LANG_ROW(ss_connection, "Connection", "連接", "连接"),
    LANG_ROW(ss_scan_status, "Scan Status", "掃描狀態", "扫描状态"),
    LANG_ROW(ss_status, "Status", "狀態", "状态"),
    LANG_ROW(ss_scanner_name, "Scanner Name", "掃描器名稱", "扫描仪名称"),
    LANG_ROW(ss_paper_detected, "Paper Detected", "偵測到紙張", "检测到纸张"),
    LANG_ROW(ss_images_stored_on_scanner, "Images Stored on Scanner", "掃描器內儲存的影像", "扫描仪内存储的影像"),
    LANG_ROW(ss_last_error, "Last Error", "掃描器的錯誤", "扫描仪的错误"),
    LANG_ROW(ss_memory_available, "Memory Available", "可用記憶體", "可用内存"),
    LANG_ROW(ss_profile, "Profile", "預設", "配置文件"),
    LANG_ROW(ss_color_mode, "Color Mode", "選擇影像顏色", "选择影像颜色"),
    LANG_ROW(ss_dpi, "DPI", "DPI", "DPI"),
    LANG_ROW(ss_scan_side, "Scanning Side", "掃描面", "扫描面"),
    LANG_ROW(ss_skip_bp, "Skip Blank Page", "不要空白頁", "去除空白页"),
    LANG_ROW(ss_output_format, "Output Format", "輸出格式", "输出格式"),
    LANG_ROW(ss_color_auto_brightness, "Color Auto Brightness", "彩色自動亮度", "彩色自动亮度"),
    LANG_ROW(ss_binarization_mode, "Binarization Mode", "深淺模式", "深浅模式"),
    LANG_ROW(ss_contrast, "Contrast", "對比度", "对比度"),
    LANG_ROW(ss_background_Smoothing, "Background Smoothing", "背景悠順", "背景柔顺"),
    LANG_ROW(ss_foreground_boldness, "Foreground Boldness", "前景加粗", "前景加粗"),
    LANG_ROW(ss_FA, "Foreground Aggressivenes", "前景優化", "前景优化"),
    LANG_ROW(ss_Color_Drop_Out, "Color Drop Out", "去掉顏色", "褪色"),
    LANG_ROW(ss_CDO_Ag, "Aggressiveness", "優化", "优化"),
    LANG_ROW(ss_Color_BM, "Color Balance Mode", "顏色平衡", "颜色平衡"),
    LANG_ROW(ss_Color_B_Ag, "Color Balance Aggressive", "色彩平衡優化", "色彩平衡优化"),
    LANG_ROW(ss_Color_CBR, "Color Balance Red", "色彩平衡紅色", "色彩平衡红色"),
    LANG_ROW(ss_Color_CBB, "Color Balance Blue", "色彩平衡藍色", "色彩平衡蓝色"),
    LANG_ROW(ss_Color_CBG, "Color Balance Green", "色彩平衡綠色", "色彩平衡绿色"),
    LANG_ROW(ss_background_Smoothing_Ag, "Background Smoothing Aggressiveness", "背景平滑優化", "背景平滑优化"),
    LANG_ROW(ss_binarization_contrast, "Binarization Contrast", "深淺模式式對比", "二進化模式对比"),
    LANG_ROW(ss_filename_prefix, "Filename Prefix", "檔案自名", "文件名前綴"),
    LANG_ROW(ss_sequence_number, "Sequence Number", "序號", "序号"),
    LANG_ROW(ss_minimum_3, "(Minimum 3 digits)", "（最少 3 位數）", "（最少 3 位数）"),
    LANG_ROW(ss_filename_format, "Filename Format", "文件名格式", "文件名格式"),
    LANG_ROW(ss_output_dest, "Output Destination", "輸出位置", "输出位置"),
    LANG_ROW(ss_scanner_property, "Property", "參數", "参数"),
    LANG_ROW(ss_scanner_value, "Value", "數值", "数值"),
    LANG_ROW(ss_information, "Information", "信息", "信息"),
    LANG_ROW(ss_info, "info", "信息", "信息"),
    LANG_ROW(ss_exclamation, "Exclamation", "注意", "注意"),
    LANG_ROW(ss_error, "Error", "錯誤", "错误"),
    LANG_ROW(ss_finished_getting_image, "Finished Getting Image", "已完成獲取圖像", "已完成获取图像"),
    LANG_ROW(ss_no_image_scanned, "No image scanned", "沒有新的掃描圖像", "没有新的扫描图像"),
    LANG_ROW(ss_file_exists, " Exists, Yes, Overwrite the file, No, Rename the file",
             " 存在，是，覆蓋文件，否，重命名文件", " 存在，是，覆盖文件，否，重命名文件"),
    LANG_ROW(ss_pdf_file, "PDF file cannot be display", "PDF文件無法顯示", "PDF文件无法显示"),
    LANG_ROW(ss_failed_load_image, "Failed to load the image", "無法載入圖像", "无法加载图像"),
    LANG_ROW(ss_unable_to_delete_image, "Unable to Delete the image", "無法刪除圖像", "无法删除图像"),
    LANG_ROW(ss_image_deleted, "Image(s) Deleted", "圖像已刪除", "图像已删除"),
    LANG_ROW(ss_pls_conn_scanner, "Please connect to the scanner", "請連接掃描器", "请连接扫描仪"),
    LANG_ROW(ss_empty_IP, "Empty Scanner Name or IP Address", "沒有掃描器名稱或IP地址", "没有扫描仪名称或IP地址"),
    LANG_ROW(ss_configuration_data_send, "Configuration Data Sent", "配置資料已發送", "配置资料已发送"),
    LANG_ROW(ss_profile_saved, "Profile Saved", "資料已保存", "资料已保存"),
    LANG_ROW(ss_empty_filename_format, "Empty Filename Format", "沒有文件名", "没有文件名"),
    LANG_ROW(ss_directory, "Directory doesn't exist!", "目錄不存在！", "目录不存在！"),
    LANG_ROW(ss_not_allow_setting, "Not Allowed to Select this settings!", "不允許選擇此設定！", "不允许选择此设定！"),
    LANG_ROW(ss_cannot_select_item, "Cannot Select the item that already selected", "不能選擇已選擇的項目", "不能选择已选择的项目"),
    LANG_ROW(ss_Diag_FN, "New Filename", "新文件名", "新文件名"),
    LANG_ROW(ss_ConfirmDisconnect, "The current Session will End, Continue?", "當前連接將結束，繼續?", "当前连接将结束，继续?"),
    LANG_ROW(ss_ConfirmDeleteimg, "If this setting changed, all scanned images will delete, Continue",
             "如果改變設定，之前掃描的所有影像將會被刪除，繼續？", "如果改变设定，之前扫描的所有影像将会被删除，继续？"),
    LANG_ROW(ss_bad_request, "Bad Request (400)", "錯誤的請求 (400)", "错误的请求 (400)"),
    LANG_ROW(ss_forbidden, "Forbidden (403)", "禁止存取 (403)", "禁止访问 (403)"),
    LANG_ROW(ss_session_create, "Session must first be created (405)", "必須首先創建連線 (405)", "必首先创建连线 (405)"),
    LANG_ROW(ss_invalid_setting, "Invalid Setting (405)", "無效的設定 (405)", "无效的设定 (405)"),
    LANG_ROW(ss_Scanning_Active, "Scanning Already Active (405)", "掃描已在進行中 (405)", "扫描已在进行中 (405)"),
    LANG_ROW(ss_fix_error, "Fix error before scan can start (405)", "必須先修正錯誤才能開始掃描 (405)", "必须先修正错误才能开始扫描 (405)"),
    LANG_ROW(ss_method_not_allow, "Method not allowed (405)", "不允許的方法 (405)", "不允许的方法 (405)"),
    LANG_ROW(ss_parameter_invalid, "Parameter invalid (406)", "參數無效 (406)", "参数无效 (406)"),
    LANG_ROW(ss_scanner_wakeup, "Scanner Waking Up Click One more time/Request Timeout (408)",
             "掃描器正在喚醒，請再按一次/請求逾時 (408)", "扫描仪正在唤醒，请再按一次/请求超时 (408)"),
    LANG_ROW(ss_locked, "Locked (423)", "已鎖定 (423)", "已锁定 (423)"),
    LANG_ROW(ss_unknown_error, "Unknown Error (520)", "未知錯誤 (520)", "未知错误 (520)"),
    LANG_ROW(ss_invalid_answer, "The scanner sent an answer that cannot be read", "掃描器的回應無法讀取", "扫描仪的回应无法读取"),
    LANG_ROW(ss_settings_not_saved, "The settings could not be saved", "無法保存設定", "无法保存设定"),
    LANG_ROW(ss_file_not_written, "The file could not be written: ", "無法寫入文件：", "无法写入文件："),
    LANG_ROW(ss_merge_failed, "The pages could not be merged into one PDF file: ", "無法將各頁合併為一個PDF文件：",
             "无法将各页合并为一个PDF文件："),
    LANG_ROW(ss_pdf_page_unreadable, "This page cannot be read as PDF: ", "此頁面無法以PDF讀取：", "此页面无法以PDF读取："),
    LANG_ROW(ss_pages_stored_singly, "The pages are stored one by one in the output folder instead.",
             "改為將各頁逐一儲存至輸出位置。", "改为将各页逐一存储至输出位置。"),
    LANG_ROW(ss_pages_kept_staged, "The pages that could not be stored are kept for the next merge.",
             "未能儲存的頁面將保留至下次合併。", "未能存储的页面将保留至下次合并。"),
    LANG_ROW(ss_pages_left_in,
             "These PDF pages could not be stored and were left in the temporary folder, which the system may "
             "empty when it starts again; copy them elsewhere to keep them:",
             "以下PDF頁面未能儲存，已留在暫存資料夾中；系統重新啟動時可能清空該資料夾，請先複製保存：",
             "以下PDF页面未能存储，已留在临时文件夹中；系统重新启动时可能清空该文件夹，请先复制保存："),
    LANG_ROW(ss_page_not_staged, "This PDF page could not be kept for the merge: ", "無法保留此PDF頁面以作合併：",
             "无法保留此PDF页面以作合并："),
    LANG_ROW(ss_page_stored_instead, "It was stored on its own in the output folder instead, apart from the merged file: ",
             "已改為單獨儲存至輸出位置，不會併入合併文件：", "已改为单独存储至输出位置，不会并入合并文件："),
    LANG_ROW(ss_settings_unreadable, "This settings file cannot be read and could not be moved aside: ",
             "此設定文件無法讀取，也無法移至一旁保留：", "此设定文件无法读取，也无法移至一旁保留："),
    LANG_ROW(ss_settings_left_as_is, "It was left as it is; the settings are not saved to it while the program runs.",
             "文件已保持原狀，程式執行期間不會將設定保存到此文件。", "文件已保持原状，程序运行期间不会将设定保存到此文件。"),

    LANG_ROW(sl_l_color, "Color", "彩色", "彩色"),
    LANG_ROW(sl_l_Gray, "Gray", "灰階", "灰度"),
    LANG_ROW(sl_l_BW, "BW", "黑白", "黑白"),
    LANG_ROW(sl_l_color_BW, "Color_BW", "彩色_黑白", "彩色_黑白"),
    LANG_ROW(sl_l_duplex, "Duplex", "雙面", "双面"),
    LANG_ROW(sl_l_simplex, "Simplex", "單面", "单面"),
    LANG_ROW(sl_l_no, "No", "不", "不"),
    LANG_ROW(sl_l_yes, "Yes", "確定", "确定"),
    LANG_ROW(sl_l_images, "Images", "影像", "影像"),
    LANG_ROW(sl_l_singlepage_c_pdf, "ColorPDF/Tiff", "彩色PDF加單頁Tiff", "彩色PDF加单页Tiff"),
    LANG_ROW(sl_l_i_none, "None", "不加效果", "不加效果"),
    LANG_ROW(sl_l_auto, "Automatic", "自動", "自动"),
    LANG_ROW(sl_l_auto_adv, "Automatic (Advanced)", "自動（進階）", "自动（高级）"),
    LANG_ROW(sl_l_manual, "Manual", "人手", "手动"),
    // The name of the scanner's own thresholding method; not translated.
    LANG_ROW(sl_l_ithersholding, "iThresholding", "iThresholding", "iThresholding"),
    LANG_ROW(sl_l_red, "Red", "紅色", "红色"),
    LANG_ROW(sl_l_green, "Green", "綠色", "绿色"),
    LANG_ROW(sl_l_blue, "Blue", "藍色", "蓝色"),
    LANG_ROW(sl_l_orange, "Orange", "橙色", "橙色"),
    LANG_ROW(sl_l_orange_red, "Orange And Red", "橙色和紅色", "橙色和红色"),
    LANG_ROW(sl_l_predominant, "Predominant", "優先", "优先"),
    LANG_ROW(sl_l_multiple, "Multiple", "多種顏色", "多种颜色"),
    LANG_ROW(sl_l_FP, "Filename Prefix", "檔案自名", "档案前缀名"),
    LANG_ROW(sl_l_SN, "Sequence Number", "序號", "序号"),
    LANG_ROW(sl_l_HN, "Host Name", "主機名稱", "主机名"),
    LANG_ROW(sl_l_UN, "User Name", "用戶名稱", "用户名"),
};

#undef LANG_ROW

// Keeps each global and its name together, as LANG_ROW does; `variant` is written as a bare
// enumerator name.
#define PICTURE_ROW(global, file, variant) \
    { &global, #global, file, PictureVariant::variant }

// Each menu entry has three pictures from one file stem, told apart by the variant suffix; Common
// rows already give a path below the picture folder, with its extension.
constexpr PictureRow kPictureRows[] = {
    PICTURE_ROW(si_scan, "menu_scan", Normal),
    PICTURE_ROW(si_scan_focus, "menu_scan", MouseOver),
    PICTURE_ROW(si_scan_press, "menu_scan", Highlight),
    PICTURE_ROW(si_connection, "menu_connection", Normal),
    PICTURE_ROW(si_connection_focus, "menu_connection", MouseOver),
    PICTURE_ROW(si_connection_press, "menu_connection", Highlight),
    PICTURE_ROW(si_sprofile, "menu_profile", Normal),
    PICTURE_ROW(si_sprofile_focus, "menu_profile", MouseOver),
    PICTURE_ROW(si_sprofile_press, "menu_profile", Highlight),
    PICTURE_ROW(si_output_option, "menu_output", Normal),
    PICTURE_ROW(si_output_option_focus, "menu_output", MouseOver),
    PICTURE_ROW(si_output_option_press, "menu_output", Highlight),
    PICTURE_ROW(si_log, "menu_log", Normal),
    PICTURE_ROW(si_log_focus, "menu_log", MouseOver),
    PICTURE_ROW(si_log_press, "menu_log", Highlight),
    PICTURE_ROW(si_about, "menu_about", Normal),
    PICTURE_ROW(si_about_focus, "menu_about", MouseOver),
    PICTURE_ROW(si_about_press, "menu_about", Highlight),
    PICTURE_ROW(si_scanner_status, "button_scanner_status", Normal),
    PICTURE_ROW(si_scan_status, "button_scan_status", Normal),
    PICTURE_ROW(si_start_session, "button_start_session", Normal),
    PICTURE_ROW(si_start_scan, "button_start_scan", Normal),
    PICTURE_ROW(si_stop_scan, "button_stop_scan", Normal),
    PICTURE_ROW(si_get_one_image, "button_get_one_image", Normal),
    PICTURE_ROW(si_get_all_image, "button_get_all_image", Normal),
    PICTURE_ROW(si_delete_one_image, "button_del_one_image", Normal),
    PICTURE_ROW(si_delete_all_image, "button_del_all_image", Normal),
    PICTURE_ROW(si_end_session, "button_end_session", Normal),
    PICTURE_ROW(si_ok, "button_OK", Normal),
    PICTURE_ROW(si_cancel, "button_cancel", Normal),
    PICTURE_ROW(si_apply, "button_apply", Normal),
    PICTURE_ROW(si_save, "button_save", Normal),
    PICTURE_ROW(si_scannerlog, "button_scanner_log", Normal),
    PICTURE_ROW(si_online, "Common/status_online.png", Common),
    PICTURE_ROW(si_offline, "Common/status_offline.png", Common),
};

#undef PICTURE_ROW

// Row counts, fixed at compile time, for the range loops and the spans handed out.
constexpr std::size_t kTextRowCount = sizeof kTextRows / sizeof kTextRows[0];
constexpr std::size_t kPictureRowCount = sizeof kPictureRows / sizeof kPictureRows[0];

// Compares name against prefix character by character until the prefix ends; a name shorter than
// the prefix stops at its own NUL, which differs from the prefix's next character. For "st_scan"
// and "ss_", the second character differs and the answer is false.
constexpr bool hasPrefix(const char* name, const char* prefix) {
    for (; *prefix != '\0'; ++name, ++prefix)
        if (*name != *prefix) return false;
    return true;
}

// Counts the text rows whose stringized global name starts with `prefix`; it is used only in the
// static_assert below.
constexpr std::size_t countPrefix(const char* prefix) {
    std::size_t n = 0;
    // kTextRows is constexpr, so this loop runs during compilation.
    for (const LangRow& row : kTextRows)
        if (hasPrefix(row.name, prefix)) ++n;
    return n;
}

// The copy writes the titles first, so they must lead the table.
constexpr std::size_t kTitleCount = 6;
// True when rows 0 to 5 start with st_ and no later row does; for row 6, ss_scanname_ip, both
// sides of the comparison are false and the check passes.
constexpr bool titlesLead() {
    for (std::size_t i = 0; i < kTextRowCount; ++i)
        if (hasPrefix(kTextRows[i].name, "st_") != (i < kTitleCount)) return false;
    return true;
}

// The three counts add up to the 121 rows, so every row has one of these prefixes; adding or
// removing a global means changing its row and these numbers together.
static_assert(countPrefix("st_") == kTitleCount && countPrefix("ss_") == 89 &&
                  countPrefix("sl_") == 26 && kTextRowCount == 121,
              "text table rows");
static_assert(titlesLead(), "titles lead the text table");
// Adding a picture global needs its row and a new count here.
static_assert(kPictureRowCount == 35, "picture table rows");

// Indexed by language: with language 1, menu_scan as MouseOver becomes
// TC/menu_scan_mouseOver_TC.png; English pictures carry no suffix.
constexpr const char* kFolder[kLanguageCount] = {"EN", "TC", "SC"};
constexpr const char* kSuffix[kLanguageCount] = {"", "_TC", "_SC"};

// Copies the chosen column of rows from to to - 1 into their globals; the caller has already
// checked `language`, and rows outside the range keep their previous text.
void copyTexts(std::size_t from, std::size_t to, int language) {
    for (std::size_t i = from; i < to; ++i)
        *kTextRows[i].target = kTextRows[i].text[language];
}

}  // namespace

// Views over the static tables, so they stay valid for the whole run.
RowSpan<LangRow> langTextRows() { return {kTextRows, kTextRowCount}; }

// Every picture row, Common ones included; pictureRelativePath turns each into a path for one
// language.
RowSpan<PictureRow> langPictureRows() { return {kPictureRows, kPictureRowCount}; }

// Builds the path below the picture folder; `language` indexes kFolder and kSuffix with no check,
// so it must lie in 0 to kLanguageCount - 1 for any row that is not Common. Language 2 and si_ok
// give SC/button_OK_SC.png.
std::string pictureRelativePath(const PictureRow& row, int language) {
    // A Common row names a shared file, already with its folder and extension, the same in every
    // language.
    if (row.variant == PictureVariant::Common) return row.file;
    std::string path = kFolder[language];
    path += '/';
    path += row.file;
    // A Normal row adds no variant suffix.
    if (row.variant == PictureVariant::MouseOver) path += "_mouseOver";
    if (row.variant == PictureVariant::Highlight) path += "_highlight";
    path += kSuffix[language];
    // The language suffix comes last, before the extension; English adds nothing, so language 0
    // gives EN/menu_log_highlight.png for si_log_press.
    path += ".png";
    return path;
}

// Looks the text up by the address of its global, not by its words, so `current` must be one of
// the globals itself; a copy or a picture path gives an empty string. The wording comes from the
// table, which is why this works before the first CopyLanguage.
wxString textInLanguage(const wxString& current, int language) {
    // A language out of range falls back to column 0, the English wording, rather than failing.
    if (language < 0 || language >= kLanguageCount) language = 0;
    for (const LangRow& row : kTextRows)
        if (row.target == &current) return row.text[language];
    return {};
}

// Fills every text and picture global for one language; a language outside 0 to kLanguageCount - 1
// leaves all of them as they were. It must run after s_imagepath is set, because each picture path
// is joined to it here, and a later change of s_imagepath reaches the pictures only at the next
// call.
void CopyLanguage(int language) {
    if (language < 0 || language >= kLanguageCount) return;
    // Rows 0 to 5, the titles; titlesLead guarantees that this range holds exactly them.
    copyTexts(0, kTitleCount, language);
    // Paths are byte strings like every other file path; the picture folder
    // is read now, as it stands after the install paths were set.
    for (const PictureRow& row : kPictureRows)
        *row.target = fromLocale(s_imagepath + pictureRelativePath(row, language));
    // Rows 6 to 120: every status, message, value and file-name text.
    copyTexts(kTitleCount, kTextRowCount, language);
}
