#pragma once
#include "base/Common.h"
#include "frontend/ResultLayer.h"

// The end of every play: the result lines for a score (0 is a miss).
class ResultScene : public cocos2d::Scene {
public:
    CC_CREATABLE;
    // `best`: the kept record's line under the result, none by default.
    static ResultScene* create(int score, ResultBest best = ResultBest());
    bool init(int score, ResultBest best);

    ~ResultScene() override = default;

protected:
    ResultScene() = default;
};
