#pragma once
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
    // Bytes of a regular file; -1 when there is none.
    long long getFileSize(const std::string& fullPath);
    // Renames a file, replacing nothing; false when it could not.
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);

private:
    std::string root_;
    std::vector<std::string> searchPaths_{""};
    bool resolved_ = false;
    std::string writable_;
};

} // namespace cocos2d
