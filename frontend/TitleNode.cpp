/*
 * Builds the title screen: a logo high in the view and a tap prompt low in it, which fades out and
 * back in without end; showPromptInLanguage reloads the prompt's picture.
 */
#include "frontend/TitleNode.h"

const char* const TitleNode::PROMPT_TEXT = "タップしてスタート";

bool TitleNode::init() {
    if (!Node::init()) return false;
    logo = cocos2d::Sprite::create("title.png");
    logo->setScale(2.0f);
    logo->setPosition(SCREEN_SIZE.width / 2, SCREEN_SIZE.height * 0.7f);
    addChild(logo);

    tapPrompt = cocos2d::Sprite::create("tapS.png");
    tapPrompt->setScale(1.5f);
    tapPrompt->setPosition(SCREEN_SIZE.width / 2, SCREEN_SIZE.height * 0.2f);
    addChild(tapPrompt);

    // Each half takes 1 s, so one blink lasts 2 s; the sprite starts opaque, so the fade out comes
    // first.
    promptFadeOut = cocos2d::FadeTo::create(1.0f, 0);
    promptFadeIn = cocos2d::FadeTo::create(1.0f, 255);
    promptBlink = cocos2d::Sequence::create(promptFadeOut, promptFadeIn, nullptr);
    promptBlinkForever = cocos2d::RepeatForever::create(promptBlink);
    tapPrompt->runAction(promptBlinkForever);
    return true;
}

void TitleNode::showPromptInLanguage() { tapPrompt->initWithFile("tapS.png"); }
