#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// While a DataCheck lives, the data readers (DataLine and the classes that
// read through it) hand every fault they find to it, with its place in the
// file, instead of writing it to the log; and they also report what the game
// plays through without harm but an author would want to know (a value that
// is not a number, an unknown key). The game itself never makes one, so
// what it does with its data is the same with or without a check.
// At most one lives at a time.
class DataCheck {
public:
    enum class Severity { ERROR, WARNING };

    struct Problem {
        std::string file; // relative to the resource folder
        int line = 1;     // from 1
        int column = 1;   // from 1, in characters (UTF-8 code points)
        Severity severity = Severity::ERROR;
        std::string message;
    };

    // Tells whether the comment font draws a code point; without one every
    // glyph counts as drawn.
    using GlyphTest = std::function<bool(char32_t)>;

    explicit DataCheck(GlyphTest glyphTest = {});
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;

    // The check listening now, or null (the game's case).
    static DataCheck* active();

    // A problem heard before at the same place, with the same words, is kept
    // once: the readers read a line again wherever it is used. Constant time,
    // so that a line with a fault in every one of its million tokens is
    // checked in linear time. Dropped while a Quiet lives.
    void add(Problem problem);
    // True the first time line `index` of `file` is read while this check
    // listens. The readers read a line again wherever it is used, and every
    // reading finds the same faults: only the first one reports them, so
    // that a line of a million faulty tokens used in twenty stages costs one
    // pass of reports, not twenty.
    bool firstRead(const std::string& file, int index);
    // The lines of a data file, kept for the whole check (see DataLine):
    // null before they are kept; keepLines returns the kept copy.
    const std::vector<std::string>* keptLines(const std::string& file) const;
    const std::vector<std::string>& keepLines(const std::string& file, std::vector<std::string> lines);
    bool hasGlyph(char32_t codePoint) const { return !glyphTest_ || glyphTest_(codePoint); }
    // Whether the image `name` (a resource path) decodes whole, decoded once
    // per check however many streets and boards show it.
    bool decodes(const std::string& name);

    const std::vector<Problem>& problems() const { return problems_; }
    int errorCount() const;

    // While one lives, the listening check (if any) drops what it hears: for
    // a reader whose fault has already been reported where it was caused
    // (a building number with no line is the stage line's fault, not the
    // shop data's).
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        DataCheck* check_;
    };

private:
    GlyphTest glyphTest_;
    std::vector<Problem> problems_;
    std::unordered_set<std::string> heard_; // place and words of every problem kept
    std::unordered_set<std::string> read_;  // file and index of every line read
    std::unordered_map<std::string, bool> decodes_;
    std::unordered_map<std::string, std::vector<std::string>> lines_;
    int quiet_ = 0;
    DataCheck* previous_ = nullptr;
};
