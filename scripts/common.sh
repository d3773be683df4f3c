# Shared by the set-up scripts: run a command as root, with sudo when needed.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Debian 12 packages the program is built from.
BUILD_PACKAGES="build-essential cmake pkg-config libwxgtk3.2-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpodofo-dev fonts-wqy-microhei"
# What the tests need beside them: GoogleTest, the HTTP server of the
# scanner simulator, a virtual display for the windows, and Xlib for the
# check that starts and closes the installed program.
TEST_PACKAGES="libgtest-dev googletest libcpp-httplib-dev xvfb libx11-dev"

install_packages() {
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
