#include "SdlRenderer.h"

#include <cmath>
#include <utility>

#include "TextureBackend.h"

namespace cocos2d {

namespace {

std::uint8_t toAlpha(float opacity) {
    if (!(opacity > 0.0f)) return 0;
    if (opacity >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(opacity * 255.0f));
}

// The whole output pixel nearest to `x`, halves up: the same shift for every
// draw with the same fraction, on either side of zero.
float wholePixel(float x) { return std::floor(x + 0.5f); }

// `box` (output pixels) with each edge moved to its whole pixel. Edges, not
// the size, are rounded: pictures that meet at a fractional edge still meet,
// with no seam of background between them.
SDL_FRect wholePixels(const SDL_FRect& box) {
    const float left = wholePixel(box.x);
    const float top = wholePixel(box.y);
    return SDL_FRect{left, top, wholePixel(box.x + box.w) - left, wholePixel(box.y + box.h) - top};
}

// Whether an image of `width` × `height` pixels fills `snapped` at its own size.
bool ownSize(const SDL_FRect& snapped, int width, int height) {
    return width > 0 && height > 0 && snapped.w == static_cast<float>(width) && snapped.h == static_cast<float>(height);
}

bool intersects(const SDL_FRect& box, const SDL_Rect& clip) {
    return box.x < static_cast<float>(clip.x + clip.w) && box.x + box.w > static_cast<float>(clip.x) &&
           box.y < static_cast<float>(clip.y + clip.h) && box.y + box.h > static_cast<float>(clip.y);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : sdl_(renderer), clipper_(renderer, *this) { updateMapping(); }

SdlRenderer::~SdlRenderer() = default;

// --- mapping ---------------------------------------------------------------

void SdlRenderer::setDesignResolution(const Size& designSize, ResolutionPolicy policy) {
    designSize_ = designSize;
    policy_ = policy;
    if (!clipper_.inLayer()) updateMapping();
}

void SdlRenderer::setRootTarget(SDL_Texture* target) {
    rootTarget_ = target;
    clipper_.reset();
    updateMapping();
}

void SdlRenderer::updateMapping() {
    int outputW = 0;
    int outputH = 0;
    if (rootTarget_ != nullptr) {
        SDL_QueryTexture(rootTarget_, nullptr, nullptr, &outputW, &outputH);
    } else if (SDL_GetRendererOutputSize(sdl_, &outputW, &outputH) != 0) {
        return;
    }
    letterbox_ = Letterbox::fit(designSize_, policy_, outputW, outputH);
    SDL_RenderSetClipRect(sdl_, &letterbox_.viewport);
}

Vec2 SdlRenderer::pixelToView(float pixelX, float pixelY) const { return letterbox_.toView(pixelX, pixelY); }

SDL_FRect SdlRenderer::toOutput(const Rect& box, bool& mirrorX, bool& mirrorY) const {
    float left = box.origin.x;
    float right = left + box.size.width;
    float bottom = box.origin.y;
    float top = bottom + box.size.height;
    mirrorX = right < left;
    mirrorY = top < bottom;
    if (mirrorX) std::swap(left, right);
    if (mirrorY) std::swap(bottom, top);
    return SDL_FRect{letterbox_.toOutputX(left), letterbox_.toOutputY(top), (right - left) * letterbox_.scaleX,
                     (top - bottom) * letterbox_.scaleY};
}

// --- frames ----------------------------------------------------------------

void SdlRenderer::beginFrame() {
    clipper_.reset();
    updateMapping();
    stats_ = FrameStats();
    lastTexture_ = nullptr;
    copiesQueued_ = false; // the present before ran the queue
}

void SdlRenderer::endFrame() {
    lastStats_ = stats_;
    stats_ = FrameStats();
    lastTexture_ = nullptr;
}

void SdlRenderer::clear(const Color3B& color) {
    if (!clipper_.inLayer()) updateMapping();
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_); // the whole output, bars included
    if (color != Color3B::BLACK) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(sdl_, &letterbox_.viewport);
    }
}

// --- drawing ---------------------------------------------------------------

void SdlRenderer::drawTexture(Texture2D& texture, const Rect& box, bool flipX, const Color3B& tint, float opacity) {
    const std::uint8_t alpha = toAlpha(opacity);
    if (alpha == 0) return;
    bool mirrorX = false;
    bool mirrorY = false;
    SDL_FRect out = toOutput(box, mirrorX, mirrorY);
    if (out.w <= 0.0f || out.h <= 0.0f || !intersects(out, currentClip())) return;
    Texture2D::Backend& backend = *texture.backend();
    SDL_Texture* sdlTexture = backend.textureFor(sdl_, out.w, out.h);
    if (sdlTexture == nullptr) return;
    // The texture's own pixels, not the content size: it may hold fewer.
    int width = 0;
    int height = 0;
    SDL_QueryTexture(sdlTexture, nullptr, nullptr, &width, &height);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    const SDL_FRect snapped = wholePixels(out);
    if (ownSize(snapped, width, height)) {
        out = snapped;
        scale = SDL_ScaleModeNearest;
    }
    const SDL_BlendMode blend = backend.isOpaque() && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    int flip = SDL_FLIP_NONE;
    if (flipX != mirrorX) flip |= SDL_FLIP_HORIZONTAL;
    if (mirrorY) flip |= SDL_FLIP_VERTICAL;
    const StencilClipper::Draw draw{
        sdlTexture, backend.textureId(), out, static_cast<SDL_RendererFlip>(flip), tint, alpha, blend, scale};
    // A shop front with a shaped top is mostly opaque: blending only its
    // edges saves most of the blending, and copied pixel for pixel the
    // result is the same.
    const SDL_Rect& core = backend.opaqueCore();
    if (scale == SDL_ScaleModeNearest && blend == SDL_BLENDMODE_BLEND && alpha == 255 && !clipper_.recording() &&
        4 * core.w * core.h >= width * height) {
        submitAroundCore(draw, core, width, height);
        return;
    }
    submit(draw);
}

void SdlRenderer::submitAroundCore(const StencilClipper::Draw& draw, const SDL_Rect& core, int width, int height) {
    const SDL_Rect parts[] = {
        core,
        {0, 0, width, core.y},                                      // above
        {0, core.y + core.h, width, height - core.y - core.h},      // below
        {0, core.y, core.x, core.h},                                // left
        {core.x + core.w, core.y, width - core.x - core.w, core.h}, // right
    };
    const bool mirrorX = (draw.flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool mirrorY = (draw.flip & SDL_FLIP_VERTICAL) != 0;
    for (const SDL_Rect& part : parts) {
        if (part.w <= 0 || part.h <= 0) continue;
        StencilClipper::Draw piece = draw;
        piece.box.x = draw.box.x + static_cast<float>(mirrorX ? width - part.x - part.w : part.x);
        piece.box.y = draw.box.y + static_cast<float>(mirrorY ? height - part.y - part.h : part.y);
        piece.box.w = static_cast<float>(part.w);
        piece.box.h = static_cast<float>(part.h);
        piece.blend = &part == &parts[0] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        submit(piece, &part);
    }
}

void SdlRenderer::fillRect(const Rect& box, const Color3B& color, float opacity) {
    const std::uint8_t alpha = toAlpha(opacity);
    if (alpha == 0) return;
    bool mirrorX = false;
    bool mirrorY = false;
    const SDL_FRect out = toOutput(box, mirrorX, mirrorY);
    if (out.w <= 0.0f || out.h <= 0.0f || !intersects(out, currentClip())) return;
    submit(
        StencilClipper::Draw{nullptr, 0, out, SDL_FLIP_NONE, color, alpha, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear});
}

void SdlRenderer::submit(const StencilClipper::Draw& draw, const SDL_Rect* source) {
    if (clipper_.recording()) {
        clipper_.record(draw);
        return;
    }
    SDL_Texture* texture = draw.texture;
    const Color3B& color = draw.color;
    const std::uint8_t alpha = draw.alpha;
    const SDL_Point origin = clipper_.origin();
    const SDL_FRect local{draw.box.x - static_cast<float>(origin.x), draw.box.y - static_cast<float>(origin.y),
                          draw.box.w, draw.box.h};
    const bool sameTexture = texture == lastTexture_;
    if (!sameTexture) ++stats_.textureSwitches;
    lastTexture_ = texture;
    ++stats_.drawCalls;
    if (texture == nullptr) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, alpha);
        SDL_RenderFillRectF(sdl_, &local);
        return;
    }
    useTextureModes(texture, draw.blend, draw.scale);
    // Runs of one texture in one tint (rain) skip restating it; only this
    // renderer sets texture modulation (its clipper too, which then has the
    // state forgotten).
    if (!sameTexture || color != lastTint_ || alpha != lastAlpha_) {
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, alpha);
        lastTint_ = color;
        lastAlpha_ = alpha;
    }
    if (draw.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(sdl_, texture, source, &local);
    } else {
        SDL_RenderCopyExF(sdl_, texture, source, &local, 0.0, nullptr, draw.flip);
    }
}

void SdlRenderer::useTextureModes(SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale) {
    // Asked of SDL rather than remembered here: the clipper, and anything
    // else holding the texture, may have changed them.
    SDL_BlendMode currentBlend = SDL_BLENDMODE_INVALID;
    if (SDL_GetTextureBlendMode(texture, &currentBlend) != 0 || currentBlend != blend) {
        SDL_SetTextureBlendMode(texture, blend); // each queued draw keeps its own
    }
    SDL_ScaleMode currentScale = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &currentScale) != 0 || currentScale != scale) {
        // The filter is the texture's, read when the queue runs: draws of it
        // still waiting would change with it.
        if (copiesQueued_) SDL_RenderFlush(sdl_);
        SDL_SetTextureScaleMode(texture, scale);
    }
    copiesQueued_ = true;
}

void SdlRenderer::drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                              float alphaThreshold, bool inverted) {
    clipper_.drawClipped(drawStencil, drawContent, alphaThreshold, inverted);
}

// --- what the clipper asks of the renderer ---------------------------------

void SdlRenderer::countSubmissions(int draws, int textureSwitches) {
    stats_.drawCalls += draws;
    stats_.textureSwitches += textureSwitches;
}

} // namespace cocos2d
