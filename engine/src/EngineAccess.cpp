/*
 * Holds the out-of-line parts of the engine's access class, which need the complete backend, plan
 * and streamer types.
 */
#include "EngineAccess.h"

#include <utility>

#include "FramePlan.h"
#include "GLViewBackend.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"

namespace cocos2d {

Texture2D* EngineAccess::createTexture(std::unique_ptr<Texture2D::Backend> backend, const Size& size,
                                       const std::string& path) {
    return Texture2D::createWithBackend(std::move(backend), size, path);
}

bool EngineAccess::planDecoding(GLView& view, Node& scene) {
    // Without a backend or renderer, nothing is planned and the frame may draw.
    if (view.backend_ == nullptr || view.backend_->renderer == nullptr) return true;
    FramePlan plan(*view.backend_->renderer);
    // An empty plan leaves nothing to decode, so the streamer is not called.
    if (plan.isEmpty()) return true;
    scene.plan(plan, Transform{});
    TextureStreamer* streamer = TextureStreamer::running();
    if (streamer == nullptr) return true;
    streamer->planFrame(plan, view.backend_->sdlRenderer.get());
    // Whether this slice finished everything decides if the frame draws now or waits.
    return streamer->decodeSlice();
}

SDL_Window* EngineAccess::sdlWindow(GLView& view) { return view.backend_->window.get(); }

bool EngineAccess::wentAwayInLastPoll(const GLView& view) { return view.backend_->wentAwayInPoll; }

} // namespace cocos2d
