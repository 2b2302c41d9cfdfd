#pragma once
#include <vector>

#include "cocos2d/Geometry.h"
#include "cocos2d/Texture2D.h"

namespace cocos2d {

class SdlRenderer;

// Engine internal: what a frame is about to draw, and where, written down by
// a walk of the scene's tree before the frame is drawn (Node::plan), so that
// the pictures it needs can start decoding together (see TextureStreamer).
// Records each picture at the size it covers on the output; draws nothing.
class FramePlan {
public:
    // Where a picture lies against the shown area.
    enum class Place {
        SHOWN, // drawn on the output: needed now
        NEAR,  // just outside, on its way in, or said to show soon
        AWAY,  // drawn far from the output
    };
    struct Picture {
        Texture2D::Backend* backend; // weak: the textures outlive the plan
        float width;                 // output pixels it covers
        float height;
        Place place;
    };

    // `output` maps design points onto the window as the frame will; an
    // output with nothing shown plans nothing.
    explicit FramePlan(const SdlRenderer& output);

    // `texture` drawn over `box` (design points, y up; a negative side is a
    // mirrored draw). Faded out now, maybe faded in soon: it counts all the
    // same.
    void drawn(Texture2D& texture, const Rect& box);
    // `texture` may be drawn over `box` soon (a sprite's hint). Counts only
    // on or near the shown area.
    void soon(Texture2D& texture, const Rect& box);

    // What is recorded while one lives is a clipper's content: what lies
    // beside the clipper's window (a preview street) is not on its way in.
    class ClippedContent {
    public:
        explicit ClippedContent(FramePlan& plan) : plan_(plan), outer_(plan.clipped_) { plan_.clipped_ = true; }
        ~ClippedContent() { plan_.clipped_ = outer_; }
        ClippedContent(const ClippedContent&) = delete;
        ClippedContent& operator=(const ClippedContent&) = delete;

    private:
        FramePlan& plan_;
        bool outer_;
    };

    bool isEmpty() const { return !showing_; }
    // In the order drawn.
    const std::vector<Picture>& pictures() const { return pictures_; }

private:
    Place placeOf(const Rect& box) const;
    void record(Texture2D& texture, const Rect& box, bool hinted);

    bool showing_ = false;
    Rect shown_;           // the design area on the output, design points (y up)
    Rect near_;            // `shown_` and a margin round it
    bool clipped_ = false; // recording a clipper's content
    float scaleX_ = 1.0f;  // output pixels per design point
    float scaleY_ = 1.0f;
    std::vector<Picture> pictures_;
};

} // namespace cocos2d
