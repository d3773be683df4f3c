/*
 * Checks each message box a test shows against an ExpectMessageBox expectation and answers it. The
 * text is compared exactly or by a predicate, then the caption, then the style, and finally
 * whether the chosen answer is one of the box's buttons. Every mismatch is reported with
 * ADD_FAILURE_AT at the expectation's own file and line, and the box is still answered. The style
 * is compared with the style the code passed when openMessageCall finds that call; otherwise it is
 * compared with the style wxMessageBox would show once its defaults are added. The describe
 * functions build the readable text used in those failure messages.
 */
#include "support/DialogTesting.h"

#include <typeinfo>

namespace testsupport {

namespace {

// Only button, default and icon bits take part in style comparisons; any other style bit is masked
// away.
constexpr long kButtonBits = wxOK | wxYES_NO | wxCANCEL | wxHELP;
constexpr long kDefaultBits = wxNO_DEFAULT | wxCANCEL_DEFAULT;
constexpr long kIconBits = wxICON_EXCLAMATION | wxICON_ERROR | wxICON_QUESTION | wxICON_INFORMATION | wxICON_NONE |
                           wxICON_AUTH_NEEDED;

}  // namespace

// Names each table flag whose bits are all set and removes them from left, so wxYES_NO is not
// named again as wxYES and wxNO. A lone wxYES or wxNO that is left over is appended last. Example:
// wxYES_NO|wxICON_QUESTION gives "wxYES_NO|wxICON_QUESTION", and 0 gives "0". Bits outside the
// table are not shown.
std::string describeMessageStyle(long style) {
    static const struct {
        long bit;
        const char* name;
    } flags[] = {
        {wxOK, "wxOK"},
        {wxYES_NO, "wxYES_NO"},
        {wxCANCEL, "wxCANCEL"},
        {wxHELP, "wxHELP"},
        {wxNO_DEFAULT, "wxNO_DEFAULT"},
        {wxCANCEL_DEFAULT, "wxCANCEL_DEFAULT"},
        {wxICON_ERROR, "wxICON_ERROR"},
        {wxICON_EXCLAMATION, "wxICON_EXCLAMATION"},
        {wxICON_INFORMATION, "wxICON_INFORMATION"},
        {wxICON_QUESTION, "wxICON_QUESTION"},
        {wxICON_NONE, "wxICON_NONE"},
        {wxICON_AUTH_NEEDED, "wxICON_AUTH_NEEDED"},
    };
    std::string text;
    long left = style;
    for (const auto& flag : flags) {
        // The whole-mask test matters because wxYES_NO is two bits, and a style holding only wxYES
        // must not be named wxYES_NO.
        if ((left & flag.bit) == flag.bit) {
            if (!text.empty()) text += "|";
            text += flag.name;
            left &= ~flag.bit;
        }
    }
    if (left & wxYES) text += text.empty() ? "wxYES" : "|wxYES";
    if (left & wxNO) text += text.empty() ? "wxNO" : "|wxNO";
    return text.empty() ? "0" : text;
}

// Example: wxYES_NO becomes wxYES_NO|wxICON_QUESTION. A style of 0 becomes
// wxOK|wxICON_INFORMATION. A style with wxNO but no wxYES gets the information icon and wxOK.
long messageBoxDialogStyle(long style) {
    // wxMessageBox: a box without icon gets one.
    if (!(style & kIconBits)) style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    // wxMessageDialog: a box without buttons gets OK.
    if (!(style & wxYES) && !(style & wxOK)) style |= wxOK;
    return style & (kButtonBits | kDefaultBits | kIconBits);
}

// A message dialog is described by its title, message, any extended message and its style; any
// other dialog by its class description and title.
std::string describeDialog(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        std::string text = "message box \"" + utf8(box->GetTitle()) + "\": \"" + utf8(box->GetMessage()) + "\"";
        if (!box->GetExtendedMessage().empty()) text += " (\"" + utf8(box->GetExtendedMessage()) + "\")";
        return text + " [" + describeMessageStyle(box->GetMessageDialogStyle()) + "]";
    }
    return "dialog " + utf8(wxGetDialogClassDescription(dialog->GetClassInfo(), typeid(*dialog))) + " \"" +
           utf8(dialog->GetTitle()) + "\"";
}

// Maps a button flag to its dialog id, so an expectation may be given either wxYES or wxID_YES.
// Values that are not button flags pass through unchanged.
int dialogReturnCode(int answer) {
    switch (answer) {
    case wxOK: return wxID_OK;
    case wxYES: return wxID_YES;
    case wxNO: return wxID_NO;
    case wxCANCEL: return wxID_CANCEL;
    case wxHELP: return wxID_HELP;
    default: return answer;
    }
}

ExpectMessageBox::ExpectMessageBox(const wxString& message, const wxString& caption, long style, int answer,
                                   const char* file, int line)
    : m_message(message), m_caption(caption), m_style(style), m_answer(dialogReturnCode(answer)), m_file(file),
      m_line(line) {}

// In the predicate form, m_message holds the description of the check, and failure texts print it
// without quotes.
ExpectMessageBox::ExpectMessageBox(MessageCheck check, const wxString& checkDescription, const wxString& caption,
                                   long style, int answer, const char* file, int line)
    : m_check(std::move(check)), m_message(checkDescription), m_caption(caption), m_style(style),
      m_answer(dialogReturnCode(answer)), m_file(file), m_line(line) {}

wxString ExpectMessageBox::GetDefaultDescription() const {
    std::string text = m_check ? "message box \"" + utf8(m_caption) + "\" with " + utf8(m_message)
                               : "message box \"" + utf8(m_caption) + "\": \"" + utf8(m_message) + "\"";
    return wxString::FromUTF8(text + " [" + describeMessageStyle(m_style) + "]");
}

// The checks are independent, so one box can report several failures. Whatever the checks find,
// m_answer is returned as the box's result.
int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const {
    const wxString text = dialog->GetMessage();
    if (m_check ? !m_check(text) : text != m_message) {
        ADD_FAILURE_AT(m_file, m_line) << "message box text: expected " << (m_check ? "" : "\"") << utf8(m_message)
                                       << (m_check ? "" : "\"") << ", shown \"" << utf8(text) << "\"\n  in "
                                       << describeDialog(dialog);
    }
    if (dialog->GetTitle() != m_caption) {
        ADD_FAILURE_AT(m_file, m_line) << "message box caption: expected \"" << utf8(m_caption) << "\", shown \""
                                       << utf8(dialog->GetTitle()) << "\"\n  in " << describeDialog(dialog);
    }
    constexpr long kStyleBits = kButtonBits | kDefaultBits | kIconBits;
    // The call is found by the box's shown message and title. When it is found, the raw style the
    // code passed is compared, not the style wx filled in.
    if (const MessageCall* call = openMessageCall(dialog->GetMessage(), dialog->GetTitle())) {
        if ((call->style & kStyleBits) != (m_style & kStyleBits)) {
            ADD_FAILURE_AT(m_file, m_line) << "message box style: expected " << describeMessageStyle(m_style)
                                           << ", the code passed " << describeMessageStyle(call->style & kStyleBits)
                                           << "\n  in " << describeDialog(dialog);
        }
    } else {
        const long expected = messageBoxDialogStyle(m_style);
        const long shown = dialog->GetMessageDialogStyle() & kStyleBits;
        if (expected != shown) {
            ADD_FAILURE_AT(m_file, m_line) << "message box style: expected " << describeMessageStyle(m_style)
                                           << " (shown as " << describeMessageStyle(expected) << "), shown "
                                           << describeMessageStyle(shown) << "\n  in " << describeDialog(dialog);
        }
    }
    const long buttons = dialog->GetMessageDialogStyle();
    // A Yes or No answer needs both bits of wxYES_NO. Each other answer needs only its own button
    // bit.
    const bool answerable = (m_answer == wxID_OK && (buttons & wxOK)) ||
                            ((m_answer == wxID_YES || m_answer == wxID_NO) && (buttons & wxYES_NO) == wxYES_NO) ||
                            (m_answer == wxID_CANCEL && (buttons & wxCANCEL)) ||
                            (m_answer == wxID_HELP && (buttons & wxHELP));
    if (!answerable) {
        ADD_FAILURE_AT(m_file, m_line) << "message box answered " << m_answer << ", which is none of its buttons: "
                                       << describeDialog(dialog);
    }
    return m_answer;
}

}  // namespace testsupport
