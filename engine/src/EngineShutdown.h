#pragma once
// Teardown shared by the application loop and the headless harness.

#include "cocos2d/GLView.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {

// Lets go of what the director, the audio, the caches and SDL hold, in that
// order; `view`, the window, goes after the director that draws into it.
void shutDownEngine(RefPtr<GLView>& view);

// Drains the autorelease pool and drops the cached textures and fonts.
void releaseEngineCaches();
// Quits the SDL libraries; call once the view is gone.
void quitSdl();

} // namespace cocos2d
