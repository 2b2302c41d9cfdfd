#pragma once
// What a picture drawn smaller than its own size should look like: each
// output pixel is the exact average of the picture over the pixel's square,
// the picture's pixels taken as little squares of constant colour, weighted
// by their alpha (premultiplied), in double precision. Anything the renderer
// draws is judged against this; it shares no code with the renderer, so a
// fault in the renderer's filter cannot hide in the reference.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cocos2d/testing/Headless.h"

namespace testsupport {

class AreaFilter {
public:
    // Output pixels, premultiplied RGBA in 0..1, rows from the top.
    struct Result {
        int width = 0;
        int height = 0;
        std::vector<double> rgba;

        double at(int x, int y, int channel) const {
            return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                            4 +
                        static_cast<std::size_t>(channel)];
        }
        // Colour channel 0..2 of pixel (x, y) laid over an opaque
        // `background` level, 0..255 (not rounded).
        double over(int x, int y, int channel, double background) const {
            return 255.0 * at(x, y, channel) + background * (1.0 - at(x, y, 3));
        }
    };

    // `picture` (straight RGBA, rows from the top) stretched over the
    // rectangle `left`, `top`, `width` × `height` (output pixels, fractions
    // allowed) of an output of `outWidth` × `outHeight` pixels; pixel (x, y)
    // covers [x, x + 1) × [y, y + 1). Outside the rectangle is transparent.
    static Result draw(const cocos2d::testing::Image& picture, double left, double top, double width, double height,
                       int outWidth, int outHeight) {
        const std::vector<Weights> columns = weights(picture.width, left, width, outWidth);
        const std::vector<Weights> rows = weights(picture.height, top, height, outHeight);
        Result out;
        out.width = outWidth;
        out.height = outHeight;
        out.rgba.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4, 0.0);
        for (int y = 0; y < outHeight; ++y) {
            for (int x = 0; x < outWidth; ++x) {
                double* pixel = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) +
                                           static_cast<std::size_t>(x)) *
                                          4];
                for (const Weight& row : rows[static_cast<std::size_t>(y)]) {
                    for (const Weight& column : columns[static_cast<std::size_t>(x)]) {
                        addPremultiplied(picture, column.index, row.index, column.share * row.share, pixel);
                    }
                }
            }
        }
        return out;
    }

private:
    struct Weight {
        int index;    // picture column (or row)
        double share; // length of its overlap with the output pixel, pixels
    };
    using Weights = std::vector<Weight>;

    // For each output pixel along one axis, the picture pixels under it and
    // how much of it each covers.
    static std::vector<Weights> weights(int pictureSize, double start, double length, int outSize) {
        std::vector<Weights> all(static_cast<std::size_t>(outSize));
        const double step = length / pictureSize;
        for (int i = 0; i < pictureSize; ++i) {
            const double from = start + step * i;
            const double to = start + step * (i + 1);
            const int first = std::max(0, static_cast<int>(std::floor(from)));
            const int last = std::min(outSize - 1, static_cast<int>(std::ceil(to)) - 1);
            for (int o = first; o <= last; ++o) {
                const double overlap = std::min(to, o + 1.0) - std::max(from, static_cast<double>(o));
                if (overlap > 0.0) all[static_cast<std::size_t>(o)].push_back(Weight{i, overlap});
            }
        }
        return all;
    }

    static void addPremultiplied(const cocos2d::testing::Image& picture, int x, int y, double share, double* to) {
        const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                               static_cast<std::size_t>(x)) *
                                              4];
        const double alpha = p[3] / 255.0;
        for (int c = 0; c < 3; ++c) to[c] += share * alpha * (p[c] / 255.0);
        to[3] += share * alpha;
    }
};

} // namespace testsupport
