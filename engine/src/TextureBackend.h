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

// The pixels behind a Texture2D. A picture from a file is decoded only when
// it is about to be drawn (in the background when the frame's drawing is
// planned ahead, see DecodePlanner, by TextureStreamer's workers), at the
// largest size it has been drawn at on the current output, never more than
// the file's own; the pixels then go to the renderer and are let go here.
// Drawn larger later, it is decoded again from the file. A rendered text
// keeps its pixels until its first draw uploads them. Main thread only
// (asserted in debug builds); the decoding work itself runs in a DecodeJob.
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
    // Starts decoding in the background what `textureFor` will need for such
    // a draw, unless it is there or under way already.
    void prepare(SDL_Renderer* renderer, float drawnWidth, float drawnHeight);
    // The same for a draw that may come soon: decoded once nothing needed
    // now waits. Never narrows or replaces a decoding under way.
    void prepareAhead(SDL_Renderer* renderer, float drawnWidth, float drawnHeight);
    // Lets go of a decoding queued ahead and not needed since: the picture
    // has gone far from the screen, or was loaded for it and never came.
    void dropAhead();
    // The same for a draw at the scale `shown` was last drawn at (a frame of
    // the animation it is showing); nothing while `shown` has no texture.
    void prepareLike(const Backend& shown);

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
    // The width, in pixels, of the pixels on their way (queued, being
    // decoded, or decoded and not uploaded yet); 0 when none are.
    int comingWidth() const;
    // Decodes the whole file now, on this thread, keeping nothing but the
    // verdict: whether it decodes (logged as a draw would when it does not).
    bool decodesWhole();

    // Destroys every texture living on `renderer` before the renderer itself
    // goes; SDL would free them behind our owners' backs otherwise.
    static void releaseTexturesOf(SDL_Renderer* renderer);

private:
    // The pixel size a draw of `drawnWidth` × `drawnHeight` needs on
    // `renderer`, counting what is held there already.
    std::pair<int, int> wantedSize(SDL_Renderer* renderer, float drawnWidth, float drawnHeight) const;
    bool holds(SDL_Renderer* renderer, std::pair<int, int> size) const;
    void queue(SDL_Renderer* renderer, float drawnWidth, float drawnHeight, bool now);
    bool decode(std::pair<int, int> size);
    SDL_Texture* upload(SDL_Renderer* renderer);

    std::string file_; // "" when the pixels came decoded
    std::string name_;
    int width_ = 0; // the picture's own size, pixels
    int height_ = 0;
    sdl::SurfacePtr pixels_;
    std::shared_ptr<DecodeJob> job_;
    bool jobNeededNow_ = false; // job_ is queued among what frames need now
    bool jobSized_ = false;     // job_ is for a drawn size, not the file's for want of one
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
