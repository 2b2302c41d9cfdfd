#pragma once
#include "base/Common.h"
#include "base/KeyListener.h"
#include "frontend/StageItem.h"
#include "world/MapCreator.h"

// The wheel of 31 stage boards (board 30 is the random one) turning about a
// centre far above the screen. Horizontal drags turn it; the board under the
// umbrella marker is the selected stage, drawn larger, with its comment and a
// masked preview of its scenery. A short tap on any board plays the selected
// stage with 200 dryness. Counts in seconds of frame time.
//
// Keys: left and right turn the wheel, through the drag's own path, until
// the neighbouring board sits on the marker, and on board by board while
// held; Return, Space or the controller's A play the selected stage as a
// tap does; Escape or B go back to the title.
class StageLayer : public cocos2d::Layer {
public:
    // The wheel's radius, design points; its centre lies far above the screen.
    static constexpr float WHEEL_RADIUS = SCREEN_SIZE.height * 2.3f;
    // Boards cover 6 of the wheel's 2π radians, evenly apart (0.2 rad).
    static constexpr float BOARD_ANGLE_SPAN = 6.0f;
    static constexpr float BOARD_SCALE = 0.2f;    // of a board away from the marker
    static constexpr float SELECTED_SCALE = 0.5f; // of the board on the marker

    CREATE_FUNC(StageLayer)
    bool init() override;
    // Turns the wheel by the latest drag and re-selects.
    void update(float dt) override;
    // Every touch plays the button sound, stops the wheel and shows the
    // comment of the board under it; every touch is claimed.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // A touch of at most 0.3 s released on a board plays the selected stage.
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Rebuilds the preview scenery for `stage`, its goal door at the
    // preview's origin. Re-reads the stage data: call it only on a change.
    void previewStage(int stage);
    void createDecorations();
    void createBoards();
    void createCommentLabel();

    int selectedIndex = 0; // the board last found under the marker; the stage played
    int previewIndex = 0;  // the stage the preview shows
    // The latest horizontal drag in design points, turned by `update` into
    // this frame's rotation in radians (counter-clockwise for positive).
    float spin = 0;
    float holdTime = 0; // seconds since the latest touch began
    // Weak: owned by the node tree.
    cocos2d::Sprite* marker = nullptr;
    cocos2d::Sprite* stencil = nullptr;
    cocos2d::ClippingNode* clipper = nullptr;
    cocos2d::Label* commentLabel = nullptr;
    MapCreator* preview = nullptr;      // child of `clipper`
    cocos2d::Vector<StageItem*> boards; // index = stage number

    ~StageLayer() override = default;

protected:
    StageLayer() = default;

private:
    void applyFriction();
    // Moves a board round the wheel by this frame's spin; true when it
    // then overlaps the marker.
    bool turnBoard(StageItem* board);
    void select(int index);
    void prefetchNextBoards();
    // The stage under the marker is played; once only.
    void startSelectedStage();

    void onKeyPressed(KeyListener::Key key);
    void onKeyReleased(KeyListener::Key key);
    // The drag, in design points, that turns the wheel this frame towards
    // the board being brought to the marker; `spin` when no key turns it.
    float keyDrag();
    // The board nearest the marker on the side `side` (+1 right, -1 left).
    int neighbourOnSide(int side) const;
    // The board's angle from the marker about the wheel's centre, radians,
    // positive right of it.
    float angleFromMarker(int index) const;

    bool touchSeen_ = false;   // holdTime only runs from the first touch on
    bool playStarted_ = false; // a tap or key has left this screen: nothing leaves again
    // Left and right keys held (two keys on one side are two presses).
    int leftHeld_ = 0;
    int rightHeld_ = 0;
    int heldSide_ = 0;    // the side of the latest press still held, +1 right, -1 left, 0 none
    int turnTarget_ = -1; // the board being turned onto the marker, -1 none
};
