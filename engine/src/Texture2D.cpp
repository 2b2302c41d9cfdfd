/*
 * Texture2D pairs a size and resource path with a Backend that owns the picture's pixels and its
 * texture on one renderer. Every Backend adds itself to a process-wide list on construction and
 * leaves it on destruction, so releaseTexturesOf can reach every texture on a renderer that is
 * about to go. textureFor asks TextureStreamer for the size a draw needs, reuses the held texture
 * when it is large enough, and otherwise decodes the file at that size and uploads it. Each upload
 * gets a fresh id from a counter and drops the CPU pixels. A failed decode or upload of a file
 * marks the backend broken for good.
 */
#include "cocos2d/Texture2D.h"

#include <algorithm>

#include "DecodeJob.h"
#include "ImagePixels.h"
#include "MainThread.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

// The id of the latest texture uploaded (main thread only).
std::uint64_t lastTextureId = 0;

} // namespace

// --- Texture2D ---------------------------------------------------------------

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithBackend(std::unique_ptr<Backend> backend, const Size& size, const std::string& path) {
    return createWithInit<Texture2D>(std::move(backend), size, path);
}

bool Texture2D::init(std::unique_ptr<Backend> backend, const Size& size, const std::string& path) {
    // A Texture2D is never made without a backend.
    if (backend == nullptr) return false;
    backend_ = std::move(backend);
    size_ = size;
    path_ = path;
    return true;
}

// --- Backend -----------------------------------------------------------------

Texture2D::Backend::Backend(sdl::SurfacePtr pixels)
    : width_(pixels != nullptr ? pixels->w : 0),
      height_(pixels != nullptr ? pixels->h : 0),
      pixels_(std::move(pixels)),
      opaque_(pixels_ != nullptr && ImagePixels::everyPixelOpaque(*pixels_)) {
    // Listed so that releaseTexturesOf can find this backend's texture.
    live().push_back(this);
}

Texture2D::Backend::Backend(std::string file, std::string name, int width, int height)
    : file_(std::move(file)),
      name_(std::move(name)),
      width_(width),
      height_(height) {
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

bool Texture2D::Backend::holds(SDL_Renderer* renderer, std::pair<int, int> size) const {
    // Larger counts: a 512 × 512 texture holds a request for 300 × 200 on the same renderer, but
    // not one on another renderer.
    return texture_ != nullptr && owner_ == renderer && heldWidth_ >= size.first && heldHeight_ >= size.second;
}

int Texture2D::Backend::comingWidth() const { return job_ != nullptr ? job_->width() : 0; }

SDL_Texture* Texture2D::Backend::textureFor(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) {
    CC_ASSERT_MAIN_THREAD();
    // Broken is final, so a failing file is decoded and logged once, not at every frame.
    if (broken_) return nullptr;
    const std::pair<int, int> size = TextureStreamer::sizeFor(*this, renderer, drawnWidth, drawnHeight);
    if (holds(renderer, size)) return texture_.get();
    if (pixels_ == nullptr) {
        if (file_.empty()) {
            // Given pixels whose texture was released with its renderer have nothing left to
            // upload again; lost_ keeps the log to one line.
            if (!lost_) {
                lost_ = true;
                log("Texture2D: an image uploaded to a closed window cannot be drawn again");
            }
            return nullptr;
        }
        if (!decode(size)) return nullptr;
    }
    return upload(renderer);
}

bool Texture2D::Backend::decode(std::pair<int, int> size) {
    DecodeJob::Result result = TextureStreamer::decodeNow(*this, size);
    if (result.pixels == nullptr) {
        markBroken(result.error);
        return false;
    }
    pixels_ = std::move(result.pixels);
    opaque_ = result.opaque;
    opaqueCore_ = result.core;
    return true;
}

void Texture2D::Backend::markBroken(const std::string& error) {
    broken_ = true;
    log("TextureCache: cannot decode the image \"%s\": %s", name_.c_str(), error.c_str());
}

bool Texture2D::Backend::decodesWhole() {
    if (broken_) return false;
    if (file_.empty() || texture_ != nullptr || pixels_ != nullptr) return true;
    std::string error;
    if (ImagePixels::decode(file_, width_, height_, error) != nullptr) return true;
    markBroken(error);
    return false;
}

SDL_Texture* Texture2D::Backend::upload(SDL_Renderer* renderer) {
    texture_.reset(SDL_CreateTextureFromSurface(renderer, pixels_.get()));
    if (texture_ == nullptr) {
        log("Texture2D: cannot upload an image: %s", SDL_GetError());
        pixels_.reset();
        broken_ = !file_.empty(); // decoding it again would fail the same way
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    owner_ = renderer;
    // Pre-increment starts ids at 1, leaving 0 to mean no texture.
    textureId_ = ++lastTextureId;
    heldWidth_ = pixels_->w;
    heldHeight_ = pixels_->h;
    // A later draw needing a larger texture must decode the file again; given pixels cannot come
    // back.
    pixels_.reset(); // the renderer keeps its own copy
    return texture_.get();
}

void Texture2D::Backend::releaseTexturesOf(SDL_Renderer* renderer) {
    for (Backend* backend : live()) {
        // Cleared so that holds() fails and the next textureFor decodes and uploads anew on
        // whatever renderer asks.
        if (backend->owner_ == renderer) {
            backend->texture_.reset();
            backend->owner_ = nullptr;
            backend->heldWidth_ = 0;
            backend->heldHeight_ = 0;
            backend->textureId_ = 0;
        }
    }
}

} // namespace cocos2d
