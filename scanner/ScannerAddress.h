#pragma once

#include <wx/string.h>
#include <wx/textctrl.h>

// The operations that start a conversation take the scanner address from
// one address field: the other field follows it, and `s_ipaddress` is set
// from it. An empty address is reported under `caption` with `icon`; the
// result then is false.
bool takeScannerAddress(wxTextCtrl* from, wxTextCtrl* follower, const wxString& caption, long icon);
