#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SdlHandles.h"
#include "cocos2d/Texture2D.h"

namespace cocos2d {

class DecodeJob;

// The pixels behind a Texture2D: a picture's file, the texture uploaded
// from it and at most one decoding on its way (TextureStreamer decides
// which, at what size and when); or a rendered text's pixels, kept until
// its first draw uploads them. Uploaded, the pixels go to the renderer and
// are let go here. Main thread only (asserted in debug builds).
struct Texture2D::Backend {
    // Pixels decoded already (a rendered text, a test's surface).
    explicit Backend(sdl::SurfacePtr pixels);
    // A picture in `file` (a full path) of `width` × `height` pixels, not
    // decoded yet; `name` is how a report names it (the resource path).
    Backend(std::string file, std::string name, int width, int height);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The texture on `renderer` for a draw covering `drawnWidth` ×
    // `drawnHeight` output pixels (0 or less: the full size), decoded and
    // uploaded first when it has no texture there that large; null when it
    // cannot be made. A picture whose file turns out not to decode logs one
    // line and stays null.
    SDL_Texture* textureFor(SDL_Renderer* renderer, float drawnWidth = 0.0f, float drawnHeight = 0.0f);

    // Decoded from a file, not given its pixels.
    bool isFromFile() const { return !file_.empty(); }
    const std::string& file() const { return file_; }
    // The picture's own size, pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // It has a texture on `renderer` of at least `size` pixels.
    bool holds(SDL_Renderer* renderer, std::pair<int, int> size) const;
    // The renderer its texture lives on; null while it has none.
    SDL_Renderer* owner() const { return owner_; }

    // The decoding on its way (queued, being decoded, or decoded and not
    // taken yet); null when none is.
    const std::shared_ptr<DecodeJob>& pending() const { return job_; }
    void setPending(std::shared_ptr<DecodeJob> job) { job_ = std::move(job); }

    // Every pixel fully opaque: such an image needs no blending when drawn
    // at full opacity. Known once the pixels are decoded (false before).
    bool isOpaque() const { return opaque_; }
    // Otherwise the largest rectangle of fully opaque pixels of the texture,
    // in its pixels, when large enough to draw without blending apart from
    // the rest; empty when not. Known once the pixels are decoded.
    const SDL_Rect& opaqueCore() const { return opaqueCore_; }
    // The file did not decode (or its pixels could not be uploaded); it
    // draws nothing.
    bool isBroken() const { return broken_; }
    // The uploaded texture's size in pixels; 0 × 0 while it has none.
    int heldWidth() const { return heldWidth_; }
    int heldHeight() const { return heldHeight_; }
    // Names the uploaded texture while it lives and is never given again:
    // a texture uploaded at a freed one's address has a new id. 0 while it
    // has none.
    std::uint64_t textureId() const { return textureId_; }
    // The width, in pixels, of the pixels on their way; 0 when none are.
    int comingWidth() const;
    // Decodes the whole file now, on this thread, keeping nothing but the
    // verdict: whether it decodes (logged as a draw would when it does not).
    bool decodesWhole();

    // Destroys every texture living on `renderer` before the renderer itself
    // goes; SDL would free them behind our owners' backs otherwise.
    static void releaseTexturesOf(SDL_Renderer* renderer);

private:
    bool decode(std::pair<int, int> size);
    void markBroken(const std::string& error);
    SDL_Texture* upload(SDL_Renderer* renderer);

    std::string file_; // "" when the pixels came decoded
    std::string name_;
    int width_ = 0; // the picture's own size, pixels
    int height_ = 0;
    sdl::SurfacePtr pixels_;
    std::shared_ptr<DecodeJob> job_;
    sdl::TexturePtr texture_;
    SDL_Renderer* owner_ = nullptr; // weak: owned by the view
    int heldWidth_ = 0;             // the texture's size, pixels
    int heldHeight_ = 0;
    std::uint64_t textureId_ = 0;
    bool lost_ = false;
    bool broken_ = false;
    bool opaque_ = false;
    SDL_Rect opaqueCore_{0, 0, 0, 0};

    static std::vector<Backend*>& live();
};

} // namespace cocos2d
