// Desktop entry point.
//   puddlestep          plays; every log line goes to standard error
//   puddlestep --lang=en  plays in English (or ja: Japanese) whatever the
//                       desktop's language
//   puddlestep --quiet  plays without the diagnostic lines that the play and
//                       select screens write many times a frame; reports of
//                       problems (a missing file, no window, no sound) still
//                       go to standard error. The menu entry starts the game
//                       this way, so a desktop session's journal gets only
//                       the problems.
//   puddlestep --data-dir DIR  keeps the player's record in DIR
//   puddlestep --no-save       keeps nothing (a shared or kiosk machine)
//   puddlestep --no-autopause  a running stage plays on behind other windows
//   puddlestep --help   prints the usage and the controls
//   puddlestep --version  prints the version
// Any other argument prints the usage to standard error and exits with 2
// before a window opens: the menu entry passes no file or address, so an
// unknown argument is a typing error, better seen than ignored.
// Without a desktop to show the window on (no X11 or Wayland display, and
// no SDL_VIDEODRIVER asking for another) it says so in one line and exits
// with 1, instead of playing on where nobody can see it. A start that fails
// for a reason the player can act on also shows a message box when standard
// error is no terminal (the menu entry's start; see Launcher).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "app/Launcher.h"
#include "base/Common.h"
#include "base/Language.h"

namespace {

constexpr const char* USAGE = "Usage: puddlestep [--quiet]\n"
                              "Walk a rainy shopping street to a shop's door and stay as dry as you can.\n"
                              "\n"
                              "  --quiet    leave out the diagnostic lines; problems are still reported\n"
                              "  --lang=ja|en  show the texts in Japanese or English (by default the\n"
                              "             desktop's language: Japanese, or English for any other)\n"
                              "  --data-dir DIR  keep scores and settings in DIR instead of\n"
                              "             ~/.local/share/puddlestep\n"
                              "  --no-save  keep no scores or settings\n"
                              "  --no-autopause  play on when the window loses the focus\n"
                              "  --help     show this help\n"
                              "  --version  show the version\n"
                              "\n"
                              "Play with the mouse, a touch screen, the keyboard or a gamepad:\n"
                              "  mouse, touch       tap to go on; drag the stage boards; hold the right or\n"
                              "                     left half of the screen to walk\n"
                              "  keyboard           Return or Space: go on, play; Left/Right or A/D: turn\n"
                              "                     the boards, walk; Escape or P: pause; Escape: back,\n"
                              "                     quit on the title; L: Japanese/English on the title;\n"
                              "                     M: sound off/on;\n"
                              "                     F11 or Alt+Return: fullscreen\n"
                              "  gamepad            A: go on, play; Start: start, pause, go on; d-pad or\n"
                              "                     left stick: turn the boards, walk; B: back\n";

enum class Start { Play, PlayQuietly, Help, Version, Refused };

// What the record options chose, read with the others.
Launcher::Keeping keeping;
bool autopause = true;

Start readArguments(int argc, char** argv) {
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quiet") {
            quiet = true;
        } else if (argument == "--data-dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
            keeping.dataDir = argv[++i];
        } else if (argument == "--no-save") {
            keeping.save = false;
        } else if (argument == "--no-autopause") {
            autopause = false;
        } else if (argument == "--help" || argument == "-h") {
            return Start::Help;
        } else if (argument == "--version") {
            return Start::Version;
        } else if (argument.rfind("--lang=", 0) == 0) {
            const std::optional<Language::Code> language = Language::fromName(argument.substr(7));
            if (!language) {
                std::fprintf(stderr, "puddlestep: unknown language \"%s\" (ja or en)\n%s", argument.substr(7).c_str(),
                             USAGE);
                return Start::Refused;
            }
            Language::request(*language);
        } else {
            std::fprintf(stderr, "puddlestep: unknown argument \"%s\"\n%s", argument.c_str(), USAGE);
            return Start::Refused;
        }
    }
    return quiet ? Start::PlayQuietly : Start::Play;
}

// The line with every run of digits, signs and points read as one "#":
// "-960,2880" and "12,3" both become "#,#".
std::string shapeOf(const std::string& line) {
    std::string shape;
    for (const char c : line) {
        const bool numeric = std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
        if (!numeric) {
            shape += c;
        } else if (shape.empty() || shape.back() != '#') {
            shape += '#';
        }
    }
    return shape;
}

// The game's fixed diagnostic lines ("migi", "%d hit!", "[%f],[%f]", the goal
// banner, "%d,%d", "%f", ...) by shape. Everything else is a problem report.
bool isDiagnostic(const std::string& line) {
    static const char* const SHAPES[] = {
        "migi", "hidari", "# hit!", "[#],[#]", "G#O#A#L", "fjilidhshifh#", "#,#", "#", "getStageItem",
    };
    const std::string shape = shapeOf(line);
    return std::any_of(std::begin(SHAPES), std::end(SHAPES), [&](const char* known) { return shape == known; });
}

void leaveOutDiagnostics() {
    cocos2d::setLogSink([](const std::string& line) {
        if (!isDiagnostic(line)) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

} // namespace

int main(int argc, char** argv) {
    switch (readArguments(argc, argv)) {
    case Start::Help:
        std::fputs(USAGE, stdout);
        return 0;
    case Start::Version:
        std::printf("puddlestep %s\n", PUDDLESTEP_VERSION);
        return 0;
    case Start::Refused:
        return 2;
    case Start::PlayQuietly:
        leaveOutDiagnostics();
        break;
    case Start::Play:
        break;
    }
    return Launcher::run(isatty(STDERR_FILENO) != 0 ? Launcher::Reader::TERMINAL : Launcher::Reader::DESKTOP, keeping,
                         autopause);
}
