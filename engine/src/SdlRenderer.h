#pragma once
#include <cstdint>

#include "DefaultDesignSize.h"
#include "Letterbox.h"
#include "Renderer.h"
#include "SdlHandles.h"
#include "StencilClipper.h"
#include "cocos2d/GLView.h"

namespace cocos2d {

// The Renderer on an SDL_Renderer. Design points (y up) map onto the output
// (y down) by the view's resolution policy; with SHOW_ALL the design area is
// centred, scaled uniformly, and the bars stay black because every draw is
// clipped to the design area.
//
// Draws go straight to SDL (with SDL's batching on), so consecutive draws of
// one texture cost one queued command each and no state change. Clipping is
// the StencilClipper's: while it records or has a layer open, draws go to it.
//
// What a software rasterizer spends most on is kept off where the picture
// does not need it: an image with no transparent pixel drawn at full opacity
// is copied without blending; an image drawn at its own pixel size (its
// SDL_Texture's, whatever its content size) lands on whole output pixels at
// exactly that size and is sampled nearest. Everything else blends and is
// filtered linearly. Whole pixels are found by one rule for every draw (the
// nearest, halves up), so images moving together move together.
class SdlRenderer final : public Renderer, private StencilClipper::Host {
public:
    // Counted per frame, for benchmarks and tests.
    struct FrameStats {
        int drawCalls = 0;       // SDL draw submissions
        int textureSwitches = 0; // submissions whose texture differs from the one before
    };

    // `renderer` is weak: owned by the view, which outlives this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignResolution(const Size& designSize, ResolutionPolicy policy);
    // Draws into `target` (weak) instead of the window; null: the window.
    void setRootTarget(SDL_Texture* target);
    SDL_Texture* getRootTarget() const { return rootTarget_; }
    // Picks up the output size (the window may have been resized) and starts
    // counting a new frame.
    void beginFrame();
    // Closes the frame's counts (see lastFrameStats).
    void endFrame();
    const FrameStats& lastFrameStats() const { return lastStats_; }
    const FrameStats& currentFrameStats() const { return stats_; }

    void clear(const Color3B& color) override;
    void drawTexture(Texture2D& texture, const Rect& box, bool flipX, const Color3B& tint, float opacity) override;
    void fillRect(const Rect& box, const Color3B& color, float opacity) override;
    void drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                     float alphaThreshold, bool inverted) override;

    // A pixel of the output → design point with y down (touch input).
    Vec2 pixelToView(float pixelX, float pixelY) const;
    // Where the design area lies on the output, pixels.
    const SDL_Rect& viewport() const { return letterbox_.viewport; }
    SDL_Renderer* sdl() const { return sdl_; }
    // Whether the renderer blends masks on the GPU (else per pixel on the CPU).
    bool masksOnGpu() const { return clipper_.compositing() == StencilClipper::Compositing::GPU; }
    // Tests force its paths through this.
    StencilClipper& clipper() { return clipper_; }

private:
    // --- StencilClipper::Host
    SDL_Texture* rootTarget() const override { return rootTarget_; }
    const SDL_Rect& rootClip() const override { return letterbox_.viewport; }
    SDL_Texture* lastTexture() const override { return lastTexture_; }
    void countSubmissions(int draws, int textureSwitches) override;
    void forgetTextureState() override { lastTexture_ = nullptr; }
    void useTextureModes(SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale) override;

    SDL_FRect toOutput(const Rect& box, bool& mirrorX, bool& mirrorY) const;
    // `source`: the part of the texture to copy (null: all of it); never
    // while the clipper records a stencil.
    void submit(const StencilClipper::Draw& draw, const SDL_Rect* source = nullptr);
    // `draw` (a copy at the texture's own size, `width` × `height` pixels)
    // as its opaque `core`, unblended, and the blended parts around it.
    void submitAroundCore(const StencilClipper::Draw& draw, const SDL_Rect& core, int width, int height);
    void updateMapping();
    const SDL_Rect& currentClip() const { return clipper_.inLayer() ? clipper_.layerClip() : letterbox_.viewport; }

    SDL_Renderer* sdl_;
    SDL_Texture* rootTarget_ = nullptr;
    Size designSize_ = DEFAULT_DESIGN_SIZE;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    Letterbox letterbox_;

    FrameStats stats_;
    FrameStats lastStats_;
    SDL_Texture* lastTexture_ = nullptr; // null also after any other state change
    Color3B lastTint_;
    std::uint8_t lastAlpha_ = 255;
    // Whether draws of textures may still wait in SDL's queue (since the
    // frame began or this renderer last flushed it).
    bool copiesQueued_ = false;

    StencilClipper clipper_; // after everything it asks of this renderer
};

} // namespace cocos2d
