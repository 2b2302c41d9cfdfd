#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cocos2d/RefPtr.h"

namespace cocos2d {

class Texture2D;

// Loads each image file once and shares it. Holds one reference per texture
// until `removeUnusedTextures` or `removeAllTextures`. A texture knows its
// size at once (a PNG's from its header); its pixels are decoded later, in
// the background, at the size it is drawn at: a picture loaded before the
// first frame at once, any other when a frame is about to draw it or to
// bring it near the window, or when a sprite says it will show it soon
// (`Sprite::prefetchScale`, `Sprite::prefetchFrames`). A draw that comes
// before its pixels waits for them: every frame is drawn whole.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Lets go of what is still cached when the process ends.
    ~TextureCache();

    // A resource path relative to the resource folder. Null when the file is
    // missing or is not an image; the first failure of each file writes one
    // log line naming it (a missing image asked for every frame stays quiet).
    // A picture whose body turns out broken when decoded logs one line at
    // its first draw and draws nothing; once dropped from the cache it gives
    // null.
    Texture2D* addImage(const std::string& path);
    // Whether the file is found and decodes whole: decodes it now, on this
    // thread, for checks that must not wait for a draw (the stage data's
    // lint). Logs as `addImage` and a draw would.
    bool decodesWhole(const std::string& path);
    // Drops the textures that only the cache still holds.
    void removeUnusedTextures();
    // Drops every texture and forgets which files were reported missing.
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

private:
    void reportOnce(const std::string& path, const char* problem, const std::string& detail);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_; // by full path
    std::unordered_set<std::string> reported_;
    std::unordered_set<std::string> undecodable_; // by full path: dropped after their draw failed
};

} // namespace cocos2d
