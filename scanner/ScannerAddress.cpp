/*
 * Copies one address field into the other and into the shared `s_ipaddress` in the locale's
 * encoding; an empty address shows a box and gives false.
 */
#include "scanner/ScannerAddress.h"

#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

bool takeScannerAddress(wxTextCtrl* from, wxTextCtrl* follower, const wxString& caption, long icon) {
    follower->SetValue(from->GetValue());
    s_ipaddress = toLocale(from->GetValue());
    if (s_ipaddress.empty()) {
        ShowMessage(ss_empty_IP, caption, wxOK | icon);
        return false;
    }
    return true;
}
