// The bare-SDL baseline for the game's CPU use: draws the captured frames of
// the game (present_shim's PUDDLESTEP_FRAME_CAPTURE, frame-0.txt,
// frame-1.txt ...) one after the other in a loop, 60 a second, in a window of
// the captured size, with the renderer set up as the game sets up its own
// (same hints, context bits and flags). Nothing else runs: no scene graph,
// no game logic, no audio.
//
//   frame_replay <capture folder> [seconds, default 12] [variant, default naive] [first]
//
// draws frame-<first>.txt (default 0) and the frames after it up to the
// first one missing.
//
// The variant says how images are blended and sampled:
//   naive              every image blended and filtered linearly, whatever
//                      the capture set (how the game drew every image before
//                      its renderer learnt to do less): the baseline;
//   captured           as the capture set them, call for call;
// and, on top of naive, what such a change in the renderer would save on
// this machine (the picture changes by at most a half-pixel shift of
// unscaled images):
//   opaque-unblended   images without a transparent pixel, drawn at full
//                      opacity, go without blending;
//   unscaled-nearest   images drawn at their own size go to whole pixels and
//                      are sampled nearest instead of linearly;
//   both               the two together.
//
// Load present_shim into it too (PUDDLESTEP_PRESENT_LOG) to time its frames
// the same way as the game's.

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Nanoseconds per frame at 60 a second, truncated by integer division to 16666666, so 60 frames
// come to about 40 ns short of a second.
constexpr long FRAME_NS = 1000000000L / 60;

// Lets unique_ptr destroy textures through SDL, so every texture a Replayer made is freed when its
// maps go.
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One render call of the frame, its arguments read from the trace.
struct Call {
    // The trace keyword of the call ("texstate", "copyf", "geometry" ...); run() dispatches on it,
    // and drawCount() counts draws by it.
    std::string op;
    // Capture-wide texture id the call works on; stays -1 for calls that name none.
    int texture = -1;
    // The has* flags record whether the trace gave a rectangle or a pivot or wrote "-", which
    // run() turns into a null pointer for SDL.
    bool hasSrc = false;
    bool hasDst = false;
    bool hasCenter = false;
    SDL_Rect src{};
    SDL_Rect dst{};
    SDL_FRect dstF{};
    SDL_FPoint center{};
    double angle = 0.0;
    int flip = 0;
    // Meaning depends on op: blend, r, g, b, alpha for texstate; r, g, b, a for color; a target id
    // or a blend mode for target and blend; format and pitch for read and update.
    int values[5] = {0, 0, 0, 0, 0};
    // Only geometry calls fill vertices and indices; an empty index list is passed to SDL as null.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// Every captured frame; texture ids are shared between them.
struct Capture {
    // Set from the "renderer" line; it is printed beside the replay's own renderer, and width and
    // height size the window.
    std::string rendererName;
    int width = 0;
    int height = 0;
    // Texture id to image file name, relative to the capture folder; load() reads each with
    // SDL_image.
    std::map<int, std::string> images;
    std::map<int, std::vector<int>> empties; // format, access, width, height
    // One call list per frame file, in the order the files were read starting at the first frame
    // asked for.
    std::vector<std::vector<Call>> frames;
};

// "x y w h" or "-" (no rectangle).
template <typename R>
bool readRect(std::istringstream& in, R& rect) {
    // The first token is either "-" or the x value; R may be SDL_Rect or SDL_FRect, so >> reads
    // ints or floats to match.
    std::string first;
    in >> first;
    if (first == "-") return false;
    std::istringstream number(first);
    number >> rect.x;
    in >> rect.y >> rect.w >> rect.h;
    return true;
}

// Consumes the "|" separator between argument groups; its text is not checked.
void expectBar(std::istringstream& in) {
    std::string bar;
    in >> bar;
}

// Adds the frame in `path` to `capture`; false if it cannot be read.
bool readFrame(const std::string& path, Capture& capture) {
    std::ifstream file(path);
    if (!file) return false;
    // The frame is appended before parsing, so calls go into it line by line; renderer and texture
    // lines change the shared capture instead of adding calls.
    capture.frames.emplace_back();
    std::vector<Call>& calls = capture.frames.back();
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        Call call;
        in >> call.op;
        if (call.op == "renderer") {
            in >> capture.rendererName >> capture.width >> capture.height;
        } else if (call.op == "texture") {
            int id = 0;
            std::string kind;
            in >> id >> kind;
            if (kind == "image") {
                in >> capture.images[id];
            } else {
                // Four slots: format, access, width, height, in the order load() hands them to
                // SDL_CreateTexture.
                std::vector<int>& v = capture.empties[id];
                v.resize(4);
                // The pixel format is read as unsigned, stored cast to int, and load() casts it
                // back to Uint32.
                unsigned format = 0;
                in >> format >> v[1] >> v[2] >> v[3];
                v[0] = static_cast<int>(format);
            }
        } else if (call.op == "texstate") {
            in >> call.texture;
            for (int& v : call.values) in >> v; // blend, r, g, b, alpha
            calls.push_back(call);
        } else if (call.op == "texscale") {
            in >> call.texture >> call.values[0];
            calls.push_back(call);
        } else if (call.op == "target" || call.op == "blend") {
            in >> call.values[0];
            calls.push_back(call);
        } else if (call.op == "clip") {
            call.hasDst = readRect(in, call.dst);
            calls.push_back(call);
        } else if (call.op == "color" || call.op == "texcolor" || call.op == "texalpha" || call.op == "texblend") {
            // texcolor, texalpha and texblend name a texture before their values; color sets the
            // renderer's draw colour and names none.
            if (call.op != "color") in >> call.texture;
            for (int& v : call.values) in >> v;
            calls.push_back(call);
        } else if (call.op == "clear" || call.op == "flush") {
            calls.push_back(call);
        } else if (call.op == "fill") {
            call.hasDst = readRect(in, call.dst);
            calls.push_back(call);
        } else if (call.op == "fillf") {
            call.hasDst = readRect(in, call.dstF);
            calls.push_back(call);
        } else if (call.op == "copy" || call.op == "copyf" || call.op == "copyexf") {
            in >> call.texture;
            call.hasSrc = readRect(in, call.src);
            expectBar(in);
            // copy draws to an integer rectangle, while copyf and copyexf draw to a float one,
            // which prepare() may snap to whole pixels.
            call.hasDst = call.op == "copy" ? readRect(in, call.dst) : readRect(in, call.dstF);
            if (call.op == "copyexf") {
                expectBar(in);
                in >> call.angle;
                expectBar(in);
                std::string pivotX;
                in >> pivotX;
                // The pivot's x is read as text first because "-" means no pivot, and SDL then
                // rotates about the centre of the box.
                call.hasCenter = pivotX != "-";
                if (call.hasCenter) {
                    call.center.x = std::stof(pivotX);
                    in >> call.center.y;
                }
                expectBar(in);
                in >> call.flip;
            }
            calls.push_back(call);
        } else if (call.op == "geometry") {
            int vertexCount = 0;
            int indexCount = 0;
            in >> call.texture >> vertexCount >> indexCount;
            // The next vertexCount lines are vertices, each with a leading tag word; reading stops
            // early if the file ends.
            for (int i = 0; i < vertexCount && std::getline(file, line); ++i) {
                std::istringstream v(line);
                std::string tag;
                SDL_Vertex vertex{};
                unsigned r = 0, g = 0, b = 0, a = 0;
                v >> tag >> vertex.position.x >> vertex.position.y >> r >> g >> b >> a >> vertex.tex_coord.x >>
                    vertex.tex_coord.y;
                vertex.color = SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                                         static_cast<Uint8>(a)};
                call.vertices.push_back(vertex);
            }
            // One more line holds the tag and then every index; it is read only if a line is left.
            if (std::getline(file, line)) {
                std::istringstream list(line);
                std::string tag;
                list >> tag;
                int index = 0;
                while (list >> index) call.indices.push_back(index);
            }
            calls.push_back(call);
        } else if (call.op == "update" || call.op == "read") {
            // update writes into a named texture; read takes from the current render target and
            // records the pixel format instead.
            if (call.op == "update") in >> call.texture;
            call.hasDst = readRect(in, call.dst);
            expectBar(in);
            if (call.op == "read") {
                unsigned format = 0;
                in >> format;
                call.values[0] = static_cast<int>(format);
            }
            in >> call.values[1]; // pitch
            calls.push_back(call);
        } else if (!call.op.empty()) {
            std::fprintf(stderr, "frame_replay: unknown call '%s' in %s\n", call.op.c_str(), path.c_str());
            return false;
        }
    }
    return true;
}

struct Variant {
    bool asCaptured = false; // else naive, plus what follows
    bool opaqueUnblended = false;
    bool unscaledNearest = false;
};

// Converting to RGBA32 puts alpha in byte 3 of every pixel whatever the source format. Rows are
// stepped by pitch, and the scan stops at the first pixel below 255. If conversion fails the image
// counts as not opaque and stays blended.
bool isOpaque(SDL_Surface* image) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return false;
    bool opaque = true;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h && opaque; ++y) {
        for (int x = 0; x < rgba->w && opaque; ++x) opaque = pixels[y * rgba->pitch + x * 4 + 3] == 255;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

class Replayer {
public:
    // Holds a reference to the capture, which must outlive the Replayer; main keeps both in the
    // same scope.
    Replayer(SDL_Renderer* renderer, const Capture& capture, Variant variant)
        : renderer_(renderer),
          frame_(capture),
          variant_(variant) {}

    // Creates every texture the capture names, before any frame is drawn; false on the first image
    // that cannot be loaded or texture that cannot be created.
    bool load(const std::string& folder) {
        for (const auto& [id, file] : frame_.images) {
            SDL_Surface* image = IMG_Load((folder + "/" + file).c_str());
            if (image == nullptr) {
                std::fprintf(stderr, "frame_replay: cannot load %s: %s\n", file.c_str(), IMG_GetError());
                return false;
            }
            // A failed creation stores null here; the check below catches it for images and
            // empties alike.
            textures_[id].reset(SDL_CreateTextureFromSurface(renderer_, image));
            if (variant_.opaqueUnblended && isOpaque(image)) opaque_.insert(id);
            if (variant_.unscaledNearest) {
                // A second texture: switching one texture's filter would also
                // change the draws SDL has batched before.
                nearest_[id].reset(SDL_CreateTextureFromSurface(renderer_, image));
                // A nearest copy that failed to be created is left null, and nearestTexture() then
                // falls back to the linear texture.
                if (nearest_[id] != nullptr) SDL_SetTextureScaleMode(nearest_[id].get(), SDL_ScaleModeNearest);
            }
            SDL_FreeSurface(image);
        }
        for (const auto& [id, v] : frame_.empties) {
            textures_[id].reset(SDL_CreateTexture(renderer_, static_cast<Uint32>(v[0]), v[1], v[2], v[3]));
        }
        // Only textures_ is checked; a missing nearest copy just keeps the linear draw.
        for (const auto& [id, texture] : textures_) {
            if (texture == nullptr) {
                std::fprintf(stderr, "frame_replay: texture %d: %s\n", id, SDL_GetError());
                return false;
            }
        }
        return true;
    }

    // The index wraps, so main can pass a running frame count: with 3 frames, draw(7) plays frame
    // 1.
    void draw(std::size_t frame) {
        for (const Call& call : frame_.frames[frame % frame_.frames.size()]) run(call);
    }

    // Draw submissions, on average over the frames.
    double drawCount() const {
        int count = 0;
        for (const std::vector<Call>& calls : frame_.frames) {
            for (const Call& call : calls) {
                // The prefixes match copy, copyf, copyexf, fill and fillf; with geometry these are
                // the calls that put pixels on screen.
                if (call.op.rfind("copy", 0) == 0 || call.op.rfind("fill", 0) == 0 || call.op == "geometry") ++count;
            }
        }
        return static_cast<double>(count) / static_cast<double>(frame_.frames.size());
    }

private:
    // An unknown id gives null, so a "target" call with an id that is not a texture passes null
    // and SDL draws to the window again.
    SDL_Texture* texture(int id) {
        auto found = textures_.find(id);
        return found == textures_.end() ? nullptr : found->second.get();
    }

    SDL_Texture* nearestTexture(int id) {
        auto found = nearest_.find(id);
        return found == nearest_.end() ? nullptr : found->second.get();
    }

    // Texture state goes to both copies of an image. Naive: images always
    // blend.
    void setBlend(int id, int blend) {
        // Only image textures are forced to blend; empties, such as render targets, keep the
        // captured mode in every variant.
        if (!variant_.asCaptured && frame_.images.count(id) != 0) blend = SDL_BLENDMODE_BLEND;
        // Records the mode actually set, which prepare() reads to decide whether an opaque image
        // can drop blending.
        blend_[id] = blend;
        SDL_SetTextureBlendMode(texture(id), static_cast<SDL_BlendMode>(blend));
        if (SDL_Texture* other = nearestTexture(id)) SDL_SetTextureBlendMode(other, static_cast<SDL_BlendMode>(blend));
    }
    void setColor(int id, int r, int g, int b) {
        SDL_SetTextureColorMod(texture(id), static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
        if (SDL_Texture* other = nearestTexture(id)) {
            SDL_SetTextureColorMod(other, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
        }
    }
    void setAlpha(int id, int a) {
        // prepare() reads this; an id that never had an alpha set reads 0 through operator[], and
        // so stays blended.
        alpha_[id] = a;
        SDL_SetTextureAlphaMod(texture(id), static_cast<Uint8>(a));
        if (SDL_Texture* other = nearestTexture(id)) SDL_SetTextureAlphaMod(other, static_cast<Uint8>(a));
    }

    // The texture to draw `id` with into `box` under the variant, which may
    // move the box to whole pixels.
    SDL_Texture* prepare(int id, SDL_FRect* box) {
        SDL_Texture* chosen = texture(id);
        if (chosen == nullptr) return nullptr;
        // Worked out before the texture is chosen: an opaque image at alpha 255 that would blend
        // normally can be drawn with no blending at all.
        const bool unblend = opaque_.count(id) != 0 && alpha_[id] == 255 && blend_[id] == SDL_BLENDMODE_BLEND;
        if (SDL_Texture* nearest = nearestTexture(id); nearest != nullptr && box != nullptr) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(chosen, nullptr, nullptr, &w, &h);
            // Within 0.01 of the texture's own size counts as unscaled. For example, a 64x64
            // texture in a box at (100.4, 50.6) sized 64x64 draws at (100, 51) from the nearest
            // copy, while a 128x128 box keeps the linear one.
            if (std::fabs(box->w - static_cast<float>(w)) < 0.01f &&
                std::fabs(box->h - static_cast<float>(h)) < 0.01f) {
                box->x = std::round(box->x);
                box->y = std::round(box->y);
                box->w = static_cast<float>(w);
                box->h = static_cast<float>(h);
                chosen = nearest;
            }
        }
        // The mode is set on the chosen copy at every draw, because setBlend() gave both copies
        // the blended mode.
        if (!opaque_.empty() && opaque_.count(id) != 0) {
            SDL_SetTextureBlendMode(chosen, unblend ? SDL_BLENDMODE_NONE : static_cast<SDL_BlendMode>(blend_[id]));
        }
        return chosen;
    }

    void run(const Call& c) {
        const std::string& op = c.op;
        if (op == "texstate") {
            // texstate carries blend, colour and alpha in one call; they are applied in that order
            // to both copies of the texture.
            setBlend(c.texture, c.values[0]);
            setColor(c.texture, c.values[1], c.values[2], c.values[3]);
            setAlpha(c.texture, c.values[4]);
        } else if (op == "target") {
            SDL_SetRenderTarget(renderer_, texture(c.values[0]));
        } else if (op == "clip") {
            SDL_RenderSetClipRect(renderer_, c.hasDst ? &c.dst : nullptr);
        } else if (op == "color") {
            SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.values[0]), static_cast<Uint8>(c.values[1]),
                                   static_cast<Uint8>(c.values[2]), static_cast<Uint8>(c.values[3]));
        } else if (op == "blend") {
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(c.values[0]));
        } else if (op == "clear") {
            SDL_RenderClear(renderer_);
        } else if (op == "flush") {
            SDL_RenderFlush(renderer_);
        } else if (op == "fill") {
            SDL_RenderFillRect(renderer_, c.hasDst ? &c.dst : nullptr);
        } else if (op == "fillf") {
            SDL_RenderFillRectF(renderer_, c.hasDst ? &c.dstF : nullptr);
        } else if (op == "copy") {
            // copy has an integer box, so prepare() gets no box and never switches to the nearest
            // copy; it can only drop blending.
            SDL_RenderCopy(renderer_, prepare(c.texture, nullptr), c.hasSrc ? &c.src : nullptr,
                           c.hasDst ? &c.dst : nullptr);
        } else if (op == "copyf" || op == "copyexf") {
            // The box is copied because prepare() may round it, and the capture is shared by every
            // loop over the frames.
            SDL_FRect box = c.dstF;
            SDL_Texture* chosen = prepare(c.texture, c.hasDst ? &box : nullptr);
            if (op == "copyf") {
                SDL_RenderCopyF(renderer_, chosen, c.hasSrc ? &c.src : nullptr, c.hasDst ? &box : nullptr);
            } else {
                SDL_RenderCopyExF(renderer_, chosen, c.hasSrc ? &c.src : nullptr, c.hasDst ? &box : nullptr, c.angle,
                                  c.hasCenter ? &c.center : nullptr, static_cast<SDL_RendererFlip>(c.flip));
            }
        } else if (op == "texcolor") {
            setColor(c.texture, c.values[0], c.values[1], c.values[2]);
        } else if (op == "texalpha") {
            setAlpha(c.texture, c.values[0]);
        } else if (op == "texblend") {
            setBlend(c.texture, c.values[0]);
        } else if (op == "texscale") {
            // Naive: every texture keeps the linear filter it was made with.
            if (variant_.asCaptured)
                SDL_SetTextureScaleMode(texture(c.texture), static_cast<SDL_ScaleMode>(c.values[0]));
        } else if (op == "geometry") {
            SDL_RenderGeometry(renderer_, texture(c.texture), c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        } else if (op == "update") {
            // The same amount of pixels goes up; what they show does not matter here.
            const std::size_t size = static_cast<std::size_t>(c.values[1]) * static_cast<std::size_t>(c.dst.h);
            // The scratch buffer only grows and is reused, so steady replays stop allocating after
            // the largest update or read.
            if (scratch_.size() < size) scratch_.resize(size);
            SDL_UpdateTexture(texture(c.texture), c.hasDst ? &c.dst : nullptr, scratch_.data(), c.values[1]);
        } else if (op == "read") {
            const std::size_t size = static_cast<std::size_t>(c.values[1]) * static_cast<std::size_t>(c.dst.h);
            if (scratch_.size() < size) scratch_.resize(size);
            // The bytes read back are never used; the call is kept for the cost of the readback.
            SDL_RenderReadPixels(renderer_, c.hasDst ? &c.dst : nullptr, static_cast<Uint32>(c.values[0]),
                                 scratch_.data(), c.values[1]);
        }
    }

    // Not owned; main destroys it once the Replayer and its textures are gone.
    SDL_Renderer* renderer_;
    const Capture& frame_;
    Variant variant_;
    std::map<int, TexturePtr> textures_;
    // Stays empty unless the variant asks for unscaled-nearest, so nearestTexture() gives null in
    // the other variants.
    std::map<int, TexturePtr> nearest_; // unscaled-nearest: the same images, sampled nearest
    std::set<int> opaque_;              // opaque-unblended: images without a transparent pixel
    // Keyed by texture id; an id never given a blend mode reads 0 here, which is
    // SDL_BLENDMODE_NONE.
    std::map<int, int> blend_;          // as the frame set them
    std::map<int, int> alpha_;
    // Holds the pixels for update and read calls; they are sized as pitch times rectangle height.
    std::vector<unsigned char> scratch_;
};

// Carries whole seconds out of tv_nsec. For example, 990000000 plus 16666666 gives 6666666 and one
// more second.
void addNanoseconds(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_replay <capture folder> [seconds] "
                             "[naive|captured|opaque-unblended|unscaled-nearest|both] [first frame]\n");
        return 2;
    }
    const std::string folder = argv[1];
    // atof gives 0 for non-numeric text, and then no frame is drawn.
    const double seconds = argc > 2 ? std::atof(argv[2]) : 12.0;
    const std::string variantName = argc > 3 ? argv[3] : "naive";
    Variant variant;
    // "both" sets the two savings and leaves asCaptured false, so they apply on top of naive.
    variant.asCaptured = variantName == "captured";
    variant.opaqueUnblended = variantName == "opaque-unblended" || variantName == "both";
    variant.unscaledNearest = variantName == "unscaled-nearest" || variantName == "both";
    // A name that set no flag and is not "naive" is rejected, since naive is simply all flags
    // false.
    if (!variant.asCaptured && !variant.opaqueUnblended && !variant.unscaledNearest && variantName != "naive") {
        std::fprintf(stderr, "frame_replay: unknown variant '%s'\n", variantName.c_str());
        return 2;
    }
    const std::size_t first = argc > 4 ? static_cast<std::size_t>(std::atoi(argv[4])) : 0;
    Capture frame;
    // The file number is first plus the frames read so far, so frame-<first>.txt, then the next
    // one, until one is missing or unreadable.
    while (readFrame(folder + "/frame-" + std::to_string(first + frame.frames.size()) + ".txt", frame)) {}
    // The size comes from the frames' renderer line; without one the window cannot be sized, so
    // the run stops as if no frames were found.
    if (frame.frames.empty() || frame.width <= 0 || frame.height <= 0) {
        std::fprintf(stderr, "frame_replay: no frames in %s (frame-%zu.txt ...)\n", folder.c_str(), first);
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "frame_replay: %s\n", SDL_GetError());
        return 1;
    }
    // As the game's window and renderer are made.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // These hints and attributes are set before the window and renderer exist, since SDL reads
    // them when it creates these.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Puddlestep frame replay", 0, 0, frame.width, frame.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr
                                 ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                                 : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "frame_replay: %s\n", SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int outputW = 0;
    int outputH = 0;
    // With high-DPI windows the output size can differ from the window size, so both it and the
    // captured size are printed.
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    std::printf("frame_replay: %zu frames, %zu textures; renderer %s %dx%d (captured: %s %dx%d)\n", frame.frames.size(),
                frame.images.size() + frame.empties.size(), info.name, outputW, outputH, frame.rendererName.c_str(),
                frame.width, frame.height);

    int status = 0;
    {
        // In its own scope, so the Replayer's textures are destroyed before SDL_DestroyRenderer
        // below.
        Replayer replayer(renderer, frame, variant);
        if (replayer.load(folder)) {
            std::printf("frame_replay: %.1f draws a frame\n", replayer.drawCount());
            std::fflush(stdout);
            timespec next{};
            // The first deadline is one frame period after this moment.
            clock_gettime(CLOCK_MONOTONIC, &next);
            // At the default 12 seconds this is 720 frames; the capture repeats as often as needed
            // to fill them.
            const long frames = static_cast<long>(seconds * 60.0);
            bool quit = false;
            for (long i = 0; i < frames && !quit; ++i) {
                SDL_Event event;
                // Events are drained each frame so the window stays responsive; closing it ends
                // the loop early.
                while (SDL_PollEvent(&event) != 0) {
                    if (event.type == SDL_QUIT) quit = true;
                }
                replayer.draw(static_cast<std::size_t>(i));
                SDL_RenderPresent(renderer);
                addNanoseconds(next, FRAME_NS);
                // Sleeping to an absolute time that grows by FRAME_NS each frame keeps a late
                // frame from pushing back the ones after it.
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            }
        } else {
            status = 1;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
