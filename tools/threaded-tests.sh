#!/bin/sh
# Lists the test programs of a build that start a thread, and those that do
# but are not in MELKO_THREADED_TESTS (tests/CMakeLists.txt), which the
# thread-sanitizer pass would then leave out. Runs every test once under
# strace (apt-get install strace).
#   sh tools/threaded-tests.sh [BUILD]     (default: build)
set -eu
build=${1:-build}
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -m 700 "$out/runtime"
labelled=$(ctest --test-dir "$build" -N -L threads | sed -n 's/^ *Test *#[0-9]*: //p')
missing=0
for t in $(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'); do
  exe="$build/tests/$t"
  [ -x "$exe" ] || continue
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out/runtime" LC_ALL=C.UTF-8 \
    XDG_CONFIG_HOME="$out/config" strace -f -qq -e trace=clone,clone3 -o "$out/trace" \
    "$exe" >/dev/null 2>&1 || true
  grep -q CLONE_THREAD "$out/trace" || continue
  if echo "$labelled" | grep -qx "$t"; then
    echo "$t"
  else
    echo "$t   (starts a thread, not in MELKO_THREADED_TESTS)"
    missing=1
  fi
done
exit $missing
