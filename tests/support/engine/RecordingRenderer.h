#pragma once
// A renderer that draws nothing and records every call instead, for the
// engine's own tests (it implements the engine's private renderer).
#include <string>
#include <vector>

#include "Renderer.h"
#include "cocos2d.h"

namespace testsupport {

struct DrawCall {
    std::string what; // "clear", "texture", "fill", or the name of a node drawing itself
    cocos2d::Rect box;
    float opacity;
};

class RecordingRenderer : public cocos2d::Renderer {
public:
    void clear(const cocos2d::Color3B&) override { calls.push_back({"clear", {}, 1.0f}); }
    void drawTexture(cocos2d::Texture2D&, const cocos2d::Rect& box, bool, const cocos2d::Color3B&,
                     float opacity) override {
        calls.push_back({"texture", box, opacity});
    }
    void fillRect(const cocos2d::Rect& box, const cocos2d::Color3B& color, float opacity) override {
        calls.push_back({"fill", box, opacity});
        fillColors.push_back(color);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const DrawCall& call : calls) out.push_back(call.what);
        return out;
    }

    std::vector<DrawCall> calls;
    std::vector<cocos2d::Color3B> fillColors;
};

} // namespace testsupport
