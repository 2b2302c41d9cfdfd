#pragma once
// Where tests find what they read: the committed fixtures beside the tests,
// the game's own resources, and the program the build puts beside every
// test executable.
#include <filesystem>
#include <string>

// The build names the tests' source folder, so that a test finds its
// fixtures from whatever folder it is started in.
#ifndef PUDDLESTEP_TESTS_DIR
#error "define PUDDLESTEP_TESTS_DIR as the tests' source folder"
#endif

namespace testsupport {

inline std::filesystem::path testsFolder() { return PUDDLESTEP_TESTS_DIR; }

// The committed fixtures of one test folder: fixtures("gameplay") is
// tests/gameplay/fixtures.
inline std::string fixtures(const std::string& testFolder) {
    return (testsFolder() / testFolder / "fixtures").string();
}

// The folder of the running executable, where the build also puts the game
// program and a link to its resources.
inline std::filesystem::path programFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The resource folder the game ships with, in the source tree (the build
// links it beside every executable).
inline std::filesystem::path shippedResources() { return testsFolder().parent_path() / "resources"; }

} // namespace testsupport
