/*
 * The cache maps an image's full path to its Texture2D, whose backend is made without decoding
 * when the file has a PNG header giving its size. Other formats are decoded once, only to learn
 * their size. Each problem is logged once per requested path. A broken texture dropped by
 * removeUnusedTextures leaves its path in undecodable_, so later addImage calls return null
 * without trying again.
 */
#include "cocos2d/TextureCache.h"

#include <SDL_image.h>

#include "EngineAccess.h"
#include "PngHeader.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/Log.h"

namespace cocos2d {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        // Keyed by the path as asked for, since no full path exists.
        reportOnce(path, "cannot find the image", "");
        return nullptr;
    }
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    // Holds only paths dropped while broken; removeAllTextures empties it.
    if (undecodable_.count(fullPath) != 0) return nullptr; // reported when it failed

    // A PNG's size is in its first bytes: the picture is decoded later, in
    // the background. Any other format is decoded once here to learn its
    // size.
    std::optional<PngHeader> header = PngHeader::read(fullPath);
    if (!header) {
        // The surface is freed at the end of this block; only its width and height are kept.
        sdl::SurfacePtr pixels(IMG_Load(fullPath.c_str()));
        if (pixels == nullptr) {
            reportOnce(path, "cannot decode the image", IMG_GetError());
            return nullptr;
        }
        header = PngHeader{pixels->w, pixels->h};
    }
    const Size size(static_cast<float>(header->width), static_cast<float>(header->height));
    auto backend = std::make_unique<Texture2D::Backend>(fullPath, path, header->width, header->height);
    // Lets a running streamer queue a decode ahead of the first frame.
    if (TextureStreamer* streamer = TextureStreamer::running()) streamer->loaded(*backend);
    Texture2D* texture = EngineAccess::createTexture(std::move(backend), size, path);
    if (texture == nullptr) return nullptr;
    // The cache's RefPtr is one reference, which is why a count of 1 in removeUnusedTextures means
    // nobody else uses it.
    textures_.emplace(fullPath, texture);
    return texture;
}

bool TextureCache::decodesWhole(const std::string& path) {
    Texture2D* texture = addImage(path);
    // addImage may add the texture to the cache as a side effect.
    return texture != nullptr && EngineAccess::backend(*texture)->decodesWhole();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            if (EngineAccess::backend(*it->second)->isBroken()) undecodable_.insert(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Emptied before the textures go, so that the cache never lists a
    // texture being freed.
    std::unordered_map<std::string, RefPtr<Texture2D>> dropped;
    dropped.swap(textures_);
    dropped.clear();
    reported_.clear();
    undecodable_.clear();
}

void TextureCache::reportOnce(const std::string& path, const char* problem, const std::string& detail) {
    // A path already in reported_ logs nothing.
    if (!reported_.insert(path).second) return;
    if (detail.empty()) {
        log("TextureCache: %s \"%s\"", problem, path.c_str());
    } else {
        log("TextureCache: %s \"%s\": %s", problem, path.c_str(), detail.c_str());
    }
}

} // namespace cocos2d
