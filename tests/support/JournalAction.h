#pragma once
// An action that never ends and notes each step: its frame times, and
// "action" in a shared journal when given one.
#include <string>
#include <vector>

#include "cocos2d.h"

namespace testsupport {

class JournalAction : public cocos2d::Action {
public:
    CC_CREATABLE;
    // `journal` is not owned and must outlive the action.
    static JournalAction* create(std::vector<std::string>* journal) {
        return cocos2d::createWithInit<JournalAction>(journal);
    }
    bool init(std::vector<std::string>* journal) {
        journal_ = journal;
        return true;
    }
    void step(float dt) override {
        steps.push_back(dt);
        if (journal_ != nullptr) journal_->push_back("action");
    }
    bool isDone() const override { return false; }

    std::vector<float> steps;

protected:
    JournalAction() = default;

private:
    std::vector<std::string>* journal_ = nullptr;
};

} // namespace testsupport
