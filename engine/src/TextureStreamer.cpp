#include "TextureStreamer.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "FramePlan.h"
#include "MainThread.h"
#include "TextureBackend.h"

namespace cocos2d {

namespace {

#if defined(__GLIBC__)
const int MMAP_THRESHOLD = 128 * 1024; // bytes: glibc's starting value
#endif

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

bool covers(const DecodeJob& job, std::pair<int, int> size) {
    return job.width() >= size.first && job.height() >= size.second;
}

// A job for `size` in place of `larger`, which decodes more than that: the
// shrinking of its pixels once a thread has started on it, else the file
// decoded at the size.
std::shared_ptr<DecodeJob> narrowed(const std::shared_ptr<DecodeJob>& larger, const std::string& file,
                                    std::pair<int, int> size) {
    if (larger->hasStarted()) return std::make_shared<DecodeJob>(larger, size.first, size.second);
    return std::make_shared<DecodeJob>(file, size.first, size.second);
}

// Owned here, between start and stop; deliberately not a function-local
// static, which would start on first use and end after SDL has gone.
TextureStreamer* current = nullptr;
TextureStreamer::Settings nextSettings;

} // namespace

// SDL shares one description of each pixel format among all surfaces of
// it, made by whichever thread first needs it and guarded by a lock inside
// SDL that ThreadSanitizer cannot see. Made here, before the workers start,
// and held until they end, the formats pictures are decoded and shrunk into
// are only ever read by them.
TextureStreamer::TextureStreamer(const Settings& settings)
    : formats_{SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), SDL_AllocFormat(SDL_PIXELFORMAT_RGB24),
               SDL_AllocFormat(SDL_PIXELFORMAT_BGR24), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)},
      queue_(std::make_unique<DecodeQueue>(settings.workers)),
      sliceSeconds_(settings.sliceSeconds) {}

void TextureStreamer::configure(const Settings& settings) { nextSettings = settings; }

TextureStreamer::~TextureStreamer() {
    queue_.reset(); // the workers end first
    for (SDL_PixelFormat* format : formats_) SDL_FreeFormat(format);
}

void TextureStreamer::start() {
    CC_ASSERT_MAIN_THREAD();
    if (current != nullptr) return;
    mainthread::mark();
    // SDL_image sets up its PNG reader on first use: done here, before any
    // worker can race to it.
    IMG_Init(IMG_INIT_PNG);
#if defined(__GLIBC__)
    // Decoded pictures are megabytes each and short-lived: with a fixed
    // threshold every one is mapped on its own and goes back to the system
    // when freed. Left to adapt, glibc raises the threshold after the first
    // such free and later pictures stay in the heap of the thread that
    // decoded them.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
#endif
    current = new TextureStreamer(nextSettings);
}

void TextureStreamer::stop() {
    CC_ASSERT_MAIN_THREAD();
    delete current;
    current = nullptr;
}

TextureStreamer* TextureStreamer::running() {
    CC_ASSERT_MAIN_THREAD();
    return current;
}

void TextureStreamer::push(const std::shared_ptr<DecodeJob>& job, DecodeQueue::Priority priority) {
    CC_ASSERT_MAIN_THREAD();
    if (priority == DecodeQueue::Priority::NOW) job->setNeededNow();
    queue_->push(job, priority);
}

bool TextureStreamer::runOne() {
    CC_ASSERT_MAIN_THREAD();
    return queue_->runOne();
}

bool TextureStreamer::decodeSlice() {
    CC_ASSERT_MAIN_THREAD();
    if (queue_->workerCount() > 0) return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sliceSeconds_));
    while (queue_->runOne() && Clock::now() < end) {}
    return !queue_->hasWaiting();
}

// --- what is wanted ----------------------------------------------------------

void TextureStreamer::planFrame(const FramePlan& plan, SDL_Renderer* renderer) {
    CC_ASSERT_MAIN_THREAD();
    std::vector<Texture2D::Backend*> wanted;
    std::vector<Texture2D::Backend*> away;
    for (const FramePlan::Picture& picture : plan.pictures()) {
        switch (picture.place) {
        case FramePlan::Place::SHOWN:
            prepare(*picture.backend, renderer, picture.width, picture.height, DecodeQueue::Priority::NOW);
            break;
        case FramePlan::Place::NEAR:
            prepare(*picture.backend, renderer, picture.width, picture.height, DecodeQueue::Priority::AHEAD);
            break;
        case FramePlan::Place::AWAY:
            away.push_back(picture.backend);
            continue;
        }
        wanted.push_back(picture.backend);
    }
    // A picture drawn far away may be drawn on screen too (one building in
    // two columns of a street): only the one wanted nowhere goes.
    std::sort(wanted.begin(), wanted.end());
    for (Texture2D::Backend* picture : away) {
        if (!std::binary_search(wanted.begin(), wanted.end(), picture)) dropAhead(*picture);
    }
}

void TextureStreamer::loaded(Texture2D::Backend& picture) {
    if (beforeFirstFrame_) prepare(picture, nullptr, 0.0f, 0.0f, DecodeQueue::Priority::AHEAD);
}

void TextureStreamer::expectLike(Texture2D::Backend& frame, const Texture2D::Backend& shown) {
    if (shown.heldWidth() <= 0 || shown.width() <= 0 || shown.height() <= 0) return;
    const float scaleX = static_cast<float>(shown.heldWidth()) / static_cast<float>(shown.width());
    const float scaleY = static_cast<float>(shown.heldHeight()) / static_cast<float>(shown.height());
    prepare(frame, shown.owner(), static_cast<float>(frame.width()) * scaleX,
            static_cast<float>(frame.height()) * scaleY, DecodeQueue::Priority::NOW);
}

void TextureStreamer::prepare(Texture2D::Backend& picture, SDL_Renderer* renderer, float drawnWidth, float drawnHeight,
                              DecodeQueue::Priority priority) {
    CC_ASSERT_MAIN_THREAD();
    if (!picture.isFromFile() || picture.isBroken()) return;
    const std::pair<int, int> size = sizeFor(picture, renderer, drawnWidth, drawnHeight);
    if (picture.holds(renderer, size)) return;
    const bool forADraw = drawnWidth > 0.0f && drawnHeight > 0.0f;
    const std::shared_ptr<DecodeJob> pending = picture.pending();
    std::shared_ptr<DecodeJob> job;
    if (pending != nullptr) {
        // Whatever is under way for a known size goes first: a picture not
        // drawn yet is drawn at the size it is decoded for now before it is
        // decoded larger for later.
        if (priority == DecodeQueue::Priority::AHEAD && pending->isForADraw()) return;
        if (pending->width() == size.first && pending->height() == size.second) {
            if (forADraw) pending->setForADraw();
            if (priority == DecodeQueue::Priority::NOW && !pending->isNeededNow()) push(pending, priority);
            return;
        }
        if (covers(*pending, size)) {
            // Queued at the file's size before the first frame, or ahead of
            // its first draw: wanted at this size, maybe now.
            job = narrowed(pending, picture.file(), size);
            if (pending->isNeededNow()) priority = DecodeQueue::Priority::NOW;
        }
    }
    if (job == nullptr) job = std::make_shared<DecodeJob>(picture.file(), size.first, size.second);
    if (forADraw) job->setForADraw();
    picture.setPending(job);
    push(job, priority);
}

void TextureStreamer::dropAhead(Texture2D::Backend& picture) {
    const std::shared_ptr<DecodeJob>& pending = picture.pending();
    if (pending != nullptr && !pending->isNeededNow()) picture.setPending(nullptr);
}

// --- the draw ----------------------------------------------------------------

std::pair<int, int> TextureStreamer::sizeFor(const Texture2D::Backend& picture, SDL_Renderer* renderer,
                                             float drawnWidth, float drawnHeight) {
    // A rendered text is drawn from all its pixels, as it came.
    if (!picture.isFromFile()) return {picture.width(), picture.height()};
    int width = pixelsFor(drawnWidth, picture.width());
    int height = pixelsFor(drawnHeight, picture.height());
    const int heldWidth = picture.heldWidth();
    const int heldHeight = picture.heldHeight();
    if (heldWidth > 0 && picture.owner() == renderer && (width > heldWidth || height > heldHeight)) {
        width = std::max(width, std::min(picture.width(), heldWidth * GROWTH));
        height = std::max(height, std::min(picture.height(), heldHeight * GROWTH));
    }
    return {width, height};
}

DecodeJob::Result TextureStreamer::decodeNow(Texture2D::Backend& picture, std::pair<int, int> size) {
    CC_ASSERT_MAIN_THREAD();
    std::shared_ptr<DecodeJob> job = picture.pending();
    if (job == nullptr || !covers(*job, size)) {
        job = std::make_shared<DecodeJob>(picture.file(), size.first, size.second);
    } else if (job->width() != size.first || job->height() != size.second) {
        // Started larger than drawn, before the first frame knew the size.
        job = narrowed(job, picture.file(), size);
    }
    picture.setPending(nullptr);
    // Runs here if no worker has started it; else this thread decodes what
    // else is needed now until the worker is done with it.
    job->run();
    TextureStreamer* streamer = current;
    while (!job->isDone() && streamer != nullptr && streamer->runOne()) {}
    return job->take();
}

} // namespace cocos2d
