#pragma once
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "world/DataCheck.h"

// One line of a data file of the resource folder (the stage layouts, the shop
// data, the stage list), read whole on every construction: nothing is cached.
// Lines are cut at line feeds with `split` and counted from 0, so line n
// describes building, stage or board n.
//
// The files are hand-written, so every fault found in them is reported as one
// log line "<file>:<line>: <what is wrong>", the line counted from 1 as
// editors and the stage check count it, and reading goes on with what
// is there; a fault never stops the game. While a DataCheck listens, the
// faults go to it instead, with the column they were found at, and the
// readers add the lint only an author needs (see DataCheck).
class DataLine {
public:
    // No line: exists() is false and nothing is reported.
    DataLine() = default;
    // Reads line `index` of `fileName`. A line past the end is reported each
    // time, a missing file the first time only; exists() is then false and
    // text() empty.
    DataLine(std::string fileName, int index);

    bool exists() const { return exists_; }
    const std::string& text() const { return text_; }

    // Writes "<file>:<line>: " followed by the formatted text to the log.
    void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // As `report`, at byte `offset` of the line.
    void reportAt(std::size_t offset, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    // What the game reads without harm but an author would want to know: only
    // a listening DataCheck hears it, at byte `offset` of the line.
    void lintAt(DataCheck::Severity severity, std::size_t offset, const char* format, ...) const
        __attribute__((format(printf, 4, 5)));
    // Lints `token`, at byte `offset`, unless it reads whole as what `atoi`
    // (integer) or `atof` (decimal) takes; a carriage return may end it. An
    // integer must also lie in [low, high], the range of `what` (plural, as
    // "image numbers"): `atoi` wraps what lies outside an int silently.
    void lintInteger(const std::string& token, std::size_t offset, long long low = INT_MIN, long long high = INT_MAX,
                     const char* what = "numbers") const;
    void lintDecimal(const std::string& token, std::size_t offset) const;
    // Lints a line that must hold every key of `needed` (one letter each):
    // an empty line, or the keys it lacks, named as a list. `keysRead` are
    // the keys the line gave; `what` and `number` name the entry ("board", 3).
    void lintNeededKeys(const std::string& keysRead, const std::string& needed, const char* what, int number) const;
    // Whether `token` reads whole as a number, as the lints above take it.
    static bool isInteger(const std::string& token);
    static bool isDecimal(const std::string& token);
    // True while a DataCheck listens: readers skip lint work otherwise.
    static bool checking() { return DataCheck::active() != nullptr; }
    // True when the listening check has read this line before and heard its
    // faults then: every report and lint of this reading is dropped, and a
    // reader may skip lint work of its own.
    bool readBefore() const { return readBefore_; }

    // True the first time a missing file is noticed for the resource folder
    // in use. Every building, board and screen reads the same files, so a
    // missing one is named once per run, not dozens of times per screen.
    static bool firstNoticeOfMissing(const std::string& fileName);

    // How many lines `fileName` has, as the readers count them (0 when it is
    // missing; nothing is reported).
    static int lineCount(const std::string& fileName);

    // The `count` (1 or 2) values that follow the key at `index` in `tokens`;
    // `index` moves onto the last of them. Values past the end of the line
    // read as empty and are reported in one line naming the key, at the key's
    // byte offset from `offsets` (those of splitOffsets for `tokens`).
    std::vector<std::string> takeValues(const std::vector<std::string>& tokens, const std::vector<std::size_t>& offsets,
                                        std::size_t& index, std::size_t count) const;

private:
    // The lines of an existing `fileName`, read into `storage` or kept by
    // the listening check.
    static const std::vector<std::string>& linesOf(const std::string& fileName, std::vector<std::string>& storage);
    // To the listening check, or to the log as "<file>:<line>: <text>".
    void emit(DataCheck::Severity severity, std::size_t offset, const std::string& text) const;

    std::string fileName_;
    int index_ = 0;
    std::string text_;
    bool exists_ = false;
    bool fileMissing_ = false;
    bool readBefore_ = false; // by the listening check: its faults are reported already
    // The last column found, so that reports along a long line cost no more
    // than one pass over it.
    mutable std::size_t lastOffset_ = 0;
    mutable int lastColumn_ = 1;
};
