#!/usr/bin/env bash
# Every check of the project, in order, from a fresh Debian 12 machine:
#   tools/test-all.sh
# installs what the checks need, then formats, lints, builds and runs every
# test (sanitizers, ThreadSanitizer, fuzzing, end to end, the browser game
# in headless Chromium, the Windows game under Wine, the release files and
# the Debian package on a fresh Debian root). It stops at the first step that fails and, passed or not,
# ends with the time each step took.
set -euo pipefail
cd "$(dirname "$0")/.."

names=()
times=()
started_all=$SECONDS

report() {
  local status=$?
  # Never leave apt or debootstrap running behind the command.
  if [ -n "${fetch_pid:-}" ] && kill -0 "$fetch_pid" 2>/dev/null; then
    echo "test-all: waiting for the fetching ahead to end ($fetch_log)" >&2
    wait "$fetch_pid" || true
  fi
  echo >&2
  echo "test-all: time per step" >&2
  local i
  for i in "${!names[@]}"; do
    printf '  %-26s %4d min %02d s\n' "${names[$i]}" $((times[i] / 60)) $((times[i] % 60)) >&2
  done
  local total=$((SECONDS - started_all))
  printf '  %-26s %4d min %02d s\n' "all" $((total / 60)) $((total % 60)) >&2
  if [ "$status" -eq 0 ]; then echo "test-all: passed" >&2; else echo "test-all: FAILED (exit $status)" >&2; fi
}
trap report EXIT

# step NAME COMMAND...: runs the command, noting its time even when it fails.
step() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "test-all: --- $name ---" >&2
  "$@" || status=$?
  names+=("$name")
  times+=($((SECONDS - started)))
  if [ "$status" -ne 0 ]; then
    echo "test-all: $name failed" >&2
    exit "$status"
  fi
}

# Every translation catalogue in gettext's own check.
catalogues() {
  local po
  for po in resources/locale/*.po; do
    msgfmt --check -o /dev/null "$po" || return 1
  done
}
build_tests() {
  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DPUDDLESTEP_SANITIZE=ON &&
    cmake --build build/test -j2
}
# The short run compiles at -O1, as the sanitizers advise: quicker to
# build than the default -O2, which long runs by hand keep.
fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DPUDDLESTEP_FUZZ=ON -DPUDDLESTEP_TESTS=OFF -DPUDDLESTEP_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" &&
    cmake --build build/fuzz --target fuzzers -j2 &&
    ctest --test-dir build/fuzz --output-on-failure
}

step "set-up" tools/setup-debian.sh --test
# Every C++ build goes through the compiler cache the set-up installs
# (CMake takes the launcher from the environment): a run with nothing
# cached fills it, the next compiles only what changed. Paths under a
# checkout are hashed relative to it, so the release test's clone shares
# what this checkout compiled.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD
  # The tests' precompiled headers (tests/CMakeLists.txt) are cached only so.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  # A miss compiles once and takes the headers from the compiler's own list
  # of them, instead of running the preprocessor first: with nothing cached,
  # as on a fresh machine, that was a tenth of every build.
  export CCACHE_DEPEND=1
fi

# What the later steps fetch from the network, mostly waiting on it — the
# browser's and Windows' packages, Debian's sources of their libraries, the
# base of the fresh Debian root — comes down beside the steps that keep the
# processor busy; the browser's step waits for it first. A failure here
# fails nothing: the step that needs what is missing fetches it itself, and
# says why it could not.
mkdir -p build
fetch_log=build/test-all-fetch.log
fetch_ahead() {
  local started=$SECONDS
  tools/setup-debian.sh --web && tools/setup-debian.sh --windows && tools/setup-debian.sh --release &&
    tools/build-web.sh --fetch-only && tests/release/fresh_root.sh --base-only build/release-test/base
  local status=$?
  echo "test-all: fetched ahead in $((SECONDS - started)) s (exit $status)"
  return "$status"
}
fetch_ahead >"$fetch_log" 2>&1 &
fetch_pid=$!
await_fetch() {
  if ! wait "$fetch_pid"; then
    echo "test-all: fetching ahead failed (the steps fetch what they need); its log:" >&2
    tail -n 20 "$fetch_log" >&2
  fi
  tail -n 1 "$fetch_log" >&2
}

step "format" tools/check-format.sh
step "catalogues" catalogues
step "shellcheck" tools/check-shell.sh
step "test build" build_tests
step "clang-tidy" tools/check-tidy.sh build/test
step "fuzzing" fuzz
step "ThreadSanitizer" tools/test-tsan.sh
# The browser's tests run in their own step, once the page is built. Three
# at a time on two cores: the end-to-end tests spend much of their minute
# waiting on the game's own time (a first run: 396 s against 455 at -j2).
step "tests" ctest --test-dir build/test --output-on-failure -j3 -LE web
step "fetched ahead (wait)" await_fetch
step "browser" tools/test-web.sh
step "Windows" tools/test-windows.sh
step "release" tests/release/release_test.sh
