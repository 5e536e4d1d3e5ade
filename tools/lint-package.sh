#!/bin/sh
# Checks the Debian package of a build with lintian: make deb runs it, and
# make test when the build holds a package of its version.
#   sh tools/lint-package.sh [BUILD [VERSION]]
# Exit 77 (a skipped test for ctest) when there is no package to check or no
# lintian (sh tools/setup-deps.sh deb installs it).
set -eu
build=${1:-build}
version=${2:-*}
deb=$(ls "$build"/melkova_${version}_*.deb 2>/dev/null | tail -n 1 || true)
if [ -z "$deb" ]; then
  echo "no package melkova_${version} in $build (make deb makes one)"
  exit 77
fi
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed (sh tools/setup-deps.sh deb)"
  exit 77
fi
echo "lintian $deb"
exec lintian --fail-on error,warning "$deb"
