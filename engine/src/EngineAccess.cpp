#include "EngineAccess.h"

#include <utility>

#include "DecodePlanner.h"
#include "GLViewBackend.h"
#include "TextureBackend.h"

namespace cocos2d {

Texture2D* EngineAccess::createTexture(std::unique_ptr<Texture2D::Backend> backend, const Size& size,
                                       const std::string& path) {
    return Texture2D::createWithBackend(std::move(backend), size, path);
}

void EngineAccess::planDecoding(GLView& view, Node& scene) {
    if (view.backend_ == nullptr || view.backend_->renderer == nullptr) return;
    DecodePlanner(view.backend_->sdlRenderer.get(), *view.backend_->renderer).plan(scene);
}

SDL_Window* EngineAccess::sdlWindow(GLView& view) { return view.backend_->window.get(); }

} // namespace cocos2d
