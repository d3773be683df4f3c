// The file-name pattern editor, the expansion of the pattern into a page's
// file name, the sequence number, and the Output Option page's checks.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

void VELDOFrame::watchFormatListFocus() {
    LBFormat->Bind(wxEVT_SET_FOCUS, &VELDOFrame::onFormatListFocus, this);
}

void VELDOFrame::onFormatListFocus(wxFocusEvent& event) {
    m_formatListTakingFocus = true;
    CallAfter([this] { m_formatListTakingFocus = false; });
    // A row still selected (the "_" the language switch selects) would take
    // no click: the toolkit reports only changes of the selection.
    LBFormat->SetSelection(wxNOT_FOUND);
    event.Skip();
}

void VELDOFrame::On_LBitemSelected(wxCommandEvent& event) {
    const int position = event.GetSelection();
    if (!event.IsSelection() || position == wxNOT_FOUND || position != LBFormat->GetSelection()) {
        return;
    }
    // Cleared at once, so that choosing the same item again ("_" twice) is
    // a new selection that reaches this handler.
    LBFormat->SetSelection(wxNOT_FOUND);
    // The first row selected as the list takes the focus is the toolkit's
    // doing; a click on another row in the same moment is the operator's.
    if (position == 0 && m_formatListTakingFocus) {
        return;
    }

    std::string token = tokenForListPosition(position, toLocale(LBFormat->GetString(position)));
    if (checkitemexists(token)) {
        ShowMessage(ss_cannot_select_item, ss_error, wxOK | wxICON_ERROR);
        return;
    }
    v_fileformat.push_back(token);
    createfileformat();
}

bool VELDOFrame::checkitemexists(std::string& token) {
    return tokenAlreadyChosen(token, v_fileformat);
}

void VELDOFrame::createfileformat() {
    mtxtFormat->SetValue(fromLocale(joinTokens(v_fileformat)));
}

void VELDOFrame::On_DeleteFormatClick(wxCommandEvent&) {
    if (v_fileformat.empty()) {
        return;
    }
    v_fileformat.pop_back();
    createfileformat();
}

void VELDOFrame::On_DelAllFormatClick(wxCommandEvent&) {
    v_fileformat.clear();
    mtxtFormat->Clear();
}

void VELDOFrame::buildfilename(int& sequence) {
    FileNameValues values;
    values.prefix = g_filenameprefix;
    values.sequence = padSequenceNumber(sequence, i_seqlength);
    values.hostName = c_hostname != nullptr ? c_hostname : "";
    values.loginName = c_logonname != nullptr ? c_logonname : "";
    values.clock = clockFields(readClockNanoseconds());
    s_gfilename = expandFilePattern(toLocale(mtxtFormat->GetValue()), values);
}

bool VELDOFrame::checkseqno() {
    const SequenceText read = parseSequenceText(toLocale(mtxtsqno->GetValue()));
    if (read.numberRead) {
        g_sessimagecount = read.number;
        i_seqlength = read.digits;
    }
    if (!read.accepted) {
        ShowMessage(ss_sequence_number, ss_error, wxOK | wxICON_ERROR);
    }
    return read.accepted;
}

void VELDOFrame::On_mtxtsqno_char(wxKeyEvent& event) {
    // Not skipped: the control never sees the key.
    if (sequenceKeyPassesThrough(event.GetKeyCode())) {
        event.Skip();
    }
}

bool VELDOFrame::CheckFilenameFormat() {
    if (mtxtFormat->GetValue().empty()) {
        ShowMessage(ss_empty_filename_format, ss_error, wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

bool VELDOFrame::checklocation() {
    const std::string path = toUtf8(dpOutputDir->GetPath());
    if (!pathExists(path)) {
        ShowMessage(ss_directory, ss_error, wxOK | wxICON_ERROR);
        return false;
    }
    g_filelocation = path;
    return true;
}

void VELDOFrame::On_OutputOK_Click(wxCommandEvent&) {
    if (!checklocation() || !CheckFilenameFormat() || !checkseqno()) {
        return;
    }
    if (SaveLastSetting()) {
        ShowMessage(ss_profile_saved, ss_information, wxOK);
    } else {
        ShowMessage(ss_settings_not_saved, ss_error, wxOK | wxICON_ERROR);
    }
}
