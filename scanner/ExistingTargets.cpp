// What becomes of a file already at the place a new page or merged file is
// to be stored: the operator chooses to overwrite it or to give a new name,
// for page transfer and merging alike.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"
#include "ui/forms/DiagFileName.h"

#include <cerrno>

VELDOFrame::Settled VELDOFrame::settleExistingTarget(std::string& path, std::string& name,
                                                     const std::string& extension, bool showFullPath) {
    // A name of nothing (a pattern that expanded to nothing) would hide the
    // file as "." and the extension alone: a name is asked for at once.
    while (name.empty() || pathExists(path)) {
        const std::string shown = showFullPath ? path : name + "." + extension;
        if (!name.empty() && ShowMessage(fromLocale(shown) + ss_file_exists, ss_info,
                                         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES) {
            return Settled::Overwrite;
        }
        // The same English title and label in every language.
        DiagFileName dialog(this, -1, "New Filename", wxDefaultPosition, wxSize(435, 149), wxDEFAULT_DIALOG_STYLE);
        const bool ok = dialog.ShowModal() == wxID_OK;
        const std::string given = ok ? toLocale(dialog.mtxtNewFilename->GetValue()) : std::string();
        // Closed, or no name: the question comes again. The file is not
        // dropped, and never hidden as "." and the extension alone.
        if (given.empty()) {
            continue;
        }
        name = given;
        path = output::targetPath(g_filelocation, name, extension);
    }
    return Settled::Free;
}

int VELDOFrame::placeSettled(const std::string& from, std::string& path, std::string& name,
                             const std::string& extension, bool showFullPath, Settled settled, mode_t mode) {
    for (;;) {
        const bool overwrite = settled == Settled::Overwrite;
        const int error = output::placeFile(from, path, overwrite ? output::Placement::Replace
                                                                  : output::Placement::NewOnly, mode);
        if (error != EEXIST || overwrite) {
            return error;
        }
        // Something arrived there since the question, and is asked about
        // in its turn. What the question cannot see (a link to nowhere) is
        // left alone.
        settled = settleExistingTarget(path, name, extension, showFullPath);
        if (settled == Settled::Free) {
            return EEXIST;
        }
    }
}
