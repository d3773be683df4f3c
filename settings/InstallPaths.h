// The folders the program is built for. The program's own definitions come
// from the build (settings/InstallPaths.cpp); tests link definitions of
// their own that point into a private temporary root.
#pragma once

#include <string>

namespace install {

// The install folder, ending in "/": program, images/ and JSON/.
const std::string& appFolder();
// Where scanner logs are saved, ending in "/".
const std::string& logFolder();
// Where transient page files are kept, ending in "/".
const std::string& tmpFolder();

}  // namespace install
