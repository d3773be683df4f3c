# Cross build for 64-bit ARM Linux on a Debian x86_64 machine with Debian's
# multiarch packages: the arm64 libraries live beside the native ones under
# /usr/lib/aarch64-linux-gnu, so the machine's own root is the sysroot. The
# tools stay native: the cross compiler, CMake, the arm64 pkg-config and
# wx-config (scripts), and qemu-user, which runs the programs built here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(wxWidgets_CONFIG_EXECUTABLE /usr/lib/aarch64-linux-gnu/wx/config/gtk3-unicode-3.2
    CACHE FILEPATH "wx-config for arm64")

# No binfmt handler is needed: whatever runs an arm64 program (tests, test
# discovery) names the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static)
