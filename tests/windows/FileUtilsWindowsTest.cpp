// The resource folder found from the program's own path on Windows, and the
// files inside it read, when that path holds characters outside the ANSI
// code page. The program copies itself into one folder per case, with or
// without a resources folder beside it, and runs the copy, which checks the
// engine's view from there: the lookup only ever sees the running program's
// own path.
#include <windows.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cocos2d/FileUtils.h"

namespace {

// A data file in a subfolder whose name is not ASCII either, as the engine
// is asked for it: by relative path with forward slashes.
const std::wstring DATA_FOLDER = L"Stage";
const std::wstring DATA_NAME = L"\u96e8\u306e\u65e5.txt"; // "rainy day"
const std::string DATA_RELATIVE = "Stage/\xe9\x9b\xa8\xe3\x81\xae\xe6\x97\xa5.txt";
const std::string DATA_BYTES = "0,1900\r\n\xff\x00 bytes as they are\n";

struct Case {
    const wchar_t* folder;
    bool withResources;
};

// Plain ASCII; Latin letters outside ASCII; CJK (no single-byte code page
// holds both of the last two); a character beyond the 16-bit plane, a
// surrogate pair in UTF-16; spaces in every one.
const Case CASES[] = {
    {L"plain folder", true},
    {L"Pf\u00fctzen Stra\u00dfe", true},
    {L"\u96e8\u306e\u5546\u5e97\u8857 street", true},
    {L"\U0001F302 umbrella", true},
    {L"\u96e8 no resources here", false},
};

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::wstring ownPath() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), length);
}

bool writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

int failures = 0;

void expect(bool condition, const std::string& what) {
    if (condition) return;
    std::fprintf(stderr, "  FAILED: %s\n", what.c_str());
    ++failures;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Runs in the copy: `folder` is the copy's own folder, as the parent made it.
int checkFromCopy(const std::wstring& folder, bool withResources) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string expectedRoot = utf8(folder + L"\\resources");
    const std::vector<std::string> candidates = files->candidateRoots();
    expect(!candidates.empty() && candidates.front() == expectedRoot,
           "the first candidate is the resources folder beside the program, in UTF-8: got \"" +
               (candidates.empty() ? std::string() : candidates.front()) + "\", want \"" + expectedRoot + "\"");
    if (!withResources) {
        expect(files->getResourceRoot().empty(), "no resource root without a resources folder");
        expect(!files->isFileExist(DATA_RELATIVE), "no data file without a resources folder");
        return failures == 0 ? 0 : 1;
    }
    expect(files->getResourceRoot() == expectedRoot,
           "the resource root is the folder beside the program: got \"" + files->getResourceRoot() + "\"");
    const std::string fullPath = files->fullPathForFilename(DATA_RELATIVE);
    expect(startsWith(fullPath, expectedRoot), "the data file is found under the root: got \"" + fullPath + "\"");
    expect(files->getStringFromFile(DATA_RELATIVE) == DATA_BYTES, "the data file reads back byte for byte");
    expect(files->fullPathForFilename("Stage/missing.txt").empty(), "a missing file has no path");
    expect(files->fullPathForFilename(fullPath) == fullPath, "an absolute UTF-8 path is taken as it is");
    // Pictures, fonts and sounds are opened by SDL from the same UTF-8 path.
    SDL_RWops* stream = SDL_RWFromFile(fullPath.c_str(), "rb");
    expect(stream != nullptr, std::string("SDL opens the UTF-8 path: ") + SDL_GetError());
    if (stream != nullptr) {
        std::string bytes(DATA_BYTES.size() + 1, '\0');
        bytes.resize(SDL_RWread(stream, bytes.data(), 1, bytes.size()));
        SDL_RWclose(stream);
        expect(bytes == DATA_BYTES, "SDL reads the same bytes");
    }
    return failures == 0 ? 0 : 1;
}

// Copies this program and the DLLs beside it into `folder`; the copy's path.
std::wstring copyProgramInto(const std::wstring& folder) {
    const std::wstring own = ownPath();
    const std::wstring ownFolder = own.substr(0, own.find_last_of(L'\\'));
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((ownFolder + L"\\*.dll").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CopyFileW((ownFolder + L"\\" + found.cFileName).c_str(), (folder + L"\\" + found.cFileName).c_str(), FALSE);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    const std::wstring copy = folder + L"\\check.exe";
    return CopyFileW(own.c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

// Makes `folder` with a copy of this program (and the resources, if asked)
// and runs the copy; true when the copy's checks passed.
bool runCase(const std::wstring& base, const Case& testCase) {
    const std::wstring folder = base + L"\\" + testCase.folder;
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = copyProgramInto(folder);
    if (copy.empty()) {
        std::fprintf(stderr, "  cannot copy the program into %s\n", utf8(folder).c_str());
        return false;
    }
    if (testCase.withResources) {
        const std::wstring data = folder + L"\\resources\\" + DATA_FOLDER;
        CreateDirectoryW((folder + L"\\resources").c_str(), nullptr);
        CreateDirectoryW(data.c_str(), nullptr);
        if (!writeFile(data + L"\\" + DATA_NAME, DATA_BYTES)) {
            std::fprintf(stderr, "  cannot write the data file\n");
            return false;
        }
    }
    std::wstring commandLine =
        L"\"" + copy + L"\" --from-copy " + (testCase.withResources ? L"1" : L"0") + L" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "  cannot start the copy\n");
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (status != 0) std::fprintf(stderr, "  the copy exited with %lu\n", static_cast<unsigned long>(status));
    return status == 0;
}

std::wstring freshBase() {
    std::vector<wchar_t> temp(MAX_PATH + 1);
    GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    const std::wstring base =
        std::wstring(temp.data()) + L"puddlestep-file-utils-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(base.c_str(), nullptr);
    return base;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"--from-copy")
        return checkFromCopy(argv[3], std::wstring(argv[2]) == L"1");
    const std::wstring base = freshBase();
    int failed = 0;
    for (const Case& testCase : CASES) {
        const bool passed = runCase(base, testCase);
        std::fprintf(stderr, "%s: %s\n", passed ? "ok" : "FAILED", utf8(testCase.folder).c_str());
        if (!passed) ++failed;
    }
    // Leaves the folders behind on failure, to be looked at.
    if (failed == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(base), ignored);
    }
    return failed == 0 ? 0 : 1;
}
