#pragma once
// Collects the engine's log lines while it lives, then gives the previous
// sink back. Declared in a block, it holds just the lines of that block.
#include <string>
#include <vector>

#include "cocos2d/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        previous_ = cocos2d::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { cocos2d::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t countContaining(const std::string& text) const {
        return count([&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::size_t countEqualTo(const std::string& text) const {
        return count([&text](const std::string& line) { return line == text; });
    }
    std::size_t countStartingWith(const std::string& prefix) const {
        return count([&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> lines;

private:
    template <class Match>
    std::size_t count(Match match) const {
        std::size_t found = 0;
        for (const std::string& line : lines) found += match(line) ? 1 : 0;
        return found;
    }

    cocos2d::LogSink previous_;
};

} // namespace testsupport
