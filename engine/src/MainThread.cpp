#include "MainThread.h"

#include <atomic>
#include <thread>

namespace cocos2d::mainthread {

namespace {

// Atomic: a worker may ask while the main thread records itself.
std::atomic<std::thread::id> recorded{};

} // namespace

void mark() { recorded.store(std::this_thread::get_id()); }

bool isCurrent() {
    const std::thread::id main = recorded.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

} // namespace cocos2d::mainthread
