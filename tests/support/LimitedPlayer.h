#pragma once
// A player whom file permissions bite, for the tests of files the game may
// not read. They do not bite root: when the tests run as root the player is
// `nobody`, played in a child process that gives up root's rights;
// otherwise it is the tests' own user, in this process.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct LimitedPlayer {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    bool inChild = false; // played as `nobody` in a child process

    // The player for a test working in `folder`, or nothing and `why` when
    // the tests run as root and no `nobody` can reach the folder.
    static std::optional<LimitedPlayer> find(const std::filesystem::path& folder, std::string& why) {
        LimitedPlayer player;
        player.uid = ::geteuid();
        player.gid = ::getegid();
        if (player.uid != 0) {
            const passwd* self = ::getpwuid(player.uid);
            player.name = self != nullptr ? self->pw_name : std::to_string(player.uid);
            return player;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            why = "the tests run as root, where permissions do not bite, and there is no user nobody to play";
            return std::nullopt;
        }
        for (std::filesystem::path up = folder.parent_path(); !up.empty(); up = up.parent_path()) {
            struct stat info {};
            if (::stat(up.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
                why = "nobody cannot reach " + up.string() + ", where the test's folder is";
                return std::nullopt;
            }
            if (up == up.root_path()) break;
        }
        player.uid = nobody->pw_uid;
        player.gid = nobody->pw_gid;
        player.name = nobody->pw_name;
        player.inChild = true;
        return player;
    }

    // Makes `path` the player's own (not what is in it).
    void owns(const std::string& path) const {
        if (inChild) {
            EXPECT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
        }
    }

    // Runs `body` as the player. A child's failed expectations print as
    // usual and fail the calling test.
    void play(const std::function<void()>& body) const {
        if (!inChild) {
            body();
            return;
        }
        std::fflush(stdout);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
                std::fprintf(stderr, "cannot become %s\n", name.c_str());
                ::_exit(2);
            }
            body();
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as " << name << ": see the lines above";
    }
};

} // namespace testsupport
