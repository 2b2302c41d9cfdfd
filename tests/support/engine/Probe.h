#pragma once
// A node for the engine's own tests that notes everything done to it: its
// draws (each as a call named after it on a recording renderer), updates,
// timers and lifecycle calls, counted and written into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

#include "RecordingRenderer.h"

namespace testsupport {

class Probe : public cocos2d::Node {
public:
    CC_CREATABLE;
    // `journal`, when given, is not owned and must outlive the node.
    static Probe* create(const std::string& name, std::vector<std::string>* journal = nullptr) {
        return cocos2d::createWithInit<Probe>(name, journal);
    }
    bool init(const std::string& name, std::vector<std::string>* journal) {
        if (!Node::init()) return false;
        setName(name);
        journal_ = journal;
        return true;
    }

    void draw(cocos2d::Renderer& renderer, const cocos2d::Transform& transform, float opacity) override {
        // Draws its content box as a fill, named after the node.
        cocos2d::Vec2 a = transform.apply(cocos2d::Vec2(0.0f, 0.0f));
        cocos2d::Vec2 b = transform.apply(cocos2d::Vec2(getContentSize().width, getContentSize().height));
        if (auto* recorder = dynamic_cast<RecordingRenderer*>(&renderer)) {
            recorder->calls.push_back({getName(), cocos2d::Rect(a.x, a.y, b.x - a.x, b.y - a.y), opacity});
        }
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        note("update");
        if (onUpdate) onUpdate(dt);
    }
    void tick(float dt) {
        ++ticks;
        tickArguments.push_back(dt);
        note("tick");
        if (onTick) onTick(dt);
    }
    void other(float) {
        ++others;
        note("other");
    }
    void onEnter() override {
        ++enters;
        note("enter");
        Node::onEnter();
    }
    void onExit() override {
        ++exits;
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        ++cleanups;
        note("cleanup");
        Node::cleanup();
    }
    ~Probe() override {
        if (destroyed != nullptr) *destroyed = true;
        note("destroyed");
    }

    int updates = 0;
    int ticks = 0;
    int others = 0;
    int enters = 0;
    int exits = 0;
    int cleanups = 0;
    float lastDt = 0.0f;
    std::vector<float> tickArguments;
    std::function<void(float)> onUpdate;
    std::function<void(float)> onTick;
    bool* destroyed = nullptr;

protected:
    Probe() = default;

private:
    void note(const std::string& what) {
        if (journal_ != nullptr) journal_->push_back(getName() + "." + what);
    }
    std::vector<std::string>* journal_ = nullptr;
};

} // namespace testsupport
