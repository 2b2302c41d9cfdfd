#include "EngineAccess.h"

#include <utility>

#include "GLViewBackend.h"
#include "TextureBackend.h"

namespace cocos2d {

Texture2D* EngineAccess::createTexture(std::unique_ptr<Texture2D::Backend> backend, const Size& size,
                                       const std::string& path) {
    return Texture2D::createWithBackend(std::move(backend), size, path);
}

void EngineAccess::releaseKeys(GLView& view) { view.backend_->releaseKeys(); }

} // namespace cocos2d
