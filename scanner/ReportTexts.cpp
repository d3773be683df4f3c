/*
 * Maps failure causes to texts in the current language: HTTP statuses through a switch, a 405
 * through phrases found in the refused body, and a failed write as its path plus the system's
 * reason.
 */
#include "scanner/ReportTexts.h"

#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <cstring>

wxString text405(const std::string& body) {
    struct Phrase {
        const char* text;
        const wxString* message;
    };
    const Phrase phrases[] = {
        {"Invalid setting", &ss_invalid_setting},
        {"Session must", &ss_session_create},
        {"Scanning already Active", &ss_Scanning_Active},
        {"Fix error", &ss_fix_error},
    };
    // Phrases are tried in array order, so a body holding both "Invalid setting" and "Fix error"
    // gives the invalid-setting text.
    for (const Phrase& phrase : phrases) {
        if (body.find(phrase.text) != std::string::npos) {
            return *phrase.message;
        }
    }
    return ss_method_not_allow;
}

wxString httpStatusText(long status, const std::string& refused405Body) {
    switch (status) {
    case 400: return ss_bad_request;
    case 403: return ss_forbidden;
    case 404:
    case 420: return ss_image_deleted;
    case 405: return text405(refused405Body);
    case 406: return ss_parameter_invalid;
    case 408: return ss_scanner_wakeup;
    case 423: return ss_locked;
    case 520: return ss_unknown_error;
    default: return wxString();
    }
}

wxString fileNotWritten(const std::string& path, int error) {
    return ss_file_not_written + fromLocale(path) + "\n" + fromLocale(std::strerror(error));
}
