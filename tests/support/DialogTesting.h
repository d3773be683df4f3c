// Scripting of modal dialogs in tests. Include this header instead of
// <wx/testing.h>: it makes wxTEST_DIALOG report through GoogleTest (a gtest
// failure, never a wxFAIL dialog) and cancels an unexpected dialog instead of
// running it, so no test can block on a window nobody answers.
//
//   wxTEST_DIALOG(ShowMessage("Locked (423)", "Error", wxOK | wxICON_ERROR),
//                 ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));
//   wxTEST_DIALOG(frame->EndSession(),
//                 ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
//   wxTEST_DIALOG(answer = ShowMessage(question, "info", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
//                 ExpectMessageBox(question, "info", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES));
//
// Outside wxTEST_DIALOG, the test main answers every modal dialog with
// wxID_CANCEL and reports it as a failure.
#pragma once

#if defined(_WX_TESTING_H_) && !defined(VELDO_DIALOG_TESTING_H)
#error "include support/DialogTesting.h instead of <wx/testing.h>"
#endif
#define VELDO_DIALOG_TESTING_H

namespace testsupport {
class GTestModalHook;
}
#define wxTEST_DIALOG_HOOK_CLASS testsupport::GTestModalHook

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

inline std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

// The message-box flags a test can name, as text ("wxYES_NO|wxNO_DEFAULT|
// wxICON_QUESTION"); other bits are ignored.
std::string describeMessageStyle(long style);

// What a message box looks like after wxMessageBox has made its dialog from
// the style the code passed: a box without icon gets the information icon
// (the question icon with Yes/No), a box without buttons gets OK. Only the
// button, default-button and icon bits are kept.
long messageBoxDialogStyle(long codeStyle);

// "message box "Error": "Locked (423)" [wxOK|wxICON_ERROR]", or the class and
// title of another dialog; for failure reports.
std::string describeDialog(wxDialog* dialog);

// A call of the program's ShowMessage whose box is open now, with the style
// the code passed (support/MessageCalls.cpp); null when the box with this
// text and caption did not come from ShowMessage.
struct MessageCall {
    wxString message;
    wxString caption;
    long style;
};
const MessageCall* openMessageCall(const wxString& message, const wxString& caption);

// Maps wxOK, wxYES, wxNO, wxCANCEL, wxHELP (what wxMessageBox returns) to the
// dialog's return codes wxID_OK...; any other value is returned unchanged.
int dialogReturnCode(int answer);

// What an expectation answers to let its dialog run for real (its own modal
// loop, the toolkit's handling of keys and of the close box) instead of
// answering in its place (support/RealDialog.h).
constexpr int kRunForReal = -7001;
// The dialog let run for real now, if any; the test main's catch-all lets
// it through.
wxDialog*& dialogRunForReal();

// The hook behind wxTEST_DIALOG: failures become gtest failures at the
// location of the wxTEST_DIALOG, and a dialog that no expectation accepts is
// answered wxID_CANCEL instead of being shown.
class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func), m_file(file ? file : __FILE__), m_line(line) {}

protected:
    int Enter(wxDialog* dialog) override {
        const int answer = wxTestingModalHook::Enter(dialog);
        if (answer == kRunForReal) {
            dialogRunForReal() = dialog;
            return wxID_NONE;
        }
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }

    wxString DescribeUnexpectedDialog(wxDialog* dialog) const override {
        return wxString::FromUTF8(describeDialog(dialog));
    }

    void ReportFailure(const wxString& message) override { ADD_FAILURE_AT(m_file, m_line) << utf8(message); }

private:
    const char* m_file;
    int m_line;
};

// Expects one message box (a wxMessageDialog, as ShowMessage makes it) with
// exactly this text and caption, and the style the code passed to
// ShowMessage; answers it with `answer`, the dialog's return code (wxID_OK,
// wxID_YES, wxID_NO, ...; wxOK, wxYES, wxNO are accepted too). A mismatch is
// a gtest failure at the line that made the expectation; the box is still
// answered, so the code under test goes on.
//
// The buttons, default button and icon the code passed to ShowMessage are
// compared exactly, so wxOK (no icon) and wxOK | wxICON_INFORMATION differ
// although wxMessageBox shows both with the information icon. A box that
// did not come from ShowMessage is compared as it is shown.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    using MessageCheck = std::function<bool(const wxString&)>;

    ExpectMessageBox(const wxString& message, const wxString& caption, long style, int answer = wxID_OK,
                     const char* file = __builtin_FILE(), int line = __builtin_LINE());

    // The text is accepted when `check` returns true; `checkDescription`
    // says what was wanted, for the failure report.
    ExpectMessageBox(MessageCheck check, const wxString& checkDescription, const wxString& caption, long style,
                     int answer, const char* file, int line);

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;
    wxString GetDefaultDescription() const override;

private:
    MessageCheck m_check;  // empty: the text must equal m_message
    wxString m_message;    // or the description of m_check
    wxString m_caption;
    long m_style;
    int m_answer;
    const char* m_file;
    int m_line;
};

// A message box with this caption and style and any non-empty text (for
// example libcurl's error text, which the test does not spell out).
inline ExpectMessageBox ExpectMessageBoxCaption(const wxString& caption, long style, int answer = wxID_OK,
                                                const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return ExpectMessageBox([](const wxString& text) { return !text.empty(); }, "any non-empty text", caption,
                            style, answer, file, line);
}

// A message box whose text satisfies `check`.
inline ExpectMessageBox ExpectMessageBoxMatching(ExpectMessageBox::MessageCheck check, const wxString& description,
                                                 const wxString& caption, long style, int answer = wxID_OK,
                                                 const char* file = __builtin_FILE(),
                                                 int line = __builtin_LINE()) {
    return ExpectMessageBox(std::move(check), description, caption, style, answer, file, line);
}

// Any modal dialog of class T (for the program's own dialogs): `act` may fill
// the dialog's fields and returns the code ShowModal returns.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_act(dialog); }

private:
    std::function<int(T*)> m_act;
};

}  // namespace testsupport

using testsupport::ExpectDialog;
using testsupport::ExpectMessageBox;
using testsupport::ExpectMessageBoxCaption;
using testsupport::ExpectMessageBoxMatching;
