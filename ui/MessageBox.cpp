/*
 * Shows each message through wxMessageBox, or, while any NoBoxes lives, writes it to standard
 * error and returns the style's default answer instead.
 */
#include "ui/MessageBox.h"

#include "ui/CloseRequests.h"

#include <wx/msgdlg.h>

#include <cstdio>

namespace {

int g_noBoxes = 0;

// With wxYES_NO the answer is Yes unless wxNO_DEFAULT is set; otherwise it is Cancel only when
// wxCANCEL and wxCANCEL_DEFAULT are both set, else OK.
int defaultAnswer(long style) {
    if (style & wxYES_NO) {
        return (style & wxNO_DEFAULT) ? wxNO : wxYES;
    }
    return (style & wxCANCEL) && (style & wxCANCEL_DEFAULT) ? wxCANCEL : wxOK;
}

}  // namespace

int ShowMessage(const wxString& message, const wxString& caption, long style) {
    if (g_noBoxes > 0) {
        std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), message.utf8_str().data());
        return defaultAnswer(style);
    }
    const closerequests::Hold open;
    return wxMessageBox(message, caption, style, nullptr);
}

NoBoxes::NoBoxes() {
    ++g_noBoxes;
}

NoBoxes::~NoBoxes() {
    --g_noBoxes;
}
