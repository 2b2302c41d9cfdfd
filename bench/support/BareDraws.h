#pragma once
// The bare SDL loop the in-process frame benchmarks measure the engine
// against: the same textures drawn into the same boxes with nothing but
// SDL calls, as a hand-written SDL game would.
#include <vector>

#include <SDL.h>

namespace bench {

// One draw of the frame; a null texture is a filled box in its colour.
struct BareDraw {
    SDL_Texture* texture;
    SDL_FRect box;
    SDL_RendererFlip flip;
    Uint8 r, g, b, a;
    SDL_BlendMode blend; // the texture's when drawn
    SDL_ScaleMode scale;
};

enum class BareModes {
    Kept,      // each texture blended and filtered as it stands (set before the frame)
    EachDraws, // each draw with the blending and filter it was captured with
};

// Clears to black and submits the draws, without presenting.
inline void submitBare(SDL_Renderer* sdl, const std::vector<BareDraw>& draws, BareModes modes) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const BareDraw& d : draws) {
        if (d.texture == nullptr) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, d.r, d.g, d.b, d.a);
            SDL_RenderFillRectF(sdl, &d.box);
            continue;
        }
        if (modes == BareModes::EachDraws) {
            SDL_SetTextureBlendMode(d.texture, d.blend);
            SDL_ScaleMode scale = d.scale;
            SDL_GetTextureScaleMode(d.texture, &scale);
            if (scale != d.scale) {
                SDL_RenderFlush(sdl); // the filter is read when the queue runs
                SDL_SetTextureScaleMode(d.texture, d.scale);
            }
        }
        SDL_SetTextureColorMod(d.texture, d.r, d.g, d.b);
        SDL_SetTextureAlphaMod(d.texture, d.a);
        SDL_RenderCopyExF(sdl, d.texture, nullptr, &d.box, 0.0, nullptr, d.flip);
    }
}

} // namespace bench
