#include "frontend/StageLayer.h"

#include <algorithm>
#include <cmath>

#include "base/GameFacts.h"
#include "base/Language.h"
#include "base/RecordFile.h"
#include "base/SceneFlow.h"
#include "base/TouchListener.h"

namespace {

const char* const STAGE_MUSIC = "Music/sentaku.mp3";
const char* const BUTTON_SOUND = "Music/button.mp3";

// The wheel's centre lies far above the screen; only the lowest stretch of
// its rim crosses the picture.
const cocos2d::Vec2 WHEEL_CENTER(SCREEN_SIZE.width * 0.7f, SCREEN_SIZE.height * 2.5f);
// Where the marker stands and board 0 starts.
const cocos2d::Vec2 MARKER_POINT(SCREEN_SIZE.width * 0.7f, SCREEN_SIZE.height * 0.2f);
// Boards on each side of the marker whose grown pixels are kept ready.
constexpr int NEXT_BOARDS = 2;
constexpr float SPIN_FRICTION = 0.001f;  // design points per frame
constexpr float SPIN_DEAD_ZONE = 0.005f; // design points
constexpr float SPIN_DIVISOR = 1500.0f;  // design points of drag per radian
constexpr float TAP_TIME = 0.3f;         // seconds
// Turning by key: one board step (0.2 rad) in 15 frames, four boards a
// second while held; a board within ARRIVED of the marker sits on it.
constexpr float KEY_TURN_STEP = 0.2f / 15.0f; // radians per frame
constexpr float ARRIVED = 1e-4f;              // radians

// Z-orders of the layer's children.
constexpr int MARKER_Z = 1;
constexpr int BOARD_Z = 2;
constexpr int COMMENT_BOARD_Z = 3;
constexpr int COMMENT_LABEL_Z = 5;

} // namespace

bool StageLayer::init() {
    if (!Layer::init()) return false;
    selectedIndex = 0;
    previewIndex = 0;
    spin = 0;
    holdTime = 0;

    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->preloadBackgroundMusic(STAGE_MUSIC);
    audio->preloadEffect(BUTTON_SOUND);
    audio->setBackgroundMusicVolume(0.5f);
    audio->playBackgroundMusic(STAGE_MUSIC, true);

    TouchListener::attachTo(this);
    KeyListener::attachTo(
        this, [this](KeyListener::Key key) { onKeyPressed(key); },
        [this](KeyListener::Key key) { onKeyReleased(key); });

    preview = MapCreator::create(0);
    stencil = cocos2d::Sprite::create("stageMask.png");
    stencil->setAnchorPoint(cocos2d::Vec2::ANCHOR_BOTTOM_LEFT);
    stencil->setPosition(0, 0);
    // The preview shows only where the mask image is not fully transparent.
    clipper = cocos2d::ClippingNode::create();
    clipper->setStencil(stencil);
    clipper->setInverted(false);
    clipper->setAlphaThreshold(0.0f);
    clipper->addChild(preview);
    addChild(clipper);

    previewStage(0);
    createDecorations();
    createBoards();
    createCommentLabel();
    scheduleUpdate();
    return true;
}

void StageLayer::previewStage(int stage) {
    preview->clearScenery();
    preview->loadStage(stage);
    preview->showGoal();
}

void StageLayer::createDecorations() {
    cocos2d::Sprite* commentBoard = cocos2d::Sprite::create("StageBoard_comment.png");
    commentBoard->setPosition(SCREEN_SIZE.width * 0.2f, SCREEN_SIZE.height * 0.6f);
    addChild(commentBoard, COMMENT_BOARD_Z);

    marker = cocos2d::Sprite::create("umbrella_0.png");
    marker->setPosition(MARKER_POINT);
    addChild(marker, MARKER_Z);
}

void StageLayer::createBoards() {
    for (int i = 0; i < STAGE_COUNT; ++i) {
        StageItem* board = StageItem::create(i);
        // MARKER_POINT turned counter-clockwise about the centre.
        const float theta = static_cast<float>(i) / static_cast<float>(STAGE_COUNT - 1) * BOARD_ANGLE_SPAN;
        board->setPosition(WHEEL_CENTER.x + WHEEL_RADIUS * std::sin(theta),
                           WHEEL_CENTER.y - WHEEL_RADIUS * std::cos(theta));
        board->setScale(BOARD_SCALE);
        board->showRecord(RecordFile::current().stage(i));
        addChild(board, BOARD_Z);
        boards.pushBack(board);
    }
}

void StageLayer::createCommentLabel() {
    commentLabel = cocos2d::Label::create("non letter", Language::font(), 40, cocos2d::Size::ZERO,
                                          cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    // The comment rows run downwards from this corner.
    commentLabel->setAnchorPoint(cocos2d::Vec2::ANCHOR_TOP_LEFT);
    commentLabel->setPosition(SCREEN_SIZE.width * 0.1f, SCREEN_SIZE.height * 0.85f);
    addChild(commentLabel, COMMENT_LABEL_Z);
}

void StageLayer::update(float dt) {
    if (touchSeen_) holdTime += dt;
    // A held key drags the wheel as a finger would, one move per frame.
    spin = keyDrag();
    applyFriction();
    // A drag of d turns the wheel by about d / 1500 radians on the next
    // frame; storing the quotient lets the rest die out within two frames,
    // so the wheel stops when the finger stops.
    spin = spin / SPIN_DIVISOR;

    int overlapping = -1;
    for (int i = 0; i < static_cast<int>(boards.size()); ++i) {
        StageItem* board = boards.at(static_cast<std::size_t>(i));
        if (turnBoard(board)) {
            board->setScale(SELECTED_SCALE);
            commentLabel->setString(Language::translate(board->comment));
            selectedIndex = i;
            overlapping = i;
        } else {
            board->setScale(BOARD_SCALE);
        }
    }
    // Of two boards under the marker the higher index wins; the preview is
    // rebuilt once for it, not once per overlapping board and frame.
    if (overlapping >= 0) select(overlapping);
    prefetchNextBoards();
}

void StageLayer::prefetchNextBoards() {
    // The boards beside the marker are the next to grow: their larger
    // pixels are decoded before they get there.
    for (int step = -NEXT_BOARDS; step <= NEXT_BOARDS; ++step) {
        const int index = selectedIndex + step;
        if (step == 0 || index < 0 || index >= static_cast<int>(boards.size())) continue;
        boards.at(static_cast<std::size_t>(index))->prefetchScale(SELECTED_SCALE);
    }
}

void StageLayer::applyFriction() {
    if (spin > 0) {
        spin -= SPIN_FRICTION;
        if (spin <= SPIN_DEAD_ZONE) spin = 0;
    } else if (spin < 0) {
        spin += SPIN_FRICTION;
        if (spin >= -SPIN_DEAD_ZONE) spin = 0;
    }
}

bool StageLayer::turnBoard(StageItem* board) {
    const cocos2d::Vec2 d = board->getPosition() - WHEEL_CENTER;
    const float c = std::cos(spin);
    const float s = std::sin(spin);
    board->setPosition(WHEEL_CENTER + cocos2d::Vec2(d.x * c - d.y * s, d.x * s + d.y * c));
    // The box at last frame's scale decides.
    return board->getBoundingBox().intersectsRect(marker->getBoundingBox());
}

void StageLayer::select(int index) {
    if (index == previewIndex) return;
    previewStage(index);
    previewIndex = index;
}

bool StageLayer::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* /*event*/) {
    touchSeen_ = true;
    holdTime = 0;
    spin = 0; // a new touch stops the wheel
    CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(BUTTON_SOUND, false, 1.0f, 0.0f, 1.0f);
    // Shown until the next frame with a board under the marker.
    for (StageItem* board : boards) {
        if (board->getBoundingBox().containsPoint(touch->getLocation())) {
            commentLabel->setString(Language::translate(board->comment));
        }
    }
    return true;
}

void StageLayer::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* /*event*/) {
    // Only the latest move of a frame counts.
    spin = touch->getDelta().x;
}

void StageLayer::onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* /*event*/) {
    if (holdTime > TAP_TIME) return;
    for (StageItem* board : boards) {
        if (!board->getBoundingBox().containsPoint(touch->getLocation())) continue;
        // Whichever board was tapped, the one under the marker is played.
        // One scene is enough when the touch lies on two boards.
        startSelectedStage();
        return;
    }
}

void StageLayer::startSelectedStage() {
    // Fingers lifted in the frame of the starting tap would each build a
    // play scene that the next one throws away.
    if (playStarted_) return;
    SceneFlow::stageSelectToPlay(selectedIndex);
    playStarted_ = true;
}

// --- keys --------------------------------------------------------------------

void StageLayer::onKeyPressed(KeyListener::Key key) {
    switch (key) {
    case KeyListener::Key::LEFT:
        ++leftHeld_;
        heldSide_ = -1;
        // A press released within the same frame still turns one board.
        if (turnTarget_ < 0) turnTarget_ = neighbourOnSide(heldSide_);
        break;
    case KeyListener::Key::RIGHT:
        ++rightHeld_;
        heldSide_ = 1;
        if (turnTarget_ < 0) turnTarget_ = neighbourOnSide(heldSide_);
        break;
    case KeyListener::Key::ENTER:
    case KeyListener::Key::SPACE:
    case KeyListener::Key::PAD_A:
        if (playStarted_) break;
        // The sound a tap's touch plays, then the tap's start.
        CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(BUTTON_SOUND, false, 1.0f, 0.0f, 1.0f);
        startSelectedStage();
        break;
    case KeyListener::Key::ESCAPE:
    case KeyListener::Key::PAD_B:
        if (playStarted_) break;
        SceneFlow::backToTitle();
        playStarted_ = true;
        break;
    default:
        break;
    }
}

void StageLayer::onKeyReleased(KeyListener::Key key) {
    if (key == KeyListener::Key::LEFT && leftHeld_ > 0) --leftHeld_;
    if (key == KeyListener::Key::RIGHT && rightHeld_ > 0) --rightHeld_;
    // The other side takes over while one of its keys is still down.
    if (heldSide_ == -1 && leftHeld_ == 0) heldSide_ = rightHeld_ > 0 ? 1 : 0;
    if (heldSide_ == 1 && rightHeld_ == 0) heldSide_ = leftHeld_ > 0 ? -1 : 0;
}

float StageLayer::keyDrag() {
    if (turnTarget_ >= 0 && std::fabs(angleFromMarker(turnTarget_)) <= ARRIVED) {
        turnTarget_ = -1;
        // Arrived: nothing of the last step is left to roll on.
        if (heldSide_ == 0) return 0.0f;
    }
    if (turnTarget_ < 0) {
        if (heldSide_ == 0) return spin;
        turnTarget_ = neighbourOnSide(heldSide_);
    }
    // Turning by -angle brings the board onto the marker; a drag of d turns
    // the wheel by (|d| - friction) / 1500 radians the same frame.
    const float turn = -std::clamp(angleFromMarker(turnTarget_), -KEY_TURN_STEP, KEY_TURN_STEP);
    const float drag = std::fabs(turn) * SPIN_DIVISOR + SPIN_FRICTION;
    return turn < 0 ? -drag : drag;
}

int StageLayer::neighbourOnSide(int side) const {
    int nearest = -1;
    float nearestAngle = 0.0f;
    for (int i = 0; i < static_cast<int>(boards.size()); ++i) {
        const float angle = angleFromMarker(i) * static_cast<float>(side);
        if (angle <= ARRIVED) continue;
        if (nearest < 0 || angle < nearestAngle) {
            nearest = i;
            nearestAngle = angle;
        }
    }
    return nearest;
}

float StageLayer::angleFromMarker(int index) const {
    const cocos2d::Vec2 toMarker = MARKER_POINT - WHEEL_CENTER;
    const cocos2d::Vec2 toBoard = boards.at(static_cast<std::size_t>(index))->getPosition() - WHEEL_CENTER;
    const float cross = toMarker.x * toBoard.y - toMarker.y * toBoard.x;
    const float dot = toMarker.x * toBoard.x + toMarker.y * toBoard.y;
    return std::atan2(cross, dot);
}
