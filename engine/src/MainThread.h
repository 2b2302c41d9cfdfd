#pragma once
#include <cassert>

namespace cocos2d::mainthread {

// Engine internal: the thread that started the engine (Application::run, the
// headless harness) draws, runs the scenes and owns every texture; the
// decoding workers touch none of that. Debug builds check it.

// Records the calling thread as the main one.
void mark();
// Whether the calling thread is the main one; true while none is recorded
// (an engine part used on its own, as a unit test does).
bool isCurrent();

} // namespace cocos2d::mainthread

// Asserts, in debug builds, that the engine's main thread is the caller.
#define CC_ASSERT_MAIN_THREAD() assert(::cocos2d::mainthread::isCurrent())
