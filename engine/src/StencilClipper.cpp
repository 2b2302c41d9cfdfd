/*
 * Clips a host renderer's drawing to the pixels a stencil covers. drawClipped collects the draws
 * the stencil callback makes and bounds them to a pixel region inside the current clip. It turns
 * them into a mask, cached by region, threshold, inversion and draws. When the mask breaks into
 * few rectangles and cutting is on, the content's recorded draws are cut to those rectangles and
 * sent as geometry. Otherwise the content is drawn into an offscreen layer and composited back,
 * either with a custom blend mode on the GPU or by reading pixels back and masking them on the
 * CPU. Open layers form a stack, and applyTarget keeps SDL's target and clip rectangle matched to
 * its top.
 */
#include "StencilClipper.h"

#include <algorithm>
#include <cmath>

#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

// How many distinct stencils keep their mask between frames.
constexpr std::size_t MASK_CACHE_SIZE = 4;

// Layers hold premultiplied colour (drawing with normal blending onto a
// transparent target multiplies by alpha), so they go back with this.
SDL_BlendMode premultipliedBlend() {
    // Result = source + destination × (1 − source alpha), for colour and alpha alike, because
    // layer colour is already scaled by its alpha.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies the destination (colour and alpha) by the mask's alpha.
SDL_BlendMode maskBlend() {
    // Result = destination × mask alpha: mask alpha 255 keeps a pixel and 0 clears it to
    // transparent.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Gives an all-zero rectangle when a and b do not overlap, which callers see as zero width and
// height.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect result{0, 0, 0, 0};
    if (SDL_IntersectRect(&a, &b, &result) == SDL_FALSE) return SDL_Rect{0, 0, 0, 0};
    return result;
}

// Drops the pixels (RGBA, premultiplied) that `mask` (one byte per pixel)
// drops and turns the rest back to straight alpha, as normal blending
// expects.
void maskToStraightAlpha(std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& mask) {
    // pixels must hold four bytes per mask byte; the loop runs over the mask's length.
    const std::size_t count = mask.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* pixel = &pixels[i * 4];
        // A zero mask byte makes the pixel fully transparent whatever its own alpha.
        const unsigned alpha = mask[i] == 0 ? 0U : pixel[3];
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Divides alpha back out with rounding: colour 64 at alpha 128 gives (64×255 + 64) /
            // 128 = 128. The min caps colours that exceeded their alpha.
            pixel[c] = static_cast<std::uint8_t>(std::min(255U, (pixel[c] * 255U + alpha / 2) / alpha));
        }
    }
}

} // namespace

// Exact comparison of every field, float box included; maskFor uses it to recognise a stencil seen
// before, comparing textureId rather than the texture pointer.
bool StencilClipper::Draw::operator==(const Draw& o) const {
    return textureId == o.textureId && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h &&
           flip == o.flip && color == o.color && alpha == o.alpha && blend == o.blend && scale == o.scale;
}

StencilClipper::StencilClipper(SDL_Renderer* renderer, Host& host)
    : sdl_(renderer),
      host_(host),
      premultipliedBlend_(premultipliedBlend()),
      maskBlend_(maskBlend()) {
    // The software renderer knows only the standard blend modes; it masks on
    // the CPU instead.
    sdl::TexturePtr probe(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1));
    // The probe is a 1×1 render target. GPU masking needs both custom blend modes to be accepted,
    // and the probe is freed when the constructor returns.
    gpuCapable_ = probe != nullptr && SDL_SetTextureBlendMode(probe.get(), premultipliedBlend_) == 0 &&
                  SDL_SetTextureBlendMode(probe.get(), maskBlend_) == 0;
    compositing_ = gpuCapable_ ? Compositing::GPU : Compositing::CPU;
}

StencilClipper::~StencilClipper() = default;

bool StencilClipper::setCompositing(Compositing how) {
    // Asking for GPU without support returns false and keeps the current mode.
    if (how == Compositing::GPU && !gpuCapable_) return false;
    // A cached mask holds only what its own way of compositing needs.
    if (how != compositing_) masks_.clear();
    compositing_ = how;
    return true;
}

// --- layers ----------------------------------------------------------------

void StencilClipper::reset() {
    // Drops every open layer and sends SDL back to the root target with the root clip.
    layers_.clear();
    applyTarget();
}

void StencilClipper::applyTarget() {
    // The top layer is the target when any is open; otherwise it is the host's root target, where
    // null means the window.
    SDL_SetRenderTarget(sdl_, layers_.empty() ? host_.rootTarget() : layers_.back().texture);
    const SDL_Point origin = this->origin();
    SDL_Rect clip = currentClip();
    // Clip rectangles are kept in root pixels; subtracting the target's origin makes them local to
    // the texture being drawn into.
    clip.x -= origin.x;
    clip.y -= origin.y;
    SDL_RenderSetClipRect(sdl_, &clip);
    // A target change invalidates the host's record of the last texture set up.
    host_.forgetTextureState();
}

void StencilClipper::pushLayer(SDL_Texture* texture, const SDL_Rect& region) {
    // A layer's origin is its region's corner, so root coordinates inside the region map onto the
    // texture from (0, 0).
    layers_.push_back(Layer{texture, SDL_Point{region.x, region.y}, region});
    applyTarget();
    // Cleared to transparent black, so the content starts from nothing and its premultiplied
    // colour can be composited back.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
}

void StencilClipper::popLayer() {
    layers_.pop_back();
    applyTarget();
}

SDL_Texture* StencilClipper::layerTarget(std::size_t depth, int width, int height, int access) {
    // Render targets and streaming upload textures are pooled separately, one slot per nesting
    // depth, so nested layers never share a texture.
    auto& pool = access == SDL_TEXTUREACCESS_TARGET ? layerTargets_ : uploadTargets_;
    if (pool.size() <= depth) pool.resize(depth + 1);
    sdl::TexturePtr& slot = pool[depth];
    int w = 0;
    int h = 0;
    if (slot != nullptr) SDL_QueryTexture(slot.get(), nullptr, nullptr, &w, &h);
    // A slot only grows, to the larger of its old and the requested size: a 300×100 slot asked for
    // 200×200 becomes 300×200. A texture can therefore be larger than asked, so callers copy only
    // the area {0, 0, w, h}.
    if (slot == nullptr || w < width || h < height) {
        slot.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, access, std::max(width, w), std::max(height, h)));
        // The null is still returned, and callers then draw nothing for this clip.
        if (slot == nullptr) log("Renderer: cannot make a %dx%d layer: %s", width, height, SDL_GetError());
        // Layers go back pixel for pixel; filtering would only cost.
        if (slot != nullptr) SDL_SetTextureScaleMode(slot.get(), SDL_ScaleModeNearest);
    }
    return slot.get();
}

// --- clipping --------------------------------------------------------------

void StencilClipper::drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                                 float alphaThreshold, bool inverted) {
    if (recording_ != Recording::NONE) {
        // Inside a stencil: its content counts unmasked. Inside recorded
        // content: the outer clip falls back to a layer (see drawCut).
        if (recording_ == Recording::CONTENT) clipInsideContent_ = true;
        drawContent();
        return;
    }
    std::vector<Draw> draws = recordStencil(drawStencil);
    const SDL_Rect region = regionOf(draws, inverted);
    // An empty region means nothing can show, so the content is not drawn at all.
    if (region.w <= 0 || region.h <= 0) return;
    const std::shared_ptr<const Mask> mask = maskFor(region, alphaThreshold, inverted, std::move(draws));
    // A mask that could not be built (no layer texture, failed read-back or upload) also drops the
    // content.
    if (mask == nullptr) return;
    // drawCut runs the content once into a recording. When it returns false that recording is
    // discarded, and drawLayered runs the content a second time.
    if (mask->byRects && cutting_ && drawCut(drawContent, *mask)) return;
    drawLayered(drawContent, *mask);
}

std::vector<StencilClipper::Draw> StencilClipper::recordStencil(const std::function<void()>& drawStencil) {
    // recorded_ collects the draws while recording_ is STENCIL. It is cleared again after the
    // move, so it is empty between recordings.
    recorded_.clear();
    recording_ = Recording::STENCIL;
    drawStencil();
    recording_ = Recording::NONE;
    std::vector<Draw> draws = std::move(recorded_);
    recorded_.clear();
    return draws;
}

SDL_Rect StencilClipper::regionOf(const std::vector<Draw>& stencil, bool inverted) const {
    // Only the stencil's extent can show content (all of the clip, inverted).
    const SDL_Rect& clip = currentClip();
    if (inverted) return clip;
    SDL_Rect extent{0, 0, 0, 0};
    for (const Draw& draw : stencil) {
        // Boxes widen to whole pixels: x 1.5 with width 2 gives x 1 and right edge ceil(3.5) = 4,
        // so width 3.
        const int x0 = static_cast<int>(std::floor(draw.box.x));
        const int y0 = static_cast<int>(std::floor(draw.box.y));
        const SDL_Rect box{x0, y0, static_cast<int>(std::ceil(draw.box.x + draw.box.w)) - x0,
                           static_cast<int>(std::ceil(draw.box.y + draw.box.h)) - y0};
        // The first box seeds the extent and SDL_UnionRect grows it. With no boxes the extent
        // stays empty, and so does the intersection below.
        if (extent.w == 0) {
            extent = box;
        } else {
            SDL_UnionRect(&extent, &box, &extent);
        }
    }
    return intersection(clip, extent);
}

bool StencilClipper::drawCut(const std::function<void()>& drawContent, const Mask& mask) {
    // Most masks are a few rectangles (rounded corners add a row each): each
    // draw of the content is cut to them, costing no extra pixels. A clip
    // inside the content cannot be recorded; it needs the layer.
    recorded_.clear();
    // Reset before recording so that only clips inside this content set it.
    clipInsideContent_ = false;
    recording_ = Recording::CONTENT;
    drawContent();
    recording_ = Recording::NONE;
    if (clipInsideContent_) {
        recorded_.clear();
        return false;
    }
    const std::vector<Draw> content = std::move(recorded_);
    recorded_.clear();
    drawThroughRects(content, mask);
    return true;
}

void StencilClipper::drawThroughRects(const std::vector<Draw>& draws, const Mask& mask) {
    const SDL_Point origin = this->origin();
    SDL_Texture* batchTexture = nullptr;
    const Draw* batchFirst = nullptr;
    for (const Draw& draw : draws) {
        // A batch shares one texture and its modes.
        if (batchFirst == nullptr || draw.texture != batchTexture ||
            (draw.texture != nullptr && (draw.blend != batchFirst->blend || draw.scale != batchFirst->scale))) {
            // A batch ends when the texture changes, or for textured draws when the blend or scale
            // mode changes; fills (null texture) batch together.
            flushCuts(batchTexture);
            batchTexture = draw.texture;
            batchFirst = &draw;
            // Vertex colours carry tint and alpha here.
            if (batchTexture != nullptr) {
                host_.useTextureModes(batchTexture, draw.blend, draw.scale);
                SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
                SDL_SetTextureAlphaMod(batchTexture, 255);
            }
        }
        // Every draw is cut by every rectangle, so the geometry grows as draws × rectangles. Mask
        // rectangles are region-local and are shifted into root pixels here.
        for (const SDL_Rect& rect : mask.rects) {
            const SDL_FRect kept{static_cast<float>(rect.x + mask.region.x), static_cast<float>(rect.y + mask.region.y),
                                 static_cast<float>(rect.w), static_cast<float>(rect.h)};
            appendCut(draw, kept, origin);
        }
    }
    flushCuts(batchTexture);
    host_.forgetTextureState(); // the modulation of the last texture was changed
}

void StencilClipper::appendCut(const Draw& draw, const SDL_FRect& kept, SDL_Point origin) {
    // Overlap of the draw's box and the kept rectangle in root pixels; no overlap adds nothing.
    const float x0 = std::max(draw.box.x, kept.x);
    const float x1 = std::min(draw.box.x + draw.box.w, kept.x + kept.w);
    const float y0 = std::max(draw.box.y, kept.y);
    const float y1 = std::min(draw.box.y + draw.box.h, kept.y + kept.h);
    if (x1 <= x0 || y1 <= y0) return;
    // The texture coordinates of the part kept, mirrored as the draw is.
    float u0 = (x0 - draw.box.x) / draw.box.w;
    float u1 = (x1 - draw.box.x) / draw.box.w;
    float v0 = (y0 - draw.box.y) / draw.box.h;
    float v1 = (y1 - draw.box.y) / draw.box.h;
    if ((draw.flip & SDL_FLIP_HORIZONTAL) != 0) {
        u0 = 1.0f - u0;
        u1 = 1.0f - u1;
    }
    if ((draw.flip & SDL_FLIP_VERTICAL) != 0) {
        v0 = 1.0f - v0;
        v1 = 1.0f - v1;
    }
    const SDL_Color color{draw.color.r, draw.color.g, draw.color.b, draw.alpha};
    // Positions become local to the current target through its origin; texture coordinates do not
    // change.
    const float left = x0 - static_cast<float>(origin.x);
    const float right = x1 - static_cast<float>(origin.x);
    const float top = y0 - static_cast<float>(origin.y);
    const float bottom = y1 - static_cast<float>(origin.y);
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back(SDL_Vertex{{left, top}, color, {u0, v0}});
    vertices_.push_back(SDL_Vertex{{right, top}, color, {u1, v0}});
    vertices_.push_back(SDL_Vertex{{right, bottom}, color, {u1, v1}});
    vertices_.push_back(SDL_Vertex{{left, bottom}, color, {u0, v1}});
    // Two triangles per quad, (0, 1, 2) and (0, 2, 3), index into the shared vertex buffer.
    for (int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
}

void StencilClipper::flushCuts(SDL_Texture* texture) {
    if (vertices_.empty()) return;
    // One submission per flush. It counts as a texture switch when the texture differs from the
    // host's last one or is a plain fill.
    host_.countSubmissions(1, texture != host_.lastTexture() || texture == nullptr ? 1 : 0);
    // Fills rely on vertex alpha, so the draw blend mode is set to blend first.
    if (texture == nullptr) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void StencilClipper::drawLayered(const std::function<void()>& drawContent, const Mask& mask) {
    const SDL_Rect& region = mask.region;
    // Depth layers_.size() gives this clip a pool slot that no open layer uses.
    SDL_Texture* content = layerTarget(layers_.size(), region.w, region.h, SDL_TEXTUREACCESS_TARGET);
    if (content == nullptr) return;
    // The layer stays open while the content draws, and both composite paths pop it.
    pushLayer(content, region);
    drawContent();
    if (compositing_ == Compositing::GPU) {
        compositeOnGpu(content, region, mask);
    } else {
        compositeOnCpu(region, mask);
    }
}

std::shared_ptr<const StencilClipper::Mask> StencilClipper::maskFor(const SDL_Rect& region, float threshold,
                                                                    bool inverted, std::vector<Draw>&& draws) {
    // Linear search of at most MASK_CACHE_SIZE masks. A match needs the same region, threshold,
    // inversion and identical draws, so a moved or changed stencil builds a new mask.
    for (auto it = masks_.begin(); it != masks_.end(); ++it) {
        const Mask& mask = **it;
        if (SDL_RectEquals(&mask.region, &region) && mask.threshold == threshold && mask.inverted == inverted &&
            mask.draws == draws) {
            // Moving the hit to the front keeps the list in order of last use.
            std::rotate(masks_.begin(), it, it + 1);
            return masks_.front();
        }
    }
    auto mask = std::make_shared<Mask>(Mask{region, threshold, inverted, std::move(draws), false, {}, nullptr, {}});
    // A failed build is not cached, and the least recently used mask is evicted only after a build
    // succeeds.
    if (!buildMask(*mask)) return nullptr;
    if (masks_.size() >= MASK_CACHE_SIZE) masks_.pop_back();
    masks_.insert(masks_.begin(), mask);
    return mask;
}

bool StencilClipper::buildMask(Mask& mask) {
    // Below 1 the stencil's own alpha decides; from 1 on every pixel it
    // covers counts, transparent or not.
    const bool coverage = mask.threshold >= 1.0f;
    if (!renderStencil(mask, coverage)) return false;
    // Threshold 0.5 gives limit 127.5, keeping stencil alpha 128 and dropping 127. A threshold of
    // zero or below keeps any alpha above 0, and so does coverage, where the stencil was filled
    // opaque.
    const float limit = coverage ? 0.0f : std::max(mask.threshold, 0.0f) * 255.0f;
    const std::size_t count = static_cast<std::size_t>(mask.region.w) * static_cast<std::size_t>(mask.region.h);
    mask.alpha.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool above = static_cast<float>(pixels_[i * 4 + 3]) > limit;
        // XOR with inverted: an inverted mask keeps exactly the pixels a plain one drops.
        mask.alpha[i] = above != mask.inverted ? 255 : 0;
    }
    // findRects reads mask.alpha, so it runs before the GPU path frees it.
    findRects(mask);
    if (compositing_ == Compositing::CPU) return true;
    // uploadMask uses pixels_, still region-sized from renderStencil, as its staging buffer.
    const bool uploaded = uploadMask(mask);
    // The texture holds the mask now. A mask is built once per stencil, and
    // these are the size of the clipped region: the stage select's preview
    // fills the window.
    std::vector<std::uint8_t>().swap(mask.alpha);
    std::vector<std::uint8_t>().swap(pixels_);
    return uploaded;
}

bool StencilClipper::renderStencil(const Mask& mask, bool coverage) {
    const SDL_Rect& region = mask.region;
    // This is the same pool slot that drawLayered's content layer uses later. The stencil is read
    // back before that layer reuses it.
    SDL_Texture* scratch = layerTarget(layers_.size(), region.w, region.h, SDL_TEXTUREACCESS_TARGET);
    if (scratch == nullptr) return false;
    pushLayer(scratch, region);
    for (const Draw& draw : mask.draws) {
        const SDL_FRect local{draw.box.x - static_cast<float>(region.x), draw.box.y - static_cast<float>(region.y),
                              draw.box.w, draw.box.h};
        // Under coverage every draw becomes an opaque white rectangle over its box. Otherwise
        // fills keep their alpha, and textures draw with their own blend mode and alpha.
        if (coverage || draw.texture == nullptr) {
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, 255, 255, 255, coverage ? 255 : draw.alpha);
            SDL_RenderFillRectF(sdl_, &local);
        } else {
            host_.useTextureModes(draw.texture, draw.blend, draw.scale);
            SDL_SetTextureColorMod(draw.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(draw.texture, draw.alpha);
            SDL_RenderCopyExF(sdl_, draw.texture, nullptr, &local, 0.0, nullptr, draw.flip);
        }
    }
    pixels_.resize(static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h) * 4);
    const SDL_Rect readArea{0, 0, region.w, region.h};
    // Read while the scratch layer is still the target, because popLayer switches away from it.
    const bool read = SDL_RenderReadPixels(sdl_, &readArea, SDL_PIXELFORMAT_RGBA32, pixels_.data(), region.w * 4) == 0;
    popLayer();
    if (!read) log("Renderer: cannot read a clipping stencil back: %s", SDL_GetError());
    return read;
}

bool StencilClipper::uploadMask(Mask& mask) {
    const SDL_Rect& region = mask.region;
    const std::size_t count = mask.alpha.size();
    for (std::size_t i = 0; i < count; ++i) {
        // White colour with the mask as alpha, so maskBlend multiplies the destination by the mask
        // alone.
        pixels_[i * 4] = pixels_[i * 4 + 1] = pixels_[i * 4 + 2] = 255;
        pixels_[i * 4 + 3] = mask.alpha[i];
    }
    mask.texture.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, region.w, region.h));
    if (mask.texture == nullptr) return false;
    SDL_SetTextureScaleMode(mask.texture.get(), SDL_ScaleModeNearest); // drawn pixel for pixel
    SDL_UpdateTexture(mask.texture.get(), nullptr, pixels_.data(), region.w * 4);
    SDL_SetTextureBlendMode(mask.texture.get(), maskBlend_);
    return true;
}

void StencilClipper::findRects(Mask& mask) {
    // Runs of kept pixels per row; a run equal to one in the row above
    // extends that rectangle downwards.
    constexpr std::size_t MAX_RECTS = 256;
    const int width = mask.region.w;
    std::vector<std::size_t> above;
    std::vector<std::size_t> current;
    mask.rects.clear();
    // Rows 0 and 1, each with one run from x 2 to 5, give one rectangle {2, 0, 4, 2}. A row-2 run
    // starting at x 3 opens a new rectangle.
    for (int y = 0; y < mask.region.h; ++y) {
        current.clear();
        const std::uint8_t* row = &mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && row[x] != 0) ++x;
            // Only rectangles that reached the row above can grow, and only through a run with the
            // same start and width.
            auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                return mask.rects[i].x == start && mask.rects[i].w == x - start;
            });
            if (same != above.end()) {
                ++mask.rects[*same].h;
                current.push_back(*same);
            } else {
                current.push_back(mask.rects.size());
                mask.rects.push_back(SDL_Rect{start, y, x - start, 1});
                // Past MAX_RECTS the rectangles are given up: byRects becomes false, and
                // drawClipped composites through a layer instead.
                if (mask.rects.size() > MAX_RECTS) {
                    mask.rects.clear();
                    mask.byRects = false;
                    return;
                }
            }
        }
        above.swap(current);
    }
    // The rectangles stay in region-local pixels; drawThroughRects shifts them.
    mask.byRects = true;
}

void StencilClipper::compositeOnGpu(SDL_Texture* content, const SDL_Rect& region, const Mask& mask) {
    const SDL_Rect area{0, 0, region.w, region.h};
    // The mask is blended over the content while it is still in its layer, multiplying it by the
    // mask alpha.
    SDL_RenderCopy(sdl_, mask.texture.get(), nullptr, &area);
    popLayer();
    const SDL_Point origin = this->origin();
    // After popLayer the origin is the parent target's, so the region is placed relative to it.
    const SDL_Rect target{region.x - origin.x, region.y - origin.y, region.w, region.h};
    // The content is premultiplied, so it goes back with premultipliedBlend_ rather than normal
    // blending.
    SDL_SetTextureBlendMode(content, premultipliedBlend_);
    SDL_RenderCopy(sdl_, content, &area, &target);
    host_.countSubmissions(2, 2);
    host_.forgetTextureState();
}

void StencilClipper::compositeOnCpu(const SDL_Rect& region, const Mask& mask) {
    const SDL_Rect area{0, 0, region.w, region.h};
    pixels_.resize(static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h) * 4);
    // Read while the content layer is still the target, before it is popped.
    const bool read = SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGBA32, pixels_.data(), region.w * 4) == 0;
    popLayer();
    // A streaming texture from the upload pool at the parent's depth holds the masked pixels.
    SDL_Texture* upload = layerTarget(layers_.size(), region.w, region.h, SDL_TEXTUREACCESS_STREAMING);
    // If the read or the texture failed, the layer has already been popped and the clip draws
    // nothing.
    if (!read || upload == nullptr) return;
    // Masks the pixels and undoes premultiplication, so the normal blending set below composites
    // them correctly.
    maskToStraightAlpha(pixels_, mask.alpha);
    SDL_UpdateTexture(upload, &area, pixels_.data(), region.w * 4);
    SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(upload, 255, 255, 255);
    SDL_SetTextureAlphaMod(upload, 255);
    const SDL_Point origin = this->origin();
    const SDL_Rect target{region.x - origin.x, region.y - origin.y, region.w, region.h};
    SDL_RenderCopy(sdl_, upload, &area, &target);
    host_.countSubmissions(1, 1);
    host_.forgetTextureState();
}

} // namespace cocos2d
