#include "settings/InstallPaths.h"

#ifndef VELDO_INSTALL_DIR
#error "VELDO_INSTALL_DIR must be given by the build"
#endif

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
