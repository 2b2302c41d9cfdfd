#include "frontend/TitleLayer.h"

#include "base/Language.h"
#include "base/RecordFile.h"
#include "base/SceneFlow.h"
#include "base/TouchListener.h"
#include "characters/WalkAnimation.h"

namespace {

const char* const TITLE_MUSIC = "Music/title.mp3";
const char* const BUTTON_SOUND = "Music/button.mp3";
constexpr float WALK_STEP = 10.0f; // design points per frame
// Under "tap to start" (y 216), on the street.
const cocos2d::Vec2 KEY_PROMPT_POINT(SCREEN_SIZE.width / 2, 110.0f); // design points

} // namespace

bool TitleLayer::init() {
    if (!Layer::init()) return false;
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->preloadBackgroundMusic(TITLE_MUSIC);
    audio->preloadEffect(BUTTON_SOUND);
    canTap = true;
    isLeaving = false;

    TouchListener::attachTo(this);
    KeyListener::attachTo(this, [this](KeyListener::Key key) { onKeyPressed(key); });

    addScenery();
    rainBehind->setCenterX(SCREEN_SIZE.width / 2);
    rainFront->setCenterX(SCREEN_SIZE.width / 2);
    audio->playBackgroundMusic(TITLE_MUSIC, true);
    scheduleUpdate();
    return true;
}

void TitleLayer::addScenery() {
    rainBehind = RainManager::create(RainManager::BEHIND_DROPS);
    addChild(rainBehind);
    titleMap = MapCreator::create(1); // unscrolled: the start of stage 1
    addChild(titleMap);
    walker = cocos2d::Sprite::create(WalkAnimation::standingImage(Direction::RIGHT));
    walker->setScale(WalkAnimation::FIGURE_SCALE);
    WalkAnimation::prefetch(*walker, Direction::RIGHT); // it walks off when tapped
    walker->setPosition(SCREEN_SIZE.width * 0.3f, SCREEN_SIZE.height * 0.3f);
    addChild(walker);
    rainFront = RainManager::create(RainManager::FRONT_DROPS);
    addChild(rainFront);
    titleNode = TitleNode::create();
    addChild(titleNode);
    keyPrompt = KeyPrompt::create(KeyPrompt::TITLE, KEY_PROMPT_POINT);
    addChild(keyPrompt);
}

void TitleLayer::update(float /*dt*/) {
    if (isLeaving) walker->setPositionX(walker->getPositionX() + WALK_STEP);
}

bool TitleLayer::onTouchBegan(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {
    tap();
    return true;
}

void TitleLayer::onKeyPressed(KeyListener::Key key) {
    switch (key) {
    case KeyListener::Key::ENTER:
    case KeyListener::Key::SPACE:
    case KeyListener::Key::PAD_A:
    case KeyListener::Key::PAD_START:
        tap();
        break;
    case KeyListener::Key::L:
        // Every screen built from now on speaks the other language, and so
        // does the next start; of this screen only the prompts have words.
        if (!canTap) break;
        Language::toggle();
        RecordFile::current().setSetting(PlayerRecord::LANGUAGE, Language::nameOf(Language::current()));
        titleNode->showPromptInLanguage();
        keyPrompt->showInLanguage();
        break;
    case KeyListener::Key::ESCAPE:
        // The application loop ends after this frame; the program exits with
        // 0. In a browser the game runs on: a page cannot close its tab.
        cocos2d::Director::getInstance()->end();
        break;
    default:
        break;
    }
}

void TitleLayer::tap() {
    if (!canTap) return;
    CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(BUTTON_SOUND, false, 1.0f, 0.0f, 1.0f);
    // This scene keeps running under the fade, so the figure is seen walking away.
    SceneFlow::titleToStageSelect();
    startLeaving();
    isLeaving = true;
    canTap = false;
    keyPrompt->setAllowed(false);
}

void TitleLayer::startLeaving() {
    const WalkAnimation walk = WalkAnimation::build(Direction::RIGHT, WalkAnimation::FRAME_TIME);
    leaveAnimation = walk.animation;
    leaveAnimate = walk.animate;
    leaveAction = walk.action;
    walker->runAction(leaveAction);
}

void TitleLayer::onTouchMoved(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {}

void TitleLayer::onTouchEnded(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {}
