#!/usr/bin/env bash
# Runs the engine tests that decode pictures on the worker threads under
# ThreadSanitizer:
#   tools/test-tsan.sh
# in a build of its own (build/tsan, only the engine's tests). Any report
# fails the run: the sanitizer stops the test at its first one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debug keeps the engine's assertions (the main thread's among them); -O1
# makes the instrumented code quicker.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DPUDDLESTEP_TSAN=ON \
  -DPUDDLESTEP_BENCH=OFF >/dev/null
cmake --build build/tsan --target engine_tests -j2

# The tests whose pictures go through the decoding queue and its workers
# (queued, decoded ahead, before the first frame, dropped while decoded),
# and the application, which starts and stops them. Each takes 10-40 s
# under the sanitizer; the other engine tests decode the same way and are
# left to the other builds.
tests='^(DecodeQueueTest|DecodeAheadTest|DecodeBeforeFirstFrameTest|TextureFirstFrameTest|TextureCacheTest'
tests+='|Texture2DTest|SpriteDownscaleTest|ApplicationTest)\.'
# The GL driver's own threads are not ours to judge: tools/tsan-suppressions.txt.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan-suppressions.txt ${TSAN_OPTIONS:-}" \
  ctest --test-dir build/tsan -R "$tests" --no-tests=error --output-on-failure -j2
