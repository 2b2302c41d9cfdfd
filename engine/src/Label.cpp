/*
 * Draws a label's text with SDL_ttf into a surface, wraps it in a new texture and sets that as the
 * sprite's texture; any change of text or colour draws it again in full. With positive dimensions,
 * the text wraps at the box width and is placed by the alignments on a transparent canvas exactly
 * the box's size. Otherwise the texture has the text's own size. Fonts come from FontCache by file
 * and by the point size rounded to a whole number.
 */
#include "cocos2d/Label.h"

#include <cmath>

#include "EngineAccess.h"
#include "FontCache.h"
#include "TextureBackend.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

// The share of spare width left of the text: 0 for left, 0.5 for centre, 1 for right.
float alignmentFactor(TextHAlignment alignment) {
    switch (alignment) {
    case TextHAlignment::CENTER:
        return 0.5f;
    case TextHAlignment::RIGHT:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// The share of spare height above the text, as surface rows run down: 0 for top, 1 for bottom.
float alignmentFactor(TextVAlignment alignment) {
    switch (alignment) {
    case TextVAlignment::CENTER:
        return 0.5f;
    case TextVAlignment::BOTTOM:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Aligns the lines inside the wrapped block, separately from placing the block in the box.
int wrappedAlign(TextHAlignment alignment) {
    switch (alignment) {
    case TextHAlignment::CENTER:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::RIGHT:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// The text placed inside a fixed box by the alignments; what overflows is cut.
sdl::SurfacePtr placeInBox(sdl::SurfacePtr text, const Size& box, TextHAlignment h, TextVAlignment v) {
    const int width = static_cast<int>(std::lround(box.width));
    const int height = static_cast<int>(std::lround(box.height));
    sdl::SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (canvas == nullptr) return nullptr;
    // Filled with 0, so the canvas starts fully transparent.
    SDL_FillRect(canvas.get(), nullptr, 0);
    // Box 200 wide, text 150 wide, centred: x is (200 − 150) × 0.5 = 25. Text wider than the box
    // gives a negative offset, and the blit clips the overflow.
    SDL_Rect place{static_cast<int>(static_cast<float>(width - text->w) * alignmentFactor(h)),
                   static_cast<int>(static_cast<float>(height - text->h) * alignmentFactor(v)), text->w, text->h};
    // With no blending, the text's pixels and alpha are copied as they are instead of being
    // blended onto the transparent canvas.
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(text.get(), nullptr, canvas.get(), &place);
    return canvas;
}

} // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithInit<Label>(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Draws once at creation, so a new label has its texture before any setString.
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again does not draw it again.
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setTextColor(const Color3B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    render();
}

void Label::render() {
    // Counts every attempt, including those that produce no texture.
    ++renderCount_;
    const bool boxed = dimensions_.width > 0.0f && dimensions_.height > 0.0f;
    // A size that rounds to 0 or below opens no font, so the label gets no texture.
    const int pointSize = static_cast<int>(std::lround(fontSize_));
    TTF_Font* font = pointSize > 0 ? FontCache::getInstance().font(fontFile_, pointSize) : nullptr;
    sdl::SurfacePtr pixels;
    if (font != nullptr && !text_.empty()) {
        TTF_SetFontWrappedAlign(font, wrappedAlign(hAlignment_));
        const SDL_Color color{textColor_.r, textColor_.g, textColor_.b, 255};
        // Wrap length 0 breaks lines only at line feeds.
        const int wrap = boxed ? static_cast<int>(dimensions_.width) : 0;
        pixels.reset(TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), color, static_cast<Uint32>(wrap)));
        if (pixels == nullptr) log("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
    }
    if (pixels != nullptr && boxed) pixels = placeInBox(std::move(pixels), dimensions_, hAlignment_, vAlignment_);
    // Empty text, a missing font or a failed render all clear the texture; a boxed label keeps the
    // box as its content size.
    if (pixels == nullptr) {
        setTexture(nullptr);
        if (boxed) setContentSize(dimensions_);
        return;
    }
    const Size size(static_cast<float>(pixels->w), static_cast<float>(pixels->h));
    // The texture's size is the surface's size in pixels, including any canvas padding.
    setTexture(EngineAccess::createTexture(std::make_unique<Texture2D::Backend>(std::move(pixels)), size, ""));
}

bool Label::fontHasGlyph(const std::string& fontFile, char32_t codePoint) {
    // Coverage does not depend on the size; any size opens the face.
    constexpr int PROBE_POINT_SIZE = 16;
    TTF_Font* font = FontCache::getInstance().font(fontFile, PROBE_POINT_SIZE);
    // False when the font cannot be opened; the probe also leaves a 16-point face in FontCache.
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

} // namespace cocos2d
