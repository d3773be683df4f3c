# Shared by the set-up scripts: run a command as root, with sudo when needed.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Debian 12 packages the program is built from (GTK's own headers for the
# close requests the toolkit drops behind a box), and what its window needs
# to look right: a CJK font for the Chinese texts, and GdkPixbuf's SVG
# loader, which the GTK theme's pictures (check marks, arrows) are drawn
# with.
BUILD_PACKAGES="build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpodofo-dev fonts-wqy-microhei librsvg2-common"
# What the tests need beside them: GoogleTest, the HTTP server of the
# scanner simulator, a virtual display for the windows, Xlib for the check
# that starts and closes the installed program, the locale data of the
# operator locales the tests run the program under, and for the rounds over
# a lossy link (scripts/lossy-rounds) the netfilter queue library, the
# packet filter, network namespaces and a session bus of their own.
TEST_PACKAGES="libgtest-dev googletest libcpp-httplib-dev xvfb libx11-dev locales
  libnetfilter-queue-dev iptables iproute2 dbus-daemon"
# Those locales, as /etc/locale.gen names them: one per language, and a
# Chinese one that is not UTF-8. C.UTF-8 comes with the C library.
TEST_LOCALES="en_US.UTF-8 UTF-8
zh_TW.UTF-8 UTF-8
zh_CN.UTF-8 UTF-8
zh_CN.GB18030 GB18030"

install_packages() {
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# Enables the locales of TEST_LOCALES that are missing and generates them;
# locale-gen rebuilds every enabled locale, so it runs only when one was
# missing.
generate_test_locales() {
  missing=no
  while read -r name charmap; do
    if [ "$(LC_ALL=$name locale charmap 2>/dev/null)" != "$charmap" ]; then
      if grep -q "^# *$name $charmap\$" /etc/locale.gen; then
        as_root sed -i "s/^# *\\($name $charmap\\)\$/\\1/" /etc/locale.gen
      elif ! grep -q "^$name $charmap\$" /etc/locale.gen; then
        echo "$name $charmap" | as_root tee -a /etc/locale.gen >/dev/null
      fi
      missing=yes
    fi
  done <<LOCALES
$TEST_LOCALES
LOCALES
  if [ "$missing" = yes ]; then
    as_root locale-gen
  fi
}
