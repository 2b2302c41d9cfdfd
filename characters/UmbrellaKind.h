#pragma once
#include <random>

// The two kinds of umbrella person: the look each shows and the patience it
// draws. A person's kind is its Umbrella::kind.
class UmbrellaKind {
public:
    static constexpr int MOB = 0; // "GameScene/umbrellaMob.png", patience 180..360
    static constexpr int MAN = 1; // "GameScene/umbrellaman_0.png", patience 240..420

    // One draw from `generator`: MOB or MAN, evenly.
    static int draw(std::mt19937& generator);
    // The image of `kind`; null for a value that is neither kind.
    static const char* image(int kind);
    // One draw from `generator`: the patience of `kind` (MOB, else MAN's) in
    // play-layer frames, both ends included.
    static int drawPatience(int kind, std::mt19937& generator);
};
