#pragma once
#include <memory>
#include <string>

#include "cocos2d/Geometry.h"
#include "cocos2d/Macros.h"
#include "cocos2d/Ref.h"

namespace cocos2d {

class EngineAccess;
class SdlRenderer;

// An image loaded into the renderer. Its content size in design points is
// the picture's own size in pixels; the renderer holds it at the pixel size
// it is drawn at on the window, never more than its own (see TextureCache).
// Loaded and shared through the TextureCache.
class Texture2D : public Ref {
public:
    ~Texture2D() override;

    const Size& getContentSize() const { return size_; }
    // The resource path it was loaded from ("" for a rendered text).
    const std::string& getPath() const { return path_; }

    // The pixels behind it, defined among the engine's private sources.
    struct Backend;

private:
    CC_CREATABLE;
    // Made by the texture cache and labels, drawn by the renderer.
    friend class EngineAccess;
    friend class SdlRenderer;
    Backend* backend() const { return backend_.get(); }
    static Texture2D* createWithBackend(std::unique_ptr<Backend> backend, const Size& size, const std::string& path);

    Texture2D();
    bool init(std::unique_ptr<Backend> backend, const Size& size, const std::string& path);

    std::unique_ptr<Backend> backend_;
    Size size_;
    std::string path_;
};

} // namespace cocos2d
