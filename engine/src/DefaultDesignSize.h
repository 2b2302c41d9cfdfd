#pragma once
#include "cocos2d/Geometry.h"

namespace cocos2d {

// Engine internal: the game's design area, design points. The director
// reports it and the renderer shows it until a view is given another; the
// headless harness always shows it.
constexpr Size DEFAULT_DESIGN_SIZE(1920.0f, 1080.0f);

} // namespace cocos2d
