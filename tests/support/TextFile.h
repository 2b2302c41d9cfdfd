#pragma once
// The game's plain-text data as the tests read it, apart from the game's own
// reader: a whole file as it is, and cut with the game's rule.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The whole file byte for byte; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Cuts `text` at every `separator`: the text between two separators is a
// token, also when empty; a separator at the very end adds no empty token
// after it, and an empty text gives none.
inline std::vector<std::string> cut(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    std::stringstream stream(text);
    std::string token;
    while (std::getline(stream, token, separator)) tokens.push_back(token);
    return tokens;
}

} // namespace testsupport
