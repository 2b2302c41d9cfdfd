#pragma once
#include "base/Common.h"

// The title logo and the tap prompt, which fades out and back in every
// 2 seconds, starting fully opaque. The prompt's lettering is a picture,
// "tapS.png", found in the language's own resource folder first.
class TitleNode : public cocos2d::Node {
public:
    CREATE_FUNC(TitleNode)
    bool init() override;
    // The words lettered in the prompt's picture; a language's twin of the
    // picture is lettered from this text's translation.
    static const char* const PROMPT_TEXT;
    // Draws the prompt from the current language's picture, keeping its blink.
    void showPromptInLanguage();

    cocos2d::Sprite* logo = nullptr;      // weak: child
    cocos2d::Sprite* tapPrompt = nullptr; // weak: child, drawn over the logo
    // Weak: the running blink is held by the engine.
    cocos2d::FadeTo* promptFadeOut = nullptr;
    cocos2d::FadeTo* promptFadeIn = nullptr;
    cocos2d::Sequence* promptBlink = nullptr;
    cocos2d::RepeatForever* promptBlinkForever = nullptr;

    ~TitleNode() override = default;

protected:
    TitleNode() = default;
};
