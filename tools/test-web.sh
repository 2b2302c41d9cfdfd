#!/usr/bin/env bash
# Tests the browser game in Debian's headless Chromium:
#   tools/test-web.sh
# builds the page (tools/build-web.sh), then runs the CTest tests labelled
# `web` (tests/web/): the whole cycle with the mouse, with fingers on a
# phone's page, with the keyboard, a hidden tab, a reload and a missing
# resource. Their screenshots and the page's log go to build/test/web/.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/build-web.sh

# The browser tests are scripts: the test tree needs configuring, not
# building, where it is not there yet.
if [ ! -f build/test/CTestTestfile.cmake ]; then
  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DPUDDLESTEP_SANITIZE=ON >/dev/null
fi
# Not one may be skipped here: the page is built and the packages are
# installed, so a skip would be a failure to run.
ctest --test-dir build/test -L web --no-tests=error --output-on-failure | tee build/test/web-tests.log
if grep -q 'Not Run\|Skipped' build/test/web-tests.log; then
  echo "test-web: a browser test did not run" >&2
  exit 1
fi
