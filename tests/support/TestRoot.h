// Every test runs in a private install root under the system temporary
// folder, so that no test touches the real install folder, /var/log or fixed
// names in /tmp:
//
//   <TMPDIR or /tmp>/veldo-test-XXXXXX/
//       app/        install::appFolder()
//           JSON/   created empty
//           images  symlink to the repository's picture folder
//       log/        install::logFolder()
//       tmp/        install::tmpFolder()
//
// The install folder functions of the program are replaced in tests by
// definitions that return these folders (each ending in "/"). Every root
// made is removed at process exit (the images symlink is removed, never
// followed), unless VELDO_KEEP_TEST_ROOT is set in the environment. Each
// root names its process in "<root>/.owner", so that the roots of a test
// process that was killed or crashed are removed by the next test process.
#pragma once

#include <string>

namespace testsupport {

// Makes a new root and points the three install folders into it; returns the
// root, ending in "/".
const std::string& freshInstallRoot();

// The current root, made on first use.
const std::string& installRoot();

// Removes every root made so far, as happens at exit; the next use of an
// install folder makes a new root.
void removeInstallRoots();

}  // namespace testsupport
