#include "cocos2d/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "DecodeJob.h"
#include "ImagePixels.h"
#include "MainThread.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

// A picture drawn larger than its texture grows to at least this many times
// the texture's size: something growing on screen (a zoom) is decoded a few
// times, not at every frame of the growth.
const int GROWTH = 2;

// Pixels a draw across `drawn` output pixels needs of a side `full` long.
int pixelsFor(float drawn, int full) {
    if (!(drawn > 0.0f)) return full;
    // Rounded as the renderer rounds a draw to whole pixels, so that the
    // texture is then drawn at its own size, unfiltered.
    const float needed = std::floor(drawn + 0.5f);
    return static_cast<int>(std::clamp(needed, 1.0f, static_cast<float>(full)));
}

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

std::pair<int, int> Texture2D::Backend::wantedSize(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) const {
    // A rendered text is drawn from all its pixels, as it came.
    if (file_.empty()) return {width_, height_};
    int width = pixelsFor(drawnWidth, width_);
    int height = pixelsFor(drawnHeight, height_);
    if (texture_ != nullptr && owner_ == renderer && (width > heldWidth_ || height > heldHeight_)) {
        width = std::max(width, std::min(width_, heldWidth_ * GROWTH));
        height = std::max(height, std::min(height_, heldHeight_ * GROWTH));
    }
    return {width, height};
}

bool Texture2D::Backend::holds(SDL_Renderer* renderer, std::pair<int, int> size) const {
    return texture_ != nullptr && owner_ == renderer && heldWidth_ >= size.first && heldHeight_ >= size.second;
}

void Texture2D::Backend::prepare(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) {
    queue(renderer, drawnWidth, drawnHeight, true);
}

void Texture2D::Backend::prepareAhead(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) {
    queue(renderer, drawnWidth, drawnHeight, false);
}

void Texture2D::Backend::dropAhead() {
    if (!jobNeededNow_) job_.reset();
}

void Texture2D::Backend::queue(SDL_Renderer* renderer, float drawnWidth, float drawnHeight, bool now) {
    CC_ASSERT_MAIN_THREAD();
    if (file_.empty() || broken_) return;
    // Without workers the first draw decodes it.
    TextureStreamer* streamer = TextureStreamer::running();
    if (streamer == nullptr) return;
    const std::pair<int, int> size = wantedSize(renderer, drawnWidth, drawnHeight);
    if (holds(renderer, size)) return;
    // Whatever is under way for a known size goes first: a picture not drawn
    // yet is drawn at the size it is decoded for now before it is decoded
    // larger for later.
    if (!now && job_ != nullptr && jobSized_) return;
    if (job_ != nullptr && job_->width() >= size.first && job_->height() >= size.second) {
        // Queued at the file's size before the first frame, or ahead of its
        // first draw: wanted at this size, maybe now.
        const DecodeJob::Retarget retarget = job_->retarget(size.first, size.second);
        jobSized_ = true;
        if (retarget == DecodeJob::Retarget::QUEUE_AGAIN || (now && !jobNeededNow_)) {
            streamer->push(job_, now ? DecodeQueue::Priority::NOW : DecodeQueue::Priority::AHEAD);
            jobNeededNow_ = jobNeededNow_ || now;
        }
        return;
    }
    job_ = std::make_shared<DecodeJob>(file_, size.first, size.second);
    jobNeededNow_ = now;
    jobSized_ = drawnWidth > 0.0f && drawnHeight > 0.0f;
    streamer->push(job_, now ? DecodeQueue::Priority::NOW : DecodeQueue::Priority::AHEAD);
}

int Texture2D::Backend::comingWidth() const { return job_ != nullptr ? job_->width() : 0; }

void Texture2D::Backend::prepareLike(const Backend& shown) {
    if (shown.texture_ == nullptr || shown.width_ <= 0 || shown.height_ <= 0) return;
    const float scaleX = static_cast<float>(shown.heldWidth_) / static_cast<float>(shown.width_);
    const float scaleY = static_cast<float>(shown.heldHeight_) / static_cast<float>(shown.height_);
    prepare(shown.owner_, static_cast<float>(width_) * scaleX, static_cast<float>(height_) * scaleY);
}

SDL_Texture* Texture2D::Backend::textureFor(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) {
    CC_ASSERT_MAIN_THREAD();
    if (broken_) return nullptr;
    const std::pair<int, int> size = wantedSize(renderer, drawnWidth, drawnHeight);
    if (holds(renderer, size)) return texture_.get();
    if (pixels_ == nullptr) {
        if (file_.empty()) {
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
    if (job_ == nullptr || job_->width() < size.first || job_->height() < size.second) {
        job_ = std::make_shared<DecodeJob>(file_, size.first, size.second);
    } else {
        // Started larger than drawn (before the first frame knew the size):
        // the job shrinks what it decoded, here if no worker does.
        job_->retarget(size.first, size.second);
    }
    // Runs here if no worker has started it; else this thread decodes what
    // else waits until the worker is done with it.
    job_->run();
    TextureStreamer* streamer = TextureStreamer::running();
    while (!job_->isDone() && streamer != nullptr && streamer->runOne()) {}
    DecodeJob::Result result = job_->take();
    job_.reset();
    if (result.pixels == nullptr) {
        broken_ = true;
        log("TextureCache: cannot decode the image \"%s\": %s", name_.c_str(), result.error.c_str());
        return false;
    }
    pixels_ = std::move(result.pixels);
    opaque_ = result.opaque;
    opaqueCore_ = result.core;
    return true;
}

bool Texture2D::Backend::decodesWhole() {
    if (broken_) return false;
    if (file_.empty() || texture_ != nullptr || pixels_ != nullptr) return true;
    const std::shared_ptr<DecodeJob> pending = std::move(job_);
    const bool whole = decode({width_, height_});
    pixels_.reset();
    job_ = pending;
    return whole;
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
    textureId_ = ++lastTextureId;
    heldWidth_ = pixels_->w;
    heldHeight_ = pixels_->h;
    pixels_.reset(); // the renderer keeps its own copy
    return texture_.get();
}

void Texture2D::Backend::releaseTexturesOf(SDL_Renderer* renderer) {
    for (Backend* backend : live()) {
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
