/*
 * Checks that a Catalogue built from the text of a gettext PO file translates a string only
 * through an entry it can use, and otherwise hands the string back. The first test runs one table
 * of PO texts through translate. The second checks which entries getEntries keeps, in what order
 * and with which line. The third pins down how directivesOf splits printf directives out of a
 * string.
 */
#include "base/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One PO text, the string asked of it, and the answer translate must give.
struct Case {
    const char* name;
    std::string po;
    std::string source;
    std::string expected; // the source itself when it has no usable entry
};

} // namespace

TEST(CatalogueTest, ReadsTheEntriesTranslatorsToolsWrite) {
    // Each case builds its own Catalogue, so no entry of one case can answer another. A
    // translation whose printf directives differ in kind or number from the source's is refused.
    const std::vector<Case> cases = {
        {"plain", "msgid \"あめ\"\nmsgstr \"rain\"\n", "あめ", "rain"},
        {"continued strings and escapes",
         "msgid \"\"\n\"はじめての\\n\"\n\"おつかい\\n\"\nmsgstr \"\"\n\"My first\\n\"\n\"errand \\\"\\\\\\\"\\n\"\n",
         "はじめての\nおつかい\n", "My first\nerrand \"\\\"\n"},
        {"comments, flags and CRLF lines",
         "# note\r\n#. for translators\r\n#, c-format\r\nmsgid \"スコアは%d\"\r\nmsgstr "
         "\"Your score: %d\"\r\n",
         "スコアは%d", "Your score: %d"},
        {"the header is no text", "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n", "", ""},
        {"fuzzy is not used", "#, fuzzy\nmsgid \"あめ\"\nmsgstr \"rain\"\n", "あめ", "あめ"},
        {"an empty translation is none", "msgid \"あめ\"\nmsgstr \"\"\n", "あめ", "あめ"},
        {"a context is not asked for", "msgctxt \"menu\"\nmsgid \"あめ\"\nmsgstr \"rain\"\n", "あめ", "あめ"},
        {"directives must match", "msgid \"スコアは%d\"\nmsgstr \"Score: %s\"\n", "スコアは%d", "スコアは%d"},
        {"a lost directive too", "msgid \"スコアは%d\"\nmsgstr \"Score\"\n", "スコアは%d", "スコアは%d"},
        {"a literal percent is no directive", "msgid \"100%%\"\nmsgstr \"all 100%%\"\n", "100%%", "all 100%%"},
        {"the first of two entries", "msgid \"あめ\"\nmsgstr \"rain\"\n\nmsgid \"あめ\"\nmsgstr \"shower\"\n", "あめ",
         "rain"},
        {"obsolete entries are comments", "#~ msgid \"あめ\"\n#~ msgstr \"rain\"\n", "あめ", "あめ"},
        {"plurals are skipped", "msgid \"かさ\"\nmsgid_plural \"かさ\"\nmsgstr[0] \"umbrella\"\n", "かさ", "かさ"},
        {"garbage reads as nothing", "\x01\xff msgid\n\"\n", "あめ", "あめ"},
    };
    for (const Case& c : cases) {
        const Catalogue catalogue(c.po);
        // The case name goes with a failure so the row that broke can be found.
        EXPECT_EQ(catalogue.translate(c.source), c.expected) << c.name;
    }
}

TEST(CatalogueTest, EntriesKeepTheirOrderAndTheLineOfTheirSource) {
    const Catalogue catalogue("msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\n"
                              "msgid \"あめ\"\nmsgstr \"rain\"\n\n"
                              "#, fuzzy\nmsgid \"かさ\"\nmsgstr \"umbrella\"\n\n"
                              "msgid \"\"\n\"ぬれた\"\nmsgstr \"wet\"\n");
    ASSERT_EQ(catalogue.getEntries().size(), 2u);
    EXPECT_EQ(catalogue.getEntries()[0].source, "あめ");
    EXPECT_EQ(catalogue.getEntries()[0].line, 5);
    EXPECT_EQ(catalogue.getEntries()[1].source, "ぬれた");
    EXPECT_EQ(catalogue.getEntries()[1].line, 12);
    EXPECT_TRUE(catalogue.has("ぬれた"));
    EXPECT_FALSE(catalogue.has("かさ"));
    // A default-built catalogue has no entries and hands every source back.
    EXPECT_EQ(Catalogue().translate("あめ"), "あめ");
}

TEST(CatalogueTest, DirectivesAreReadAsPrintfReadsThem) {
    EXPECT_EQ(Catalogue::directivesOf("スコアは%d"), std::vector<std::string>{"%d"});
    // Width, precision and length stay part of one directive, and "%%" yields none.
    EXPECT_EQ(Catalogue::directivesOf("%5.2f and %ld, 100%%"), (std::vector<std::string>{"%5.2f", "%ld"}));
    // A lone '%' at the end still counts as a directive.
    EXPECT_EQ(Catalogue::directivesOf("ends in %"), std::vector<std::string>{"%"});
    EXPECT_TRUE(Catalogue::directivesOf("none").empty());
}
