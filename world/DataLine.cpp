#include "world/DataLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include "base/Common.h"
#include "world/Split.h"

namespace {

// Whole, however long: a value quoted from a long line is not cut.
std::string formatted(const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    std::string what(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(what.data(), what.size() + 1, format, again);
    va_end(again);
    return what;
}

// Characters counted from `from` (at column `column`) up to `offset`:
// UTF-8 continuation bytes do not count.
int columnOf(const std::string& text, std::size_t from, int column, std::size_t offset) {
    for (std::size_t i = from; i < offset && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Moves `at` past the digits there; how many it passed.
std::size_t skipDigits(const std::string& token, std::size_t& at) {
    const std::size_t start = at;
    while (at < token.size() && isDigit(token[at])) ++at;
    return at - start;
}

// White space and a sign, as atoi and atof skip them.
std::size_t afterSpaceAndSign(const std::string& token) {
    std::size_t at = 0;
    while (at < token.size() && isSpace(token[at])) ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    return at;
}

// Nothing left but a carriage return, the end of a line saved with CR LF.
bool endsHere(const std::string& token, std::size_t at) {
    return at == token.size() || (at + 1 == token.size() && token[at] == '\r');
}

} // namespace

DataLine::DataLine(std::string fileName, int index) : fileName_(std::move(fileName)), index_(index) {
    if (DataCheck* check = DataCheck::active()) readBefore_ = !check->firstRead(fileName_, index_);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // Checked first so that a missing file gives our one line, not the
    // engine's as well.
    if (!files->isFileExist(fileName_)) {
        fileMissing_ = true;
        // A check hears of it every time: it keeps each place once itself.
        if (firstNoticeOfMissing(fileName_) || checking()) report("the file is missing");
        return;
    }
    std::vector<std::string> read;
    const std::vector<std::string>& lines = linesOf(fileName_, read);
    if (index_ < 0 || static_cast<std::size_t>(index_) >= lines.size()) {
        report("no such line, the file has %zu", lines.size());
        return;
    }
    text_ = lines[static_cast<std::size_t>(index_)];
    exists_ = true;
}

bool DataLine::firstNoticeOfMissing(const std::string& fileName) {
    // Keyed by folder as well: a folder that gains or loses files is another install.
    static std::set<std::string> noticed;
    return noticed.insert(cocos2d::FileUtils::getInstance()->getResourceRoot() + '\n' + fileName).second;
}

int DataLine::lineCount(const std::string& fileName) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) return 0;
    std::vector<std::string> read;
    return static_cast<int>(linesOf(fileName, read).size());
}

// The game reads the whole file anew for every line (its design: an edit
// shows at the next stage). A check reads a folder that does not change
// while it runs, and keeps each file's lines for its whole run: a shop data
// file with a megabyte line is read once, not once per building placed.
const std::vector<std::string>& DataLine::linesOf(const std::string& fileName, std::vector<std::string>& storage) {
    DataCheck* check = DataCheck::active();
    if (check != nullptr) {
        if (const std::vector<std::string>* kept = check->keptLines(fileName)) return *kept;
    }
    storage = split(cocos2d::FileUtils::getInstance()->getStringFromFile(fileName), '\n');
    if (check == nullptr) return storage;
    return check->keepLines(fileName, std::move(storage));
}

void DataLine::report(const char* format, ...) const {
    if (readBefore_) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(DataCheck::Severity::ERROR, 0, what);
}

void DataLine::reportAt(std::size_t offset, const char* format, ...) const {
    if (readBefore_) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(DataCheck::Severity::ERROR, offset, what);
}

void DataLine::lintAt(DataCheck::Severity severity, std::size_t offset, const char* format, ...) const {
    if (!checking() || readBefore_) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(severity, offset, what);
}

void DataLine::emit(DataCheck::Severity severity, std::size_t offset, const std::string& text) const {
    // Counted from 1, as editors and the stage check count; a missing file
    // has no line to point into and names its first. An index no file can
    // reach (the largest int) is named as it is rather than wrapped.
    const int line = fileMissing_ ? 1 : index_ < std::numeric_limits<int>::max() ? index_ + 1 : index_;
    DataCheck* check = DataCheck::active();
    if (check == nullptr) {
        cocos2d::log("%s:%d: %s", fileName_.c_str(), line, text.c_str());
        return;
    }
    // A line's faults mostly come left to right: each column is counted on
    // from the last one's, not from the start of a long line again.
    if (offset < lastOffset_) {
        lastOffset_ = 0;
        lastColumn_ = 1;
    }
    lastColumn_ = columnOf(text_, lastOffset_, lastColumn_, offset);
    lastOffset_ = std::max(lastOffset_, std::min(offset, text_.size()));
    check->add({fileName_, line, lastColumn_, severity, text});
}

namespace {

// `"A", "B" <last> "C"`: each key quoted.
std::string listed(const std::string& keys, const char* last) {
    std::string named;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k > 0) named += k + 1 == keys.size() ? last : ", ";
        named += '"' + std::string(1, keys[k]) + '"';
    }
    return named;
}

} // namespace

void DataLine::lintNeededKeys(const std::string& keysRead, const std::string& needed, const char* what,
                              int number) const {
    const std::string all = listed(needed, " and ");
    if (text_.empty() || text_ == "\r") {
        lintAt(DataCheck::Severity::ERROR, 0, "the line is empty, %s %d needs %s", what, number, all.c_str());
        return;
    }
    std::string missing;
    for (const char key : needed) {
        if (keysRead.find(key) == std::string::npos) missing += key;
    }
    if (!missing.empty()) {
        lintAt(DataCheck::Severity::ERROR, 0, "%s %d has no %s, each %s needs %s", what, number,
               listed(missing, " or ").c_str(), what, all.c_str());
    }
}

bool DataLine::isInteger(const std::string& token) {
    std::size_t at = afterSpaceAndSign(token);
    return skipDigits(token, at) > 0 && endsHere(token, at);
}

bool DataLine::isDecimal(const std::string& token) {
    std::size_t at = afterSpaceAndSign(token);
    std::size_t digits = skipDigits(token, at);
    if (at < token.size() && token[at] == '.') {
        ++at;
        digits += skipDigits(token, at);
    }
    if (digits == 0) return false;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        if (skipDigits(token, at) == 0) return false;
    }
    return endsHere(token, at);
}

void DataLine::lintInteger(const std::string& token, std::size_t offset, long long low, long long high,
                           const char* what) const {
    if (!checking() || readBefore_) return;
    if (!isInteger(token)) {
        lintAt(DataCheck::Severity::ERROR, offset, "\"%s\" is not a number, it reads as %d", token.c_str(),
               std::atoi(token.c_str()));
        return;
    }
    errno = 0;
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    if (errno == ERANGE || value < low || value > high) {
        lintAt(DataCheck::Severity::ERROR, offset, "\"%s\" is outside %lld..%lld, the range of %s", token.c_str(), low,
               high, what);
    }
}

void DataLine::lintDecimal(const std::string& token, std::size_t offset) const {
    if (!checking() || readBefore_) return;
    if (!isDecimal(token)) {
        lintAt(DataCheck::Severity::ERROR, offset, "\"%s\" is not a number, it reads as %g", token.c_str(),
               std::atof(token.c_str()));
    }
}

std::vector<std::string> DataLine::takeValues(const std::vector<std::string>& tokens,
                                              const std::vector<std::size_t>& offsets, std::size_t& index,
                                              std::size_t count) const {
    const char key = tokens[index].empty() ? '?' : tokens[index][0];
    const std::size_t keyOffset = index < offsets.size() ? offsets[index] : 0;
    std::vector<std::string> values(count);
    for (std::string& value : values) {
        if (index + 1 >= tokens.size()) {
            reportAt(keyOffset, "\"%c\" needs %s", key, count == 1 ? "a value" : "two values");
            index = tokens.size();
            break;
        }
        value = tokens[++index];
    }
    return values;
}
