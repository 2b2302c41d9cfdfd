#include "cocos2d/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "TextureBackend.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

bool everyPixelOpaque(SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (SDL_HasColorKey(&surface)) return false;
    if (format.palette != nullptr) {
        for (int i = 0; i < format.palette->ncolors; ++i) {
            if (format.palette->colors[i].a != SDL_ALPHA_OPAQUE) return false;
        }
        return true;
    }
    if (format.Amask == 0) return true;
    if (format.BytesPerPixel != 4) return false; // rare; drawn blended to be safe
    if (SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format.Amask) != format.Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

} // namespace

// --- Texture2D ---------------------------------------------------------------

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithBackend(std::unique_ptr<Backend> backend, const Size& size, const std::string& path) {
    return createWithInit<Texture2D>(std::move(backend), size, path);
}

bool Texture2D::init(std::unique_ptr<Backend> backend, const Size& size, const std::string& path) {
    if (backend == nullptr) return false;
    backend_ = std::move(backend);
    size_ = size;
    path_ = path;
    return true;
}

// --- Backend -----------------------------------------------------------------

Texture2D::Backend::Backend(sdl::SurfacePtr pixels)
    : pixels_(std::move(pixels)),
      opaque_(pixels_ != nullptr && everyPixelOpaque(*pixels_)) {
    live().push_back(this);
}

Texture2D::Backend::~Backend() {
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Texture2D::Backend*>& Texture2D::Backend::live() {
    // Never destroyed: textures may still go during static destruction.
    static auto* backends = new std::vector<Backend*>();
    return *backends;
}

SDL_Texture* Texture2D::Backend::textureFor(SDL_Renderer* renderer) {
    if (texture_ != nullptr && owner_ == renderer) return texture_.get();
    if (pixels_ == nullptr) {
        if (!lost_) {
            lost_ = true;
            log("Texture2D: an image uploaded to a closed window cannot be drawn again");
        }
        return nullptr;
    }
    texture_.reset(SDL_CreateTextureFromSurface(renderer, pixels_.get()));
    if (texture_ == nullptr) {
        log("Texture2D: cannot upload an image: %s", SDL_GetError());
        pixels_.reset();
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    owner_ = renderer;
    pixels_.reset(); // the renderer keeps its own copy
    return texture_.get();
}

void Texture2D::Backend::releaseTexturesOf(SDL_Renderer* renderer) {
    for (Backend* backend : live()) {
        if (backend->owner_ == renderer) {
            backend->texture_.reset();
            backend->owner_ = nullptr;
        }
    }
}

} // namespace cocos2d
