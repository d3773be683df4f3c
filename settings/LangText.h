// The current texts and picture paths of the chosen language, and the three
// language tables they are copied from. Every user-visible text is read from
// its global at the moment it is shown, so a language change reaches every
// later message box without further work.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// 0 English, 1 Traditional Chinese, 2 Simplified Chinese (the table columns).
constexpr int kLanguageCount = 3;

// Page and panel titles.
extern wxString st_scan;
extern wxString st_connection;
extern wxString st_profile;
extern wxString st_output_option;
extern wxString st_log;
extern wxString st_scanner_setting;

// Labels, message-box captions, messages and settings-grid names.
extern wxString ss_scanname_ip;
extern wxString ss_session_id;
extern wxString ss_scanner_status;
extern wxString ss_images_scanned;
extern wxString ss_auto_start;
extern wxString ss_language;
extern wxString ss_max_doc_length;
extern wxString ss_mergepdf;
extern wxString ss_connection;
extern wxString ss_scan_status;
extern wxString ss_status;
extern wxString ss_scanner_name;
extern wxString ss_paper_detected;
extern wxString ss_images_stored_on_scanner;
extern wxString ss_last_error;
extern wxString ss_memory_available;
extern wxString ss_profile;
extern wxString ss_color_mode;
extern wxString ss_dpi;
extern wxString ss_scan_side;
extern wxString ss_skip_bp;
extern wxString ss_output_format;
extern wxString ss_color_auto_brightness;
extern wxString ss_binarization_mode;
extern wxString ss_contrast;
extern wxString ss_background_Smoothing;
extern wxString ss_foreground_boldness;
extern wxString ss_FA;
extern wxString ss_Color_Drop_Out;
extern wxString ss_CDO_Ag;
extern wxString ss_Color_BM;
extern wxString ss_Color_B_Ag;
extern wxString ss_Color_CBR;
extern wxString ss_Color_CBB;
extern wxString ss_Color_CBG;
extern wxString ss_background_Smoothing_Ag;
extern wxString ss_binarization_contrast;
extern wxString ss_filename_prefix;
extern wxString ss_sequence_number;
extern wxString ss_minimum_3;
extern wxString ss_filename_format;
extern wxString ss_output_dest;
extern wxString ss_scanner_property;
extern wxString ss_scanner_value;
extern wxString ss_information;
extern wxString ss_info;
extern wxString ss_exclamation;
extern wxString ss_error;
extern wxString ss_finished_getting_image;
extern wxString ss_no_image_scanned;
extern wxString ss_file_exists;              // begins with a blank: put right after a file name
extern wxString ss_pdf_file;
extern wxString ss_failed_load_image;
extern wxString ss_unable_to_delete_image;   // the page number follows directly
extern wxString ss_image_deleted;
extern wxString ss_pls_conn_scanner;
extern wxString ss_empty_IP;
extern wxString ss_configuration_data_send;
extern wxString ss_profile_saved;
extern wxString ss_empty_filename_format;
extern wxString ss_directory;
extern wxString ss_not_allow_setting;
extern wxString ss_cannot_select_item;
extern wxString ss_Diag_FN;
extern wxString ss_ConfirmDisconnect;
extern wxString ss_ConfirmDeleteimg;
extern wxString ss_bad_request;
extern wxString ss_forbidden;
extern wxString ss_session_create;
extern wxString ss_invalid_setting;
extern wxString ss_Scanning_Active;
extern wxString ss_fix_error;
extern wxString ss_method_not_allow;
extern wxString ss_parameter_invalid;
extern wxString ss_scanner_wakeup;
extern wxString ss_locked;
extern wxString ss_unknown_error;
extern wxString ss_invalid_answer;           // a scanner answer that is not the expected JSON
extern wxString ss_settings_not_saved;       // the last-settings file could not be written
extern wxString ss_file_not_written;         // the path follows, the system's reason on the next line
extern wxString ss_merge_failed;             // the merged file's path follows
extern wxString ss_pdf_page_unreadable;      // the page's file name follows
extern wxString ss_pages_stored_singly;      // after a failed merge
extern wxString ss_pages_kept_staged;        // pages a failed merge could not store either
extern wxString ss_pages_left_in;            // at close: the paths of the PDF pages left follow
extern wxString ss_page_not_staged;          // the folder of the staged pages follows
extern wxString ss_page_stored_instead;      // the path it was stored under follows
extern wxString ss_settings_unreadable;      // the settings file's path follows
extern wxString ss_settings_left_as_is;      // after that path

// Choice items and file-name token names.
extern wxString sl_l_color;
extern wxString sl_l_Gray;
extern wxString sl_l_BW;
extern wxString sl_l_color_BW;
extern wxString sl_l_duplex;
extern wxString sl_l_simplex;
extern wxString sl_l_no;
extern wxString sl_l_yes;
extern wxString sl_l_images;
extern wxString sl_l_singlepage_c_pdf;
extern wxString sl_l_i_none;
extern wxString sl_l_auto;
extern wxString sl_l_auto_adv;
extern wxString sl_l_manual;
extern wxString sl_l_ithersholding;
extern wxString sl_l_red;
extern wxString sl_l_green;
extern wxString sl_l_blue;
extern wxString sl_l_orange;
extern wxString sl_l_orange_red;
extern wxString sl_l_predominant;
extern wxString sl_l_multiple;
extern wxString sl_l_FP;
extern wxString sl_l_SN;
extern wxString sl_l_HN;
extern wxString sl_l_UN;

// Full paths of the current pictures (install picture folder included).
extern wxString si_scan;
extern wxString si_scan_focus;
extern wxString si_scan_press;
extern wxString si_connection;
extern wxString si_connection_focus;
extern wxString si_connection_press;
extern wxString si_sprofile;
extern wxString si_sprofile_focus;
extern wxString si_sprofile_press;
extern wxString si_output_option;
extern wxString si_output_option_focus;
extern wxString si_output_option_press;
extern wxString si_log;
extern wxString si_log_focus;
extern wxString si_log_press;
extern wxString si_about;
extern wxString si_about_focus;
extern wxString si_about_press;
extern wxString si_scanner_status;
extern wxString si_scan_status;
extern wxString si_start_session;
extern wxString si_start_scan;
extern wxString si_stop_scan;
extern wxString si_get_one_image;
extern wxString si_get_all_image;
extern wxString si_delete_one_image;
extern wxString si_delete_all_image;
extern wxString si_end_session;
extern wxString si_ok;
extern wxString si_cancel;
extern wxString si_apply;
extern wxString si_save;
extern wxString si_scannerlog;
extern wxString si_online;
extern wxString si_offline;

// One current text and its fixed text in each language.
struct LangRow {
    wxString* target;
    const char* name;                       // the global's name
    const wchar_t* text[kLanguageCount];    // English, Traditional, Simplified
};

enum class PictureVariant {
    Normal,      // "menu_scan.png"
    MouseOver,   // a _focus global: "menu_scan_mouseOver.png"
    Highlight,   // a _press global: "menu_scan_highlight.png"
    Common,      // one fixed file for every language
};

// One current picture path: a per-language base name, or for Common the
// fixed path relative to the picture folder.
struct PictureRow {
    wxString* target;
    const char* name;
    const char* file;
    PictureVariant variant;
};

// Read-only view of a fixed table.
template <typename Row>
struct RowSpan {
    const Row* first;
    std::size_t count;
    const Row* begin() const { return first; }
    const Row* end() const { return first + count; }
    std::size_t size() const { return count; }
    const Row& operator[](std::size_t i) const { return first[i]; }
};

// All 121 text rows (titles, then labels and messages, then items) and all
// 35 picture rows, in table order.
RowSpan<LangRow> langTextRows();
RowSpan<PictureRow> langPictureRows();

// The picture's path relative to the picture folder in a language (0 to 2),
// e.g. "TC/menu_scan_mouseOver_TC.png" or "Common/status_online.png".
std::string pictureRelativePath(const PictureRow& row, int language);

// The fixed text that the current-text global `current` holds in
// `language` (0 to 2); English for any other language, empty for a global
// that is not in the text table.
wxString textInLanguage(const wxString& current, int language);

// Writes the chosen language's column into every current text and rebuilds
// every picture path on the present s_imagepath. Any number other than 0, 1
// or 2 writes nothing.
void CopyLanguage(int language);
