#!/bin/sh
# Runs the test programs of the Windows build under Wine, inside Xvfb:
#   sh tools/test-windows.sh [BUILD [JOBS]]      (make test-windows)
# Each program runs headless (Qt's offscreen platform, the IPA fonts as its
# font folder) in a Wine prefix of its own made in BUILD/wine, with a
# timeout; the test log goes to BUILD/tests/logs/NAME.txt. The summary
# names every failure, every skipped test function with its reason, and
# every test program not built for Windows with its reason.
set -u
# Every Wine program needs a display, a console one too.
if [ -z "${MELKO_IN_XVFB:-}" ]; then
  MELKO_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi
build=$(cd "${1:-build-windows}" && pwd)
jobs=${2:-2}
cache=${MELKO_CACHE:-$HOME/.cache/melkova}
qt=$cache/qt6-win64
tests=$build/tests
logs=$tests/logs
here=$(cd "$(dirname "$0")/.." && pwd)
timeout_s=${MELKO_TEST_TIMEOUT:-180}

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

rm -rf "$logs" && mkdir -p "$logs" "$tests/fonts" "$build/translations"
# What the test programs load beside themselves: the IPA fonts (as the
# program folder has them), Qt's Japanese translation and a qt.conf that
# points at the Qt build and that translation.
cp /usr/share/fonts/opentype/ipafont-gothic/ipa*.ttf /usr/share/fonts/opentype/ipafont-mincho/ipa*.ttf "$tests/fonts/"
cp /usr/share/qt6/translations/qtbase_ja.qm "$build/translations/"
printf '[Paths]\r\nPrefix = %s\r\nTranslations = %s\r\n' "$(winpath "$qt" | tr '\\' /)" \
  "$(winpath "$build/translations" | tr '\\' /)" > "$tests/qt.conf"

export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# File names reach Linux in UTF-8 only in a UTF-8 locale that exists here.
export LC_ALL=C.UTF-8
mingw_gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
mingw_lib=$(cd "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")" && pwd)
export WINEPATH="$(winpath "$qt/bin");$(winpath "$mingw_gcc");$(winpath "$mingw_lib")"
# Wine hands the program no QT_ variable; WINEQT_ ones arrive as QT_.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR="$(winpath "$tests/fonts")"

start=$(date +%s)
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i >/dev/null 2>&1
  # A crash must end the program, not wait for a click.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
fi
exclusions=$here/tests/windows/not-on-windows.txt
sed "s|^|$tests/|; s|\$|.exe|" "$tests/programs.txt" | xargs -P "$jobs" -I{} sh -c '
  exe="$1"; name=$(basename "$exe" .exe); log="$2/$name.txt"; logs="$2"
  excluded=$(grep "^$name " "$4" | cut -d" " -f2 | tr "\n" " ")
  case " $excluded " in *" * "*) echo excluded > "$logs/$name.rc"; exit 0 ;; esac
  functions=""
  if [ -n "$excluded" ]; then
    for f in $(wine "$exe" -functions 2>/dev/null | tr -d "\r" | sed "s/()\$//"); do
      case " $excluded " in *" $f "*) ;; *) functions="$functions $f" ;; esac
    done
  fi
  # A Qt Test log to stdout is lost under Wine: it goes to a file.
  timeout "$3" wine "$exe" -o "$(printf "Z:%s" "$log" | tr / "\\\\")",txt $functions >"$logs/$name.out" 2>&1
  echo $? > "$logs/$name.rc"' _ {} "$logs" "$timeout_s" "$exclusions"
wineserver -k 2>/dev/null
elapsed=$(( $(date +%s) - start ))

pass=0; fail=0; failed=""
for rc in "$logs"/*.rc; do
  name=$(basename "$rc" .rc)
  [ "$(cat "$rc")" = excluded ] && continue
  if [ "$(cat "$rc")" = 0 ] && grep -q '^Totals:' "$logs/$name.txt" 2>/dev/null; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1)); failed="$failed $name"
  fi
done
echo "== Windows test programs under Wine: $pass passed, $fail failed, ${elapsed}s"
for name in $failed; do
  echo "-- FAILED $name (exit $(cat "$logs/$name.rc"))"
  grep -A4 '^FAIL!' "$logs/$name.txt" 2>/dev/null | head -40
  [ -s "$logs/$name.txt" ] || tail -20 "$logs/$name.out"
done
echo "-- skipped test functions, with their reasons:"
grep -h '^SKIP' "$logs"/*.txt 2>/dev/null | sort | uniq -c | sort -rn || true
echo "-- test functions not run on Windows (tests/windows/not-on-windows.txt):"
grep -v '^#' "$exclusions" | sed 's/^\([^ ]*\) \([^ ]*\) /   \1 \2: /'
echo "-- test programs not built for Windows:"
sed 's/^/   /' "$tests/skipped.txt"
[ "$fail" -eq 0 ]
