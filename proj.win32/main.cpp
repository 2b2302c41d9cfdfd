// Windows entry point. None of its arguments is read: the record is kept in
// the player's AppData folder and a running stage pauses with the focus.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/AppDelegate.h"

namespace {

// A program of the GUI subsystem gets no console of its own. A standard error
// its starter redirected to a file or pipe is inherited and used as it is;
// started from a console without redirection, the log goes to that console.
// Either way each line is written at once, as a reader following the log
// (or a crash) expects, where the C runtime would otherwise hold a file's
// output back in a buffer, and ends in a bare line feed as on every other
// platform, so a log reads the same wherever the game ran.
void reachStandardError() {
    const HANDLE inherited = GetStdHandle(STD_ERROR_HANDLE);
    if ((inherited == nullptr || inherited == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* console = nullptr;
        if (freopen_s(&console, "CONOUT$", "w", stderr) != 0) return;
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    _setmode(_fileno(stderr), _O_BINARY);
}

// The engine's paths are UTF-8; the message box takes UTF-16, so a folder
// named in any script shows as it is.
std::wstring utf16(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// Every asset is loaded by relative path from the resource folder; without it
// the game could show nothing, so it says where it looked instead of opening
// an empty window.
bool resourceFolderFound() {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->getResourceRoot().empty()) return true;
    std::string message = "No resources folder found; looked in:";
    for (const std::string& candidate : files->candidateRoots()) message += "\n" + candidate;
    MessageBoxW(nullptr, utf16(message).c_str(), L"Puddlestep", MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previousInstance*/, LPWSTR /*commandLine*/,
                    int /*showCommand*/) {
    reachStandardError();
    if (!resourceFolderFound()) return 1;
    AppDelegate::Options options;
    options.dataDir = cocos2d::FileUtils::getInstance()->getWritablePath();
    AppDelegate app(options); // lives until the loop returns
    return cocos2d::Application::getInstance()->run();
}
