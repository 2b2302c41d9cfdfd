#include "world/Split.h"

#include <algorithm>

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    // Counted first: a long line is cut without growing the list again and again.
    tokens.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = text.find(separator, start);
        if (end == std::string::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The same cuts as split, without copying the tokens.
std::vector<std::size_t> splitOffsets(const std::string& text, char separator) {
    std::vector<std::size_t> offsets;
    std::string::size_type start = 0;
    while (start < text.size()) {
        offsets.push_back(start);
        const std::string::size_type end = text.find(separator, start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return offsets;
}
