#pragma once
// Comparing colours read back from a drawn frame, where scaling and blending
// may leave each channel off by a little.
#include <cstdlib>
#include <ostream>

#include "cocos2d/Color3B.h"

namespace testsupport {

inline bool near(const cocos2d::Color3B& actual, const cocos2d::Color3B& expected, int tolerance = 6) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

} // namespace testsupport

// GoogleTest finds a printer beside the type it prints: failures show colours
// as numbers, not as raw bytes.
namespace cocos2d {
inline void PrintTo(const Color3B& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
} // namespace cocos2d
