/*
 * Tears the engine down in order: the director, then audio, then the caches, then the window, and
 * SDL last.
 */
#include "EngineShutdown.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "FontCache.h"
#include "SimpleAudioEngine.h"
#include "TextureStreamer.h"
#include "cocos2d/AutoreleasePool.h"
#include "cocos2d/Director.h"
#include "cocos2d/TextureCache.h"

namespace cocos2d {

void shutDownEngine(RefPtr<GLView>& view) {
    Director::destroyInstance();
    CocosDenshion::SimpleAudioEngine::end();
    releaseEngineCaches();
    view.reset(); // closes the window
    quitSdl();
}

void releaseEngineCaches() {
    // The pool is drained on both sides of the cache clearing, as the director's purge also does.
    AutoreleasePool::getInstance().clear();
    TextureCache::getInstance().removeAllTextures();
    FontCache::getInstance().clear();
    AutoreleasePool::getInstance().clear();
}

void quitSdl() {
    TextureStreamer::stop(); // its workers use SDL_image
    // IMG_Quit comes before SDL_Quit, once no worker can still be using SDL_image.
    IMG_Quit();
    SDL_Quit();
}

} // namespace cocos2d
