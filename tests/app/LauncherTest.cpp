/*
 * Checks what the launcher does when the resource root names a folder that does not exist: it
 * returns 1 and reports one line naming the place it looked. A desktop start shows that line in
 * one titled box and also writes it to stderr. A terminal start writes it to stderr only.
 * BoxRecorder swaps in a recording box shower for its lifetime and puts the previous one back when
 * destroyed. The fixture sets the missing root before each test and clears it afterwards.
 */
#include "app/Launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cocos2d/FileUtils.h"
#include "cocos2d/MessageBox.h"

namespace {

struct Box {
    std::string title;
    std::string message;
};

// Every box the launcher would have shown, in place of the desktop's.
class BoxRecorder {
public:
    BoxRecorder() {
        // Each box is appended in order and reported as shown by returning true. The lambda
        // captures this, so copying is deleted: a copy would leave the hook writing into the
        // original's vector.
        previous_ = cocos2d::setMessageBoxForTesting([this](const std::string& title, const std::string& message) {
            shown.push_back({title, message});
            return true;
        });
    }
    // Handing back the saved shower restores whatever was installed before, so later tests do not
    // see this recorder.
    ~BoxRecorder() { cocos2d::setMessageBoxForTesting(std::move(previous_)); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> shown;

private:
    cocos2d::MessageBoxShower previous_;
};

// The resource folder named where nothing is: the start finds none.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::FileUtils::getInstance()->setResourceRoot(GONE); }
    void TearDown() override { cocos2d::FileUtils::getInstance()->setResourceRoot(""); }

    static constexpr const char* GONE = "/nonexistent/puddlestep/resources";
    // Built from GONE, so the expected text is the heading, a newline, two spaces and that one
    // path.
    const std::string message = std::string("Puddlestep: no resources folder found; looked in:\n  ") + GONE;
};

TEST_F(LauncherTest, WithoutResourcesADesktopStartShowsTheMessageInABoxAndFails) {
    BoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    const int status = Launcher::run(Launcher::Reader::DESKTOP);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Puddlestep");
    EXPECT_EQ(boxes.shown[0].message, message);
    // Stderr receives exactly the box's message plus one trailing newline.
    EXPECT_EQ(err, message + "\n") << "the journal gets the same line";
}

TEST_F(LauncherTest, WithoutResourcesATerminalStartWritesTheLineAndShowsNoBox) {
    BoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    const int status = Launcher::run(Launcher::Reader::TERMINAL);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(err, message + "\n");
}

} // namespace
