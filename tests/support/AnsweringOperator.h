// An operator who answers every modal box that comes, for tests and
// benchmarks that let the frame's timers run against a scanner that fails:
// the box is read for a while (its own event loop runs meanwhile, so the
// timers keep firing behind it, as behind a real box) and then answered
// with its default button. Every box is recorded, and how many were open at
// once. Boxes inside a wxTEST_DIALOG are that expectation's, not this one's.
#pragma once

#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace testsupport {

class AnsweringOperator : public wxModalDialogHook {
public:
    struct Box {
        wxString message;
        wxString caption;
    };

    explicit AnsweringOperator(int readMs = 0) : m_readMs(readMs) { Register(); }
    ~AnsweringOperator() override { Unregister(); }

    AnsweringOperator(const AnsweringOperator&) = delete;
    AnsweringOperator& operator=(const AnsweringOperator&) = delete;

    const std::vector<Box>& boxes() const { return m_boxes; }
    int mostOpenAtOnce() const { return m_mostOpen; }
    bool boxOpen() const { return m_open > 0; }

    // Runs while each box is open, before it is read.
    std::function<void()> whileOpen;

protected:
    int Enter(wxDialog* dialog) override {
        Box box{wxString(), dialog->GetTitle()};
        long style = wxOK;
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            box.message = message->GetMessage();
            style = message->GetMessageDialogStyle();
        }
        m_boxes.push_back(box);
        m_mostOpen = std::max(m_mostOpen, ++m_open);
        if (whileOpen) whileOpen();
        if (m_readMs > 0) read();
        --m_open;
        if (style & wxYES_NO) return (style & wxNO_DEFAULT) ? wxID_NO : wxID_YES;
        return wxID_OK;
    }

    void Exit(wxDialog*) override {}

private:
    void read() {
        wxEventLoop loop;
        const wxLongLong until = wxGetLocalTimeMillis() + m_readMs;
        wxTimer check;
        // Only the innermost loop may be ended.
        check.Bind(wxEVT_TIMER, [&loop, until](wxTimerEvent&) {
            if (wxGetLocalTimeMillis() >= until && wxEventLoopBase::GetActive() == &loop) loop.Exit();
        });
        check.Start(10);
        loop.Run();
    }

    int m_readMs;
    std::vector<Box> m_boxes;
    int m_open = 0;
    int m_mostOpen = 0;
};

}  // namespace testsupport
