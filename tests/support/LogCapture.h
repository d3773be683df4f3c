// Collects what the code under test hands to the wx log (wxLogMessage,
// wxLogError, ...) while it is alive, and still prints it to stderr; the
// previous log target comes back when it goes.
//
//   testsupport::LogCapture log;
//   frame->GetScannerStatus();
//   EXPECT_TRUE(log.contains(wxLOG_Message));
#pragma once

#include <wx/log.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture : public wxLog {
public:
    struct Entry {
        wxLogLevel level;
        wxString text;
    };

    LogCapture() { m_previous = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // Whether a record of this level was logged, and (when `part` is not
    // empty) its text contains `part`.
    bool contains(wxLogLevel level, const wxString& part = wxString()) const {
        for (const Entry& entry : m_entries)
            if (entry.level == level && (part.empty() || entry.text.Contains(part))) return true;
        return false;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        m_entries.push_back({level, message});
        std::fprintf(stderr, "[wx log %lu] %s\n", static_cast<unsigned long>(level),
                     static_cast<const char*>(message.utf8_str()));
    }

private:
    wxLog* m_previous = nullptr;
    std::vector<Entry> m_entries;
};

}  // namespace testsupport
