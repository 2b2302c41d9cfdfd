#pragma once
#include <string>
#include <vector>

#include "base/Common.h"

// A small line saying which key or button goes on, for a player who used
// keys or a game controller last: Xbox-style button names for a pad. After a
// touch or a click, or before any input, it is hidden, and the screen looks
// as designed. It follows the last input (the event dispatcher's) every
// frame, while its screen allows going on.
class KeyPrompt : public cocos2d::Node {
public:
    // What a prompt says for each input, written in Japanese as every text
    // on screen is, and shown through the catalogue.
    struct Texts {
        const char* keyboard;
        const char* pad;
    };
    // The title: "Return: start" / "A: start".
    static const Texts TITLE;
    // The result's end: "Return: next" / "A: next".
    static const Texts RESULT;

    // Every prompt's text, in Japanese: what a catalogue translates.
    static std::vector<std::string> texts();

    CC_CREATABLE;
    // `position`: the line's centre, design points.
    static KeyPrompt* create(const Texts& texts, const cocos2d::Vec2& position);
    bool init(const Texts& texts, const cocos2d::Vec2& position);
    void update(float dt) override;
    // Shows the line in the language chosen since, in its font.
    void showInLanguage();

    // Whether the screen lets the player go on now; hidden while not.
    void setAllowed(bool allowed) { allowed_ = allowed; }

    cocos2d::Label* label = nullptr; // weak: child; another one after showInLanguage

    ~KeyPrompt() override = default;

protected:
    KeyPrompt() = default;

private:
    Texts texts_{};
    std::string keyboardText_; // texts_, in the language shown
    std::string padText_;
    cocos2d::Vec2 position_;
    bool allowed_ = true;
};
