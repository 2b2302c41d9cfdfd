#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SdlHandles.h"
#include "cocos2d/Color3B.h"

namespace cocos2d {

// Engine internal: SdlRenderer's clipping (Renderer::drawClipped), in output
// pixels (y down).
//
// The stencil's draws are recorded, never shown, and turned into a mask over
// their extent: read back once, then kept while later frames draw the same
// stencil (the few most recently used). The content reaches the output one
// of three ways:
// - cut: a mask made of few rectangles cuts each recorded draw of the
//   content to them, costing no extra pixels;
// - through a layer masked on the GPU: the content is drawn into a target
//   texture, multiplied by the mask with a custom blend mode and blended
//   back premultiplied;
// - through a layer masked on the CPU where the renderer lacks custom blend
//   modes (the software renderer): read back, masked, uploaded, blended.
// Clips nest; while a layer is open every draw goes into the innermost one.
class StencilClipper {
public:
    // One draw in output pixels; null texture: a filled box. A texture
    // goes with the blending and sampling its draw needs (a fill always
    // blends).
    struct Draw {
        SDL_Texture* texture; // weak: the texture cache's
        // Which texture it is across frames: a texture freed since may have
        // left its address to a new one, so kept masks compare this, never
        // the address. 0 for a fill.
        std::uint64_t textureId;
        SDL_FRect box;
        SDL_RendererFlip flip;
        Color3B color;
        std::uint8_t alpha;
        SDL_BlendMode blend;
        SDL_ScaleMode scale;
        bool operator==(const Draw& o) const;
    };

    // What the clipper needs of the renderer it works for.
    class Host {
    public:
        // Where drawing goes outside any layer (null: the window) and the
        // part of it that may be drawn on, output pixels.
        virtual SDL_Texture* rootTarget() const = 0;
        virtual const SDL_Rect& rootClip() const = 0;
        // The texture of the renderer's latest submission (null: none, a
        // fill, or state unknown).
        virtual SDL_Texture* lastTexture() const = 0;
        // Adds the clipper's own submissions to the frame's counts.
        virtual void countSubmissions(int draws, int textureSwitches) = 0;
        // The target, blend or modulation state the renderer remembers no
        // longer holds.
        virtual void forgetTextureState() = 0;
        // Gives `texture` the blending and sampling of the draw about to be
        // queued; draws of it queued before keep theirs.
        virtual void useTextureModes(SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale) = 0;

    protected:
        ~Host() = default;
    };

    // How a layer's content is masked.
    enum class Compositing { GPU, CPU };

    // `renderer` is weak: owned by the view, which outlives this object;
    // `host` is weak: the renderer that owns this object. Masks on the GPU
    // where the renderer supports the blend modes needed, else on the CPU.
    StencilClipper(SDL_Renderer* renderer, Host& host);
    ~StencilClipper();
    StencilClipper(const StencilClipper&) = delete;
    StencilClipper& operator=(const StencilClipper&) = delete;

    // The Renderer::drawClipped contract. The stencil's and the content's
    // draws come back through `record` while `recording()`.
    void drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                     float alphaThreshold, bool inverted);

    // --- for the renderer's own draws
    // Whether draws are to be handed to `record` instead of drawn.
    bool recording() const { return recording_ != Recording::NONE; }
    void record(const Draw& draw) { recorded_.push_back(draw); }
    bool inLayer() const { return !layers_.empty(); }
    // The open layer's clip, output pixels; only while inLayer().
    const SDL_Rect& layerClip() const { return layers_.back().clip; }
    // Where the current target's top-left lies, output pixels.
    SDL_Point origin() const { return layers_.empty() ? SDL_Point{0, 0} : layers_.back().origin; }
    // Closes every layer and draws into the host's root target again.
    void reset();

    // --- the paths, chosen by capability and mask shape; tests force them
    Compositing compositing() const { return compositing_; }
    // Masks layers as `how` from now on, if the renderer can (GPU needs its
    // blend modes); returns whether it does.
    bool setCompositing(Compositing how);
    // Off: every mask goes through a layer, even one of few rectangles.
    void setCutting(bool enabled) { cutting_ = enabled; }

private:
    struct Layer {
        SDL_Texture* texture; // weak: one of layerTargets_
        SDL_Point origin;     // output pixels
        SDL_Rect clip;        // output pixels
    };
    enum class Recording { NONE, STENCIL, CONTENT };
    // A stencil turned into kept / dropped pixels over `region`.
    struct Mask {
        SDL_Rect region;
        float threshold;
        bool inverted;
        std::vector<Draw> draws; // the stencil it was made from
        // The kept pixels as rectangles relative to `region`, when few
        // enough of them describe the mask (`byRects`).
        bool byRects = false;
        std::vector<SDL_Rect> rects;
        sdl::TexturePtr texture;         // white, alpha 255 where kept (GPU compositing)
        std::vector<std::uint8_t> alpha; // the same, one byte per pixel (CPU compositing only)
    };

    std::vector<Draw> recordStencil(const std::function<void()>& drawStencil);
    SDL_Rect regionOf(const std::vector<Draw>& stencil, bool inverted) const;
    const SDL_Rect& currentClip() const { return layers_.empty() ? host_.rootClip() : layers_.back().clip; }
    void pushLayer(SDL_Texture* texture, const SDL_Rect& region);
    void popLayer();
    void applyTarget();
    SDL_Texture* layerTarget(std::size_t depth, int width, int height, int access);
    std::shared_ptr<const Mask> maskFor(const SDL_Rect& region, float threshold, bool inverted,
                                        std::vector<Draw>&& draws);
    // False when the mask cannot be made.
    bool buildMask(Mask& mask);
    // Draws the mask's stencil into a scratch layer and reads it back into
    // pixels_; `coverage`: every pixel drawn counts as opaque.
    bool renderStencil(const Mask& mask, bool coverage);
    bool uploadMask(Mask& mask);
    static void findRects(Mask& mask);
    bool drawCut(const std::function<void()>& drawContent, const Mask& mask);
    void drawThroughRects(const std::vector<Draw>& draws, const Mask& mask);
    // Queues the part of `draw` inside `kept` (both output pixels) as two
    // triangles; `flushCuts` submits what is queued, all of `texture`.
    void appendCut(const Draw& draw, const SDL_FRect& kept, SDL_Point origin);
    void flushCuts(SDL_Texture* texture);
    void drawLayered(const std::function<void()>& drawContent, const Mask& mask);
    void compositeOnGpu(SDL_Texture* content, const SDL_Rect& region, const Mask& mask);
    void compositeOnCpu(const SDL_Rect& region, const Mask& mask);

    SDL_Renderer* sdl_;
    Host& host_;
    bool gpuCapable_ = false;
    Compositing compositing_ = Compositing::CPU;
    bool cutting_ = true;
    SDL_BlendMode premultipliedBlend_;
    SDL_BlendMode maskBlend_;

    Recording recording_ = Recording::NONE;
    bool clipInsideContent_ = false; // seen while recording content
    std::vector<Draw> recorded_;
    std::vector<Layer> layers_;
    // Render targets per nesting depth (content and scratch layers), reused.
    std::vector<sdl::TexturePtr> layerTargets_;
    std::vector<sdl::TexturePtr> uploadTargets_;
    // Most recently used first; shared, as a clip nested in another may push
    // the outer one's mask out of the cache while it is still in use. A
    // mask's draws name their textures by id: their addresses may be stale.
    std::vector<std::shared_ptr<Mask>> masks_;
    std::vector<std::uint8_t> pixels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace cocos2d
