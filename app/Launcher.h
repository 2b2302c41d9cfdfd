#pragma once
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "cocos2d/DisplayConnection.h"

// The desktop program's start past its arguments: the display is found and
// held for the window, the resource folder checked, then the game runs. A
// problem that keeps the game from starting and that the player can act on
// (no resources folder, a window the desktop refused) is one line on
// standard error, as ever; a game started from the menu has nobody reading
// that, so the same message also shows in the desktop's message box before
// the program exits with 1.
class Launcher {
public:
    // Where the start's problems are read.
    enum class Reader {
        TERMINAL, // standard error is a terminal: the line alone
        DESKTOP,  // standard error goes to a journal or nowhere: the line and a box
    };

    // Where the record is kept, from the command line.
    struct Keeping {
        bool save = true;    // false: --no-save, nothing kept
        std::string dataDir; // --data-dir; "" the platform's per-user folder
    };

    // Runs the game with `reader` reading its problems; returns the exit code.
    static int run(Reader reader, const Keeping& keeping, bool autopause);
    // Kept in the platform's folder, autopause on.
    static int run(Reader reader);

    // The message box's title.
    static constexpr const char* TITLE = "Puddlestep";

private:
    // The desktop's display, held; nothing, said on standard error, without one.
    static std::optional<cocos2d::DisplayConnection> connectDisplay();
    static bool resourceFolderFound(Reader reader);
    // The line to standard error; for the desktop, the message in a box too.
    static void tell(Reader reader, const std::string& message);
};
