#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace cocos2d {

// Finds resources by relative path ("Stage/StageData.txt") in the resource
// folder: `resources/` next to the executable (build tree) or the installed
// data folder, whatever the working directory.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The whole file as bytes; "" and one log line naming the file when it
    // cannot be read.
    std::string getStringFromFile(const std::string& filename);
    // Absolute path of a resource, or "" when it does not exist. A relative
    // name is looked for in each search path in turn.
    std::string fullPathForFilename(const std::string& filename);
    bool isFileExist(const std::string& filename);

    // The resource folder in use ("" when none was found).
    const std::string& getResourceRoot();
    // Tests and tools point the lookup at another folder.
    void setResourceRoot(const std::string& folder);
    // Where the lookup searched, for the message when nothing was found.
    std::vector<std::string> candidateRoots() const;

    // Folders inside the resource folder searched in this order for a
    // relative name, "" being the resource folder itself: {"en", ""} finds
    // "en/tapS.png" before "tapS.png", so a language's variant of a picture
    // keeps the common picture's name. {""} until set; an empty list is {""}.
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // --- the player's own files (absolute paths, UTF-8) ---

    // The per-user folder the game may write, ending in a separator: the XDG
    // data folder on Linux (~/.local/share/puddlestep/), AppData on Windows,
    // /libsdl/puddlestep/ in a browser (which the page keeps in the site's
    // storage). Made on first asking; "" when the platform has none.
    std::string getWritablePath();
    // Another folder for the player's files (a command-line choice, tests);
    // "" goes back to the platform's.
    void setWritablePath(const std::string& folder);
    // Replaces `fullPath` with `data` so that a crash or a power cut at any
    // moment leaves either the old file or the new one, whole: the bytes go
    // to a temporary file in the same folder, reach the disk, and the file
    // is renamed over the old one, the folder's entry reaching the disk too.
    // False on any failure, the old file untouched and the temporary one
    // gone; `error`, when given, then names what failed. Logs nothing. In a
    // browser the page's storage then takes the change in the background
    // (as after renameFile).
    bool writeStringToFile(const std::string& data, const std::string& fullPath, std::string* error = nullptr);
    // What reading one of the player's files found.
    enum class ReadStatus {
        READ,       // the whole file is in `bytes`
        MISSING,    // nothing by that name, nor the folder it would be in
        NOT_A_FILE, // a folder, or another entry that is no regular file
        TOO_LARGE,  // more bytes than were asked for at most
        DENIED,     // there, but this user may not read it
        IO_ERROR,   // there, but the disk or the device failed to give its bytes
        FAILED,     // there, but the system could not read it otherwise (a loop of links, ...)
    };
    struct FileRead {
        ReadStatus status = ReadStatus::MISSING;
        std::string bytes; // only when READ
        std::string error; // the system's words when DENIED, IO_ERROR or FAILED
    };
    // Reads the whole regular file `fullPath`, of at most `maxBytes`, telling
    // a file that is not there from one that is there and cannot be read. A
    // read that fails part way gives no bytes, never the part before the
    // fault. Logs nothing.
    FileRead readPlayerFile(const std::string& fullPath, std::size_t maxBytes);
    // Bytes of a regular file; -1 when there is none.
    long long getFileSize(const std::string& fullPath);
    // The name of the user who owns `fullPath` (its number when that user has
    // no name), for a message saying whose the file is; "" when it cannot be
    // told, and always on Windows and in a browser.
    std::string getFileOwner(const std::string& fullPath);
    // The user running the game, named as getFileOwner names owners.
    std::string getUserName();
    // Renames a file, replacing nothing; false when it could not.
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);

private:
    std::string root_;
    std::vector<std::string> searchPaths_{""};
    bool resolved_ = false;
    std::string writable_;
};

} // namespace cocos2d
