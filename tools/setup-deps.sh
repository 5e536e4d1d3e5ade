#!/bin/sh
# Installs the Debian packages Melkova needs, and only those that are missing.
#   sh tools/setup-deps.sh run    building and running the program
#   sh tools/setup-deps.sh test   the same, and what the tests need besides
#   sh tools/setup-deps.sh deb    the same as run, and what makes and checks
#                                 the package
#   sh tools/setup-deps.sh look   the same as run, and what trying the program
#                                 by hand on a screen without a display takes
#   sh tools/setup-deps.sh windows  the same as run, and what builds the
#                                 Windows program and its packages and tests
#                                 them under Wine (make windows, test-windows)
# Needs nothing but sh and apt-get: as root it installs directly, otherwise
# through sudo, or through su (root's password) when there is no sudo or the
# user may not use it.
set -eu
mode=${1:-run}
run_pkgs="make cmake ninja-build g++ qt6-base-dev libgl-dev libcups2-dev qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho"
# The tests run headless (Qt's offscreen platform). They read PDF files with
# poppler, print to a private print server with a PDF printer, check the
# XML files with xmllint, and check the installed menu entry and file types;
# clang with libFuzzer builds the fuzz targets CI builds.
test_pkgs="poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf
  libxml2-utils shared-mime-info desktop-file-utils
  clang-14 libclang-rt-14-dev"
# cpack's dependency list needs file (through dpkg-shlibdeps); lintian
# checks the package.
deb_pkgs="dpkg-dev file lintian"
# A screen without a display, keys typed into it, and screenshots.
look_pkgs="xvfb xauth xdotool imagemagick"
# The mingw-w64 compilers with posix threads (Qt needs std::thread), the host
# Qt tools of the same version, Wine with a screen to run in, NSIS.
windows_pkgs="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev qt6-base-dev-tools wine wine64 nsis zip xvfb xauth xz-utils"
case "$mode" in
  run)  pkgs=$run_pkgs ;;
  test) pkgs="$run_pkgs $test_pkgs" ;;
  deb)  pkgs="$run_pkgs $deb_pkgs" ;;
  look) pkgs="$run_pkgs $look_pkgs" ;;
  windows) pkgs="$run_pkgs $windows_pkgs" ;;
  *)    echo "usage: sh tools/setup-deps.sh run|test|deb|look|windows" >&2; exit 2 ;;
esac
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
  echo "Melkova ($mode): every package is installed:" $pkgs
  exit 0
fi
echo "Melkova ($mode): installing$missing"
cmd="DEBIAN_FRONTEND=noninteractive apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends$missing"
if [ "$(id -u)" -eq 0 ]; then
  sh -c "$cmd"
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || sudo -v; }; then
  # sudo -n: without a question where none is needed (NOPASSWD, a recent
  # password); sudo -v asks for the password, and refuses a non-sudoer.
  sudo sh -c "$cmd"
else
  # No sudo, or this user may not use it.
  echo "root's password, to install them:"
  su -c "$cmd"
fi
