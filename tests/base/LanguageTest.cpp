/*
 * Checks Language, which picks Japanese or English from the desktop's locale variables or from a
 * command-line name. When a language is chosen, Language also switches the translation catalogue,
 * the font and the folder pictures are looked up in. Language is called through static methods, so
 * a choice would outlast the test that made it, and the fixture chooses Japanese again after every
 * test.
 */
#include "base/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Common.h"
#include "base/GameFacts.h"
#include "support/ScopedEnv.h"

using Code = Language::Code;

namespace {

// The four locale variables of one case, where empty means unset, and the language they must
// yield.
struct Choice {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    Code expected;
};

class LanguageTest : public ::testing::Test {
protected:
    // Japanese is restored here because the next test expects to start from it.
    void TearDown() override { Language::choose(Code::JAPANESE); }
};

} // namespace

TEST_F(LanguageTest, TheDesktopsLanguageChoosesJapaneseOrEnglish) {
    // Empty stands for unset: the variables of a session without them.
    const std::vector<Choice> cases = {
        {"", "", "", "", Code::JAPANESE},
        {"", "", "C", "", Code::JAPANESE},
        {"", "", "POSIX", "", Code::JAPANESE},
        {"", "", "C.UTF-8", "en", Code::JAPANESE},
        {"", "", "ja_JP.UTF-8", "", Code::JAPANESE},
        {"", "", "en_GB.UTF-8", "", Code::ENGLISH},
        {"", "", "en_US.UTF-8", "", Code::ENGLISH},
        {"", "", "de_DE", "", Code::ENGLISH},
        {"", "", "klingon", "", Code::JAPANESE},
        {"", "", "ja_JP.UTF-8", "de:en", Code::ENGLISH},
        {"", "", "en_US.UTF-8", "de:ja:en", Code::JAPANESE},
        {"", "", "de_DE.UTF-8", "fr:it", Code::ENGLISH},
        {"", "", "de_DE.UTF-8", "fr:ja", Code::JAPANESE},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", "", Code::JAPANESE},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "", Code::ENGLISH},
        {"C", "", "en_US.UTF-8", "en", Code::JAPANESE},
    };
    // The cases show the order of reading. LC_ALL wins over LC_MESSAGES, which wins over LANG. The
    // first of ja or en in LANGUAGE decides: "de:ja:en" yields Japanese. LANGUAGE is not used
    // under a C locale. A locale the game does not speak, such as de_DE, yields English, while one
    // that cannot be read, such as klingon, yields Japanese.
    for (const Choice& c : cases) {
        const testsupport::ScopedEnv lcAll("LC_ALL", c.lcAll);
        const testsupport::ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        const testsupport::ScopedEnv lang("LANG", c.lang);
        const testsupport::ScopedEnv language("LANGUAGE", c.language);
        // The codes go through cocos2d's Application, so the environment is read the way the game
        // reads it.
        EXPECT_EQ(Language::fromDesktop(cocos2d::Application::getPreferredLanguageCodes()), c.expected)
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang
            << " LANGUAGE=" << c.language;
    }
}

TEST_F(LanguageTest, NamesOnTheCommandLine) {
    EXPECT_EQ(Language::fromName("ja"), Code::JAPANESE);
    EXPECT_EQ(Language::fromName("en"), Code::ENGLISH);
    // Names must match exactly in lowercase. A region, capitals, a full name or an unsupported
    // language all give no value.
    for (const char* unknown : {"", "xx", "EN", "en_US", "japanese", "de"}) {
        EXPECT_FALSE(Language::fromName(unknown).has_value()) << unknown;
    }
    EXPECT_STREQ(Language::nameOf(Code::ENGLISH), "en");
    EXPECT_STREQ(Language::nameOf(Code::JAPANESE), "ja");
}

TEST_F(LanguageTest, ChoosingLoadsTheCatalogueFontAndPictureFolder) {
    auto* files = cocos2d::FileUtils::getInstance();
    Language::choose(Code::ENGLISH);
    EXPECT_EQ(Language::current(), Code::ENGLISH);
    EXPECT_EQ(Language::translate("ヤッタネ!!"), "You did it!!");
    EXPECT_STREQ(Language::font(), LATIN_FONT_FILE);
    // Under English, a picture is found in its "en/" folder first.
    EXPECT_NE(files->fullPathForFilename("tapS.png").find("en/tapS.png"), std::string::npos);
    EXPECT_EQ(Language::translate("not in the catalogue"), "not in the catalogue");

    Language::toggle();
    EXPECT_EQ(Language::current(), Code::JAPANESE);
    EXPECT_EQ(Language::translate("ヤッタネ!!"), "ヤッタネ!!");
    EXPECT_STREQ(Language::font(), FONT_FILE);
    EXPECT_EQ(files->fullPathForFilename("tapS.png").find("en/"), std::string::npos);
    // Japanese has no catalogue file, and its texts come back unchanged.
    EXPECT_EQ(Language::catalogueFile(Code::JAPANESE), "");
    EXPECT_EQ(Language::catalogueFile(Code::ENGLISH), "locale/en.po");
}
