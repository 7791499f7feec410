#!/usr/bin/env bash
# Runs test and benchmark programs (the arguments) as a user with an empty home
# and no data folder given, and fails when anything appears in that home.
set -uo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
for program in "$@"; do
  case "$(basename "$program")" in
    bench_*) args=(--benchmark_min_time=0.001) ;;
    *) args=(--gtest_brief=1) ;;
  esac
  if ! env -u RIVE_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
      HOME="$home" QT_QPA_PLATFORM=offscreen RIVE_BENCH_BRIEF=1 "$program" "${args[@]}" >/dev/null 2>&1; then
    echo "failed: $program" >&2
    status=1
  fi
done
left=$(find "$home" -mindepth 1 | head -20)
if [ -n "$left" ]; then
  echo "written into the home folder:" >&2
  echo "$left" >&2
  exit 1
fi
exit $status
