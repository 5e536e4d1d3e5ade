#!/usr/bin/env bash
# make fuzz: builds the fuzz targets with clang in their own build folder and
# runs each of them for a bounded time, several at once. Stops at the first
# crash, leak, hang or memory blow-up and names the input that caused it.
#
#   FUZZ_SECONDS    seconds for all targets together (default 240); each
#                   target gets its share, at least 10 s
#   FUZZ_JOBS       targets run at the same time (default 4)
#   FUZZ_TARGETS    names to run, e.g. "testfile settings" (default: all)
#   FUZZ_RUNS       inputs per target before it stops early (default: no limit)
#   FUZZ_TIMEOUT    seconds one input may take before it counts as a hang (5)
#   FUZZ_RSS_MB     memory limit of a target in MB (2048)
#   FUZZ_MAX_LEN    longest input in bytes (8192)
#   FUZZ_SKIP_KNOWN 1: hold back the faults listed in fuzz/known-findings.supp
#   FUZZ_BUILD      build folder (default build-fuzz)
#
# New inputs that reach new code are kept in $FUZZ_BUILD/corpus/<target>; the
# seeds in fuzz/corpus/<target> are only read. A failing input is written to
# $FUZZ_BUILD/artifacts/; copy it to fuzz/findings/ when you report it.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
TOTAL=${FUZZ_SECONDS:-240}
JOBS=${FUZZ_JOBS:-4}
TIMEOUT=${FUZZ_TIMEOUT:-5}
RSS=${FUZZ_RSS_MB:-2048}
MAXLEN=${FUZZ_MAX_LEN:-8192}

# clang 14 with the libFuzzer runtime (tools/setup-deps.sh test installs it
# too, for CI's build of the targets); installed here on first use.
if ! command -v clang++-14 >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: installing clang-14 and libclang-rt-14-dev"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev || exit 1
fi
bash "$ROOT/tools/setup-deps.sh" || exit 1

if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
fi
cmake --build "$BUILD" -j "$(nproc)" || exit 1

mapfile -t ALL < "$BUILD/targets.txt"
TARGETS=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  for n in $FUZZ_TARGETS; do TARGETS+=("fuzz_${n#fuzz_}"); done
else
  for t in "${ALL[@]}"; do [ -n "$t" ] && TARGETS+=("$t"); done
fi
N=${#TARGETS[@]}
[ "$N" -gt 0 ] || { echo "fuzz: no targets"; exit 1; }
# Targets run JOBS at a time: each gets TOTAL * JOBS / N seconds.
PER=$(( TOTAL * (JOBS < N ? JOBS : N) / N ))
[ "$PER" -lt 10 ] && PER=10

UBSAN_EXTRA=""
[ "${FUZZ_SKIP_KNOWN:-0}" = 1 ] && UBSAN_EXTRA="suppressions=$ROOT/fuzz/known-findings.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_EXTRA:+:$UBSAN_EXTRA}"
export QT_QPA_PLATFORM=offscreen
# A runtime folder of this run's own (mktemp makes it private), unless given.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/melko-fuzz.XXXXXX")
fi
export XDG_RUNTIME_DIR

LOGS=$BUILD/logs
mkdir -p "$LOGS" "$BUILD/artifacts"
echo "fuzz: ${N} targets, ${PER} s each, ${JOBS} at a time"

run_one() {
  local t=$1 name=${1#fuzz_}
  # The sheet variants and the Open command read what their reader reads.
  local base=${name%_sheet}
  [ "$base" = open ] && base=testfile
  local seeds=$ROOT/fuzz/corpus/$base
  local work=$BUILD/corpus/$name
  mkdir -p "$work"
  local dict=()
  [ -f "$ROOT/fuzz/$base.dict" ] && dict=(-dict="$ROOT/fuzz/$base.dict")
  cd "$BUILD" && exec "./$t" "$work" "$seeds" "${dict[@]}" \
    -max_total_time="$PER" -runs="${FUZZ_RUNS:--1}" -timeout="$TIMEOUT" -rss_limit_mb="$RSS" -max_len="$MAXLEN" \
    -artifact_prefix="$BUILD/artifacts/$name-" -print_final_stats=1 >"$LOGS/$name.log" 2>&1
}

declare -A PIDS=()
failed=""
stop_all() {
  for p in "${!PIDS[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap 'stop_all; exit 130' INT TERM

next=0
while [ $next -lt "$N" ] || [ ${#PIDS[@]} -gt 0 ]; do
  while [ $next -lt "$N" ] && [ ${#PIDS[@]} -lt "$JOBS" ]; do
    t=${TARGETS[$next]}
    run_one "$t" &
    PIDS[$!]=$t
    next=$((next + 1))
  done
  wait -n -p done_pid "${!PIDS[@]}"
  rc=$?
  t=${PIDS[$done_pid]}
  unset "PIDS[$done_pid]"
  name=${t#fuzz_}
  stats=$(grep -E "^#[0-9]+.*DONE" "$LOGS/$name.log" | tail -1)
  if [ $rc -ne 0 ]; then
    failed=$name
    echo "fuzz: $name FAILED (exit $rc); log $LOGS/$name.log"
    grep -E "ERROR|runtime error|fuzz check failed|Test unit written|SUMMARY|timeout|out-of-memory" "$LOGS/$name.log" | head -15
    stop_all
    break
  fi
  printf 'fuzz: %-16s ok  %s\n' "$name" "${stats#*DONE }"
done

# Input folders of targets that died without cleaning up after themselves.
for d in /dev/shm/melko-fuzz-* /tmp/melko-fuzz-*; do
  [ -d "$d" ] || continue
  kill -0 "${d##*-}" 2>/dev/null || rm -rf "$d"
done
if [ -n "$failed" ]; then
  echo "fuzz: stopped at the first finding ($failed)"
  exit 1
fi
echo "fuzz: no findings"
