// The file-name pattern editor, the expansion of the pattern into a page's
// file name, the sequence number, and the Output Option page's checks.
#include "VELDOMain.h"

#include "scanner/FileNames.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

// The press, key and focus handlers mark the list as moving by itself; the press also schedules
// its row's choice.
void VELDOFrame::watchFormatList() {
    LBFormat->Bind(wxEVT_LEFT_DOWN, &VELDOFrame::onFormatListClick, this);
    LBFormat->Bind(wxEVT_LISTBOX_DCLICK, &VELDOFrame::onFormatListActivated, this);
    LBFormat->Bind(wxEVT_KEY_DOWN, &VELDOFrame::onFormatListKey, this);
    LBFormat->Bind(wxEVT_SET_FOCUS, &VELDOFrame::onFormatListFocus, this);
}

// Both flags stay set until the queued call clears them, so the selection events the list sends
// meanwhile are ignored.
void VELDOFrame::formatListMovesItself(bool byClick) {
    m_formatListMoving = true;
    m_formatListClicked = m_formatListClicked || byClick;
    CallAfter([this] { m_formatListMoving = m_formatListClicked = false; });
}

void VELDOFrame::onFormatListClick(wxMouseEvent& event) {
    // The list selects the row and takes the focus as usual; the row is
    // chosen once that is done, also when it was selected already.
    formatListMovesItself(true);
    // A press with the previous press's timestamp is not taken as a new choice, so one press adds
    // at most one token.
    const bool samePress = event.GetTimestamp() == m_formatListPressTime;
    m_formatListPressTime = event.GetTimestamp();
    const int row = LBFormat->HitTest(event.GetPosition());
    if (row != wxNOT_FOUND && !samePress) {
        // Deferred until the list has selected and focused the row, and queued after the call that
        // clears the flags.
        CallAfter([this, row] { chooseFormatRow(row); });
    }
    event.Skip();
}

void VELDOFrame::onFormatListActivated(wxCommandEvent& event) {
    // Skipped while a press's choice is pending, so the same row is not added twice.
    if (!m_formatListClicked) {
        chooseFormatRow(event.GetSelection());
    }
}

void VELDOFrame::onFormatListKey(wxKeyEvent& event) {
    formatListMovesItself(false);
    event.Skip();
}

void VELDOFrame::onFormatListFocus(wxFocusEvent& event) {
    formatListMovesItself(false);
    event.Skip();
}

void VELDOFrame::chooseFormatRow(int row) {
    if (row < 0 || row >= static_cast<int>(LBFormat->GetCount())) {
        return;
    }
    // Reported the way the list reports a selection, so that the choice
    // reaches the list's bound handler; it is a choice even while the key
    // that made it is still moving the list.
    wxCommandEvent choice(wxEVT_LISTBOX, LBFormat->GetId());
    choice.SetEventObject(LBFormat);
    choice.SetInt(row);
    // Marks the event as a selection, which On_LBitemSelected requires.
    choice.SetExtraLong(1);
    choice.SetString(LBFormat->GetString(row));
    // The flag is dropped only while the event is handled, then restored so the list's own events
    // still count as moves.
    const bool moving = m_formatListMoving;
    m_formatListMoving = false;
    LBFormat->GetEventHandler()->ProcessEvent(choice);
    m_formatListMoving = moving;
}

void VELDOFrame::On_LBitemSelected(wxCommandEvent& event) {
    const int position = event.GetSelection();
    // Moves the list makes on its own are not choices; only events from chooseFormatRow get past
    // this check.
    if (m_formatListMoving || !event.IsSelection() || position < 0 ||
        position >= static_cast<int>(LBFormat->GetCount())) {
        return;
    }
    std::string token = tokenForListPosition(position, toLocale(LBFormat->GetString(position)));
    // A token already in the pattern, such as a second "<SN>", is refused with a message.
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

// The pattern is read from the text field, not from v_fileformat, so edits typed there count; the
// number is padded to i_seqlength.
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
    // The number and its length are stored even when refused: "42" sets count 42 and length 2, and
    // the error still shows.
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
    // The output folder changes only when the path exists.
    g_filelocation = path;
    return true;
}

void VELDOFrame::On_OutputOK_Click(wxCommandEvent&) {
    // Checks stop at the first failure, so only one message shows; settings are saved only when
    // all pass.
    if (!checklocation() || !CheckFilenameFormat() || !checkseqno()) {
        return;
    }
    if (SaveLastSetting()) {
        ShowMessage(ss_profile_saved, ss_information, wxOK);
    } else {
        ShowMessage(ss_settings_not_saved, ss_error, wxOK | wxICON_ERROR);
    }
}
