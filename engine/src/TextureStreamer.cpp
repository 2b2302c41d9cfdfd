#include "TextureStreamer.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "MainThread.h"

namespace cocos2d {

namespace {

#if defined(__GLIBC__)
const int MMAP_THRESHOLD = 128 * 1024; // bytes: glibc's starting value
#endif

// Owned here, between start and stop; deliberately not a function-local
// static, which would start on first use and end after SDL has gone.
TextureStreamer* current = nullptr;

} // namespace

// SDL shares one description of each pixel format among all surfaces of
// it, made by whichever thread first needs it and guarded by a lock inside
// SDL that ThreadSanitizer cannot see. Made here, before the workers start,
// and held until they end, the formats pictures are decoded and shrunk into
// are only ever read by them.
TextureStreamer::TextureStreamer()
    : formats_{SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), SDL_AllocFormat(SDL_PIXELFORMAT_RGB24),
               SDL_AllocFormat(SDL_PIXELFORMAT_BGR24), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)},
      queue_(std::make_unique<DecodeQueue>()) {}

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
    current = new TextureStreamer();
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
    queue_->push(job, priority);
}

bool TextureStreamer::runOne() {
    CC_ASSERT_MAIN_THREAD();
    return queue_->runOne();
}

} // namespace cocos2d
