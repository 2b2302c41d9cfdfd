#include "app/Launcher.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

int Launcher::run(Reader reader) { return run(reader, Keeping(), true); }

int Launcher::run(Reader reader, const Keeping& keeping, bool autopause) {
    // Held until the game has ended: the window opens on this connection.
    const std::optional<cocos2d::DisplayConnection> display = connectDisplay();
    if (!display || !resourceFolderFound(reader)) return 1;
    AppDelegate::Options options;
    options.autopause = autopause;
    if (keeping.save) {
        options.dataDir =
            keeping.dataDir.empty() ? cocos2d::FileUtils::getInstance()->getWritablePath() : keeping.dataDir;
        if (options.dataDir.empty()) cocos2d::log("Launcher: this system has no per-user data folder; nothing is kept");
    }
    // The engine names the window's problems in its log; those lines are
    // what the box tells a desktop player, every line still logged as ever.
    std::string windowProblems;
    cocos2d::LogSink previous;
    previous = cocos2d::setLogSink([&windowProblems, &previous](const std::string& line) {
        if (line.rfind("GLView: ", 0) == 0) windowProblems += (windowProblems.empty() ? "" : "\n") + line;
        if (previous) {
            previous(line);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    int status = 0;
    {
        AppDelegate app(options); // lives until the loop returns
        status = cocos2d::Application::getInstance()->run();
    }
    cocos2d::setLogSink(std::move(previous));
    if (status != 0 && reader == Reader::DESKTOP && !windowProblems.empty()) {
        cocos2d::showMessageBox(TITLE, "Puddlestep could not open its window:\n" + windowProblems);
    }
    return status;
}

// Started from a text console or over ssh without a display, SDL would
// fall back to drawing offscreen: a game running invisibly for ever. No box
// either: there is no desktop to show it on. Since the window opens on the
// connection found here, it never finds that fallback after this said yes,
// and a box never follows "no display".
std::optional<cocos2d::DisplayConnection> Launcher::connectDisplay() {
    std::optional<cocos2d::DisplayConnection> display = cocos2d::DisplayConnection::open();
    if (!display) std::fputs("Puddlestep needs a graphical desktop (X11 or Wayland): no display found\n", stderr);
    return display;
}

// Every asset is loaded by relative path from the resource folder; without it
// the game could show nothing, so it says where it looked instead of opening
// an empty window. A folder named by hand that is not there counts as none.
bool Launcher::resourceFolderFound(Reader reader) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string& root = files->getResourceRoot();
    std::error_code error;
    if (!root.empty() && std::filesystem::is_directory(root, error)) return true;
    std::string places;
    for (const std::string& candidate : files->candidateRoots()) places += "\n  " + candidate;
    if (places.empty()) places = "\n  (the program's own folder could not be found)";
    tell(reader, "Puddlestep: no resources folder found; looked in:" + places);
    return false;
}

void Launcher::tell(Reader reader, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    if (reader == Reader::DESKTOP) cocos2d::showMessageBox(TITLE, message);
}
