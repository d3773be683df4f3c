// The program's one message-box function, seen from the tests: every test
// program is linked with ShowMessage wrapped (tests/CMakeLists.txt), so that
// each call is recorded with the style the code passed before the real
// function shows the box. wxMessageBox blurs that style (a box without icon
// gets the information icon), the record keeps it.
#include "support/DialogTesting.h"

#include <wx/string.h>

#include <vector>

namespace {

std::vector<testsupport::MessageCall>& openCalls() {
    static auto* calls = new std::vector<testsupport::MessageCall>;
    return *calls;
}

}  // namespace

// The real ShowMessage(const wxString&, const wxString&, long), renamed by
// the linker's --wrap, and its stand-in.
extern "C" int __real__Z11ShowMessageRK8wxStringS1_l(const wxString& message, const wxString& caption, long style);

extern "C" int __wrap__Z11ShowMessageRK8wxStringS1_l(const wxString& message, const wxString& caption, long style) {
    openCalls().push_back({message, caption, style});
    struct Closed {
        ~Closed() { openCalls().pop_back(); }
    } closed;
    return __real__Z11ShowMessageRK8wxStringS1_l(message, caption, style);
}

namespace testsupport {

const MessageCall* openMessageCall(const wxString& message, const wxString& caption) {
    const auto& calls = openCalls();
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->message == message && call->caption == caption) return &*call;
    return nullptr;
}

}  // namespace testsupport
