#include "support/ProgramStart.h"

#include "app/VELDOApp.h"

#include <memory>

namespace testsupport {

bool runProgramStart() {
    wxAppConsole* const harness = wxAppConsole::GetInstance();
    // A wx application object makes itself the instance when it is made and
    // clears it when it is destroyed; the harness's is put back each time.
    auto program = std::make_unique<VELDOApp>();
    wxAppConsole::SetInstance(harness);
    const bool started = program->OnInit();
    program.reset();
    wxAppConsole::SetInstance(harness);
    return started;
}

}  // namespace testsupport
