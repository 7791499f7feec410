#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh </dev/null

# The currency-digits test reads the es_AR locale; generate it when missing
# and this user may (it is skipped, and says so, where it cannot be made; a
# failure where CI is set).
if ! locale -a 2>/dev/null | grep -qi '^es_AR\.utf-\?8$' && [ "$(id -u)" -eq 0 ]; then
  localedef -i es_AR -f UTF-8 es_AR.UTF-8 2>/dev/null || true
fi

build=${RIVE_TEST_BUILD_DIR:-build/test}
jobs=$(nproc)
# Line tables are all the sanitizers' reports need; full debug information
# would add a fifth to every compile.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRIVE_SANITIZE=ON -DRIVE_TESTS=ON -DRIVE_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

# The project builds with both Debian compilers: the fuzz drivers (and so all
# of src/) are built once with clang, as libFuzzer programs, without debug
# information or sanitizers to keep it quick. Nothing of this build is run.
fuzz=${RIVE_FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 \
      -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DRIVE_FUZZ=ON -DRIVE_TESTS=ON -DRIVE_BENCH=OFF >/dev/null
cmake --build "$fuzz" -j "$jobs" --target fuzz_drivers

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
rm -rf "$build/test-data"
mkdir -p "$build/test-data"
# The tests make their databases in temporary folders. On a file system in
# memory the engine's syncs, thousands a test program, cost nothing; nothing
# there needs to outlive the run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/rive-tests-XXXXXX)
  chmod 1777 "$TMPDIR"  # as /tmp: a test reading as another user passes through it
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
# Every skipped test adds a line with its reason here (where CI is set a skip
# is a failure as well); the log ends with them, since a test program's short
# output and a passing test's hidden output never show them.
case $build in
  /*) export RIVE_SKIPPED_LOG=$build/test-data/skipped.txt ;;
  *) export RIVE_SKIPPED_LOG=$PWD/$build/test-data/skipped.txt ;;
esac
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=$?
echo
if [ -s "$RIVE_SKIPPED_LOG" ]; then
  echo "Tests skipped, and why:"
  sort -u "$RIVE_SKIPPED_LOG" | sed 's/^/  /'
else
  echo "No test was skipped."
fi
exit $status
