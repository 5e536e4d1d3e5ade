#!/bin/sh
# Builds Qt's qtbase for 64-bit Windows (mingw-w64) from Debian's own source
# package of qt6-base, once, into a cache outside the work tree:
#   sh tools/build-qt-windows.sh [JOBS]
# Result: $MELKO_CACHE/qt6-win64 (default ~/.cache/melkova/qt6-win64), with
# Core, Gui, Widgets, PrintSupport and Test. Qt's host tools (moc, rcc, uic)
# are Debian's own of the same version. A finished build is left alone.
set -eu
jobs=${1:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${MELKO_CACHE:-$HOME/.cache/melkova}
prefix=$cache/qt6-win64
if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows: ready in $prefix"
  exit 0
fi
mkdir -p "$cache"
cd "$cache"

# The source package, through a private apt source list: the system's apt
# set-up stays as it is.
if [ ! -d qtbase-src ]; then
  apt_dir=$cache/apt
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/get"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources/list.list"
  fi
  opts="-o Dir::Etc::SourceParts=$apt_dir/sources -o Dir::Etc::SourceList=/dev/null -o Dir::State::Lists=$apt_dir/lists"
  apt-get $opts update -qq
  # The same version as the host's Qt tools.
  ver=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
  (cd "$apt_dir/get" && apt-get $opts source --download-only "qt6-base=$ver")
  tarball=$(ls "$apt_dir"/get/qt6-base_*.orig.tar.* | head -n 1)
  rm -rf qtbase-src.tmp && mkdir qtbase-src.tmp
  tar -xf "$tarball" -C qtbase-src.tmp --strip-components=1
  mv qtbase-src.tmp qtbase-src
fi

rm -rf qtbase-build && mkdir qtbase-build
cd qtbase-build
../qtbase-src/configure -prefix "$prefix" -release -opensource -confirm-license \
  -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests \
  -no-dbus -no-opengl -no-icu -no-feature-tabletevent -no-feature-direct2d \
  -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml \
  -qt-zlib -qt-pcre -qt-harfbuzz -qt-freetype -qt-libpng -qt-libjpeg -qt-doubleconversion \
  -- -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -G Ninja
cmake --build . -j "$jobs"
cmake --install .
touch "$prefix/.complete"
echo "Qt for Windows: ready in $prefix"
