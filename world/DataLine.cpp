#include "world/DataLine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <utility>

#include "base/Common.h"
#include "world/Split.h"

namespace {

std::string formatted(const char* format, va_list arguments) {
    char what[256];
    std::vsnprintf(what, sizeof what, format, arguments);
    return what;
}

// Column from 1 in characters: UTF-8 continuation bytes do not count.
int columnOf(const std::string& text, std::size_t offset) {
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

} // namespace

DataLine::DataLine(std::string fileName, int index) : fileName_(std::move(fileName)), index_(index) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // Checked first so that a missing file gives our one line, not the
    // engine's as well.
    if (!files->isFileExist(fileName_)) {
        fileMissing_ = true;
        if (firstNoticeOfMissing(fileName_)) report("the file is missing");
        return;
    }
    const std::vector<std::string> lines = split(files->getStringFromFile(fileName_), '\n');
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
    return static_cast<int>(split(files->getStringFromFile(fileName), '\n').size());
}

void DataLine::report(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(DataCheck::Severity::ERROR, 0, what);
}

void DataLine::reportAt(std::size_t offset, const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(DataCheck::Severity::ERROR, offset, what);
}

void DataLine::lintAt(DataCheck::Severity severity, std::size_t offset, const char* format, ...) const {
    if (!checking()) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string what = formatted(format, arguments);
    va_end(arguments);
    emit(severity, offset, what);
}

void DataLine::emit(DataCheck::Severity severity, std::size_t offset, const std::string& text) const {
    // Counted from 1, as editors and the stage check count; a missing file
    // has no line to point into and names its first.
    const int line = fileMissing_ ? 1 : index_ + 1;
    DataCheck* check = DataCheck::active();
    if (check == nullptr) {
        cocos2d::log("%s:%d: %s", fileName_.c_str(), line, text.c_str());
        return;
    }
    // A missing file, or a line past its end, has no text to point into.
    check->add({fileName_, line, columnOf(text_, offset), severity, text});
}

void DataLine::lintInteger(const std::string& token, std::size_t offset) const {
    if (!checking()) return;
    static const std::regex INTEGER(R"(\s*[+-]?[0-9]+\r?)");
    if (!std::regex_match(token, INTEGER)) {
        lintAt(DataCheck::Severity::ERROR, offset, "\"%s\" is not a number, it reads as %d", token.c_str(),
               std::atoi(token.c_str()));
    }
}

void DataLine::lintDecimal(const std::string& token, std::size_t offset) const {
    if (!checking()) return;
    static const std::regex DECIMAL(R"(\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\r?)");
    if (!std::regex_match(token, DECIMAL)) {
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
