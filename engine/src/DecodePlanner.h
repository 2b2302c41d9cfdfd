#pragma once
#include <functional>
#include <vector>

#include "Renderer.h"
#include "cocos2d/Texture2D.h"

struct SDL_Renderer;

namespace cocos2d {

class Node;
class SdlRenderer;

// Engine internal: goes through a frame's drawing before it is drawn and
// starts decoding, in the background, every picture the frame will draw
// that has no texture of the size it is drawn at yet. The frame then waits
// for them together instead of decoding them one after another. Pictures
// just outside the shown area, and what sprites say they will show soon,
// are decoded once nothing else waits, so that they seldom keep a frame
// waiting when they come. Draws nothing itself.
class DecodePlanner : public Renderer {
public:
    // `output` maps design points onto `sdl`'s output, as the frame will.
    DecodePlanner(SDL_Renderer* sdl, const SdlRenderer& output);

    // Plans the drawing of `scene`'s tree.
    void plan(Node& scene);

    void clear(const Color3B& color) override;
    void drawTexture(Texture2D& texture, const Rect& box, bool flipX, const Color3B& tint, float opacity) override;
    void fillRect(const Rect& box, const Color3B& color, float opacity) override;
    bool plansAhead() const override { return true; }
    void prefetchTexture(Texture2D& texture, const Rect& box) override;
    // The stencil's pictures are drawn too, only never shown.
    void drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                     float alphaThreshold, bool inverted) override;

private:
    enum class Place { SHOWN, NEAR, AWAY };
    // Where `box` lies against the shown area.
    Place placeOf(const Rect& box) const;
    void dropFarPictures();

    SDL_Renderer* sdl_; // weak: owned by the view
    const SdlRenderer& output_;
    Rect shown_;           // the design area on the output, design points (y up)
    Rect near_;            // `shown_` and a margin round it
    bool clipped_ = false; // inside a clipper's content: what it hides stays hidden
    float scaleX_ = 1.0f;  // output pixels per design point
    float scaleY_ = 1.0f;
    std::vector<Texture2D::Backend*> wanted_; // weak: shown or near this frame
    std::vector<Texture2D::Backend*> away_;   // weak: drawn far from the screen
};

} // namespace cocos2d
