#pragma once
#include <cstddef>
#include <string>

#include "base/Common.h"

class DataLine;
struct StageRecord;

// One board of the stage wheel: its picture and description, from line n of
// the stage list file, or the random board, which has no line.
class StageItem : public cocos2d::Sprite {
public:
    CC_CREATABLE;
    static StageItem* create(int index);
    bool init(int index);
    void makeRandomEntry();
    // Applies the key/value fields of line `index` of the stage list file.
    void loadEntry(int index);
    // A cleared stage's mark and best score, drawn under the board; a board
    // never cleared stays as it is. Once per board.
    void showRecord(const StageRecord& record);

    int paramL = 0;      // stored only; nothing reads it
    int paramW = 0;      // stored only; nothing reads it
    std::string comment; // UTF-8 rows, each ending in a line feed; Japanese, as the data file has it
    // Weak: the record's mark under the board, a child; none while never cleared.
    cocos2d::Node* recordMark = nullptr;

protected:
    StageItem() = default;

private:
    // Only while a DataCheck listens: the picture of the T value at byte
    // `offset` is there, decodes and has the boards' size; the comment's
    // glyphs are in the font.
    void lintPicture(const DataLine& line, const std::string& name, std::size_t offset) const;
    static void lintComment(const DataLine& line, const std::string& text, std::size_t offset);
    // Only while a DataCheck listens: the line holds what a board needs;
    // `keysRead` are the first characters of the fields read as keys.
    static void lintKeys(const DataLine& line, int index, const std::string& keysRead);
};
