/*
 * Gives the three folders the build defines, each made into a string once, on its first call, and
 * shared by reference after that; a missing folder or one without a final slash stops the build.
 */
#include "settings/InstallPaths.h"

#include <cstddef>

#ifndef VELDO_INSTALL_DIR
#error "VELDO_INSTALL_DIR must be given by the build"
#endif

namespace {
// File names are joined straight onto these folders.
constexpr bool endsInSlash(const char* text, std::size_t size) { return size >= 2 && text[size - 2] == '/'; }
// sizeof counts the closing NUL, so size - 2 is the last character: "/opt/v/" has size 8 and index
// 6 is the slash.
static_assert(endsInSlash(VELDO_INSTALL_DIR, sizeof(VELDO_INSTALL_DIR)), "VELDO_INSTALL_DIR must end in /");
static_assert(endsInSlash(VELDO_LOG_DIR, sizeof(VELDO_LOG_DIR)), "VELDO_LOG_DIR must end in /");
static_assert(endsInSlash(VELDO_TMP_DIR, sizeof(VELDO_TMP_DIR)), "VELDO_TMP_DIR must end in /");
}  // namespace

namespace install {

const std::string& appFolder() {
    static const std::string folder = VELDO_INSTALL_DIR;
    return folder;
}

const std::string& logFolder() {
    static const std::string folder = VELDO_LOG_DIR;
    return folder;
}

const std::string& tmpFolder() {
    static const std::string folder = VELDO_TMP_DIR;
    return folder;
}

}  // namespace install
