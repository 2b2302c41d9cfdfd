// `puddlestep-stage check`: each small resource folder below holds exactly
// one fault, and the check names it with its place, as a compiler would; the
// shipped resources check clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/GameFacts.h"
#include "support/Paths.h"
#include "tools/stage/StageTool.h"

namespace fs = std::filesystem;

namespace {

// The game's resource folder in the source tree. Every link the fixture makes points into it, so a
// case must never write through a link, or it would change the checkout itself.
const fs::path SHIPPED = testsupport::shippedResources();

// A line of a data file, as written into the fixture.
struct Line {
    // The path relative to the resource folder, written exactly as the check's messages begin,
    // e.g. "Stage/StageData.txt".
    std::string file;
    int number; // from 1
    std::string text;
};

// The game's own pictures, sounds and font, with small data files of its
// own: 31 stages on three columns (a plain building, the goal shop, a plain
// building), one spare building without a picture that no stage names, and
// 30 boards, all clean. A case changes one line or one file.
class Fixture {
public:
    // The folder name carries the process id, so test processes running side by side do not share
    // a folder. Within one process every Fixture uses the same name, so only one may live at a
    // time; the tests build them one after another. The remove_all first clears anything a run
    // that stopped early left behind.
    Fixture() : root_(fs::temp_directory_path() / ("stage-check-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        for (const char* folder : {"Stage", "Shop", "Select"}) fs::create_directories(root_ / folder);
        // Thirty-one identical stage lines: the check wants exactly the fixed number of stages, as
        // the "stage line past the fixed number" case shows for a 32nd line.
        write("Stage/StageData.txt", std::vector<std::string>(31, STAGE));
        // Three buildings make 0..2 the valid building numbers, the range the wrapping-number
        // cases quote. The third line has no picture, because building_2.png is left out of the
        // links below, and no stage line names it, so the clean fixture stays clean.
        write("Shop/ShopData.txt", {"N,plain,G,0,M,0,0,S,0", "N,shop,G,400,M,100,700,S,1", "N,spare,G,0,M,0,0,S,0"});
        // Thirty boards, one fewer than the stages: the check's message for a 31st board line says
        // the last stage is the random one and has no board.
        write("Select/Data.txt", std::vector<std::string>(30, BOARD));
        // Every board names board.png, a link to a shipped board picture, so all boards share one
        // size. small.png is a picture of another size for the size warning.
        link("Select/board_00.png", "board.png");
        link("rain.png", "small.png");
        // Text under picture names, for the "does not decode" cases. The shipped links made below
        // skip these names because the files already exist here.
        std::ofstream(root_ / "background_1.png") << "not a picture";
        std::ofstream(root_ / "broken.png") << "not a picture";
        // File by file where a case takes one out: never through a link into the checkout.
        for (const char* folder : {"Music", "GameScene", "fonts"}) {
            fs::create_directories(root_ / folder);
            // A folder's files keep their folder in the name, so the link target inside the
            // shipped tree and the path inside the fixture are the same relative path.
            for (const fs::directory_entry& entry : fs::directory_iterator(SHIPPED / folder)) {
                const std::string name = std::string(folder) + "/" + entry.path().filename().string();
                link(name, name);
            }
        }
        // Every other top-level shipped entry, folders included, is linked whole unless a file of
        // that name was already made above.
        for (const fs::directory_entry& entry : fs::directory_iterator(SHIPPED)) {
            const std::string name = entry.path().filename().string();
            // The shipped catalogue translates the shipped comments, not the fixture's.
            if (!fs::exists(root_ / name) && name != "building_2.png" && name != "locale") link(name, name);
        }
    }
    // remove_all deletes the links themselves, not what they point to, so the shipped files
    // survive.
    ~Fixture() { fs::remove_all(root_); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // A translation catalogue of the fixture's own, locale/en.po.
    void addCatalogue(const std::string& text) {
        // The shipped locale folder is not linked (see the constructor), so this makes a real
        // folder and the catalogue is written into the fixture.
        fs::create_directories(root_ / "locale");
        std::ofstream(root_ / "locale" / "en.po") << text;
    }
    void replaceFile(const std::string& file, const std::string& text) {
        // A folder that is a link into the shipped tree would have its real file deleted by the
        // remove below. Only files at the root or in the folders the constructor built file by
        // file may be replaced.
        ASSERT_FALSE(fs::is_symlink((root_ / file).parent_path())) << "would change the checkout";
        // Removing first turns a linked file into a fresh regular file, instead of writing through
        // the link into the shipped copy. With empty text the file simply stays missing.
        fs::remove(root_ / file);
        if (!text.empty()) std::ofstream(root_ / file) << text;
    }
    // Line `number` replaced, or added when it is one past the last.
    void replace(const Line& line) {
        std::vector<std::string> lines = read(line.file);
        // One past the last adds a line: number 32 on the 31-line stage file appends one. A number
        // further out, or 0, makes at() throw.
        if (static_cast<std::size_t>(line.number) == lines.size() + 1) lines.emplace_back();
        lines.at(static_cast<std::size_t>(line.number - 1)) = line.text;
        write(line.file, lines);
    }
    // The game's own copy of `file`, cut after its first `bytes`.
    void truncateShipped(const std::string& file, std::size_t bytes) {
        std::ifstream in(SHIPPED / file, std::ios::binary);
        // The buffer is sized to `bytes` before reading. If the shipped file were shorter, the
        // rest would stay zero bytes and the written file would still have the asked length.
        std::string head(bytes, '\0');
        in.read(head.data(), static_cast<std::streamsize>(bytes));
        // Removes the link before writing, so the cut lands in a new file of the fixture's own and
        // not in the shipped picture.
        fs::remove(root_ / file);
        std::ofstream(root_ / file, std::ios::binary) << head;
    }
    void dropLastLine(const std::string& file) {
        // pop_back on an empty vector is undefined; every fixture file has lines, so dropping one
        // is always possible.
        std::vector<std::string> lines = read(file);
        lines.pop_back();
        write(file, lines);
    }

    // Output lines and exit status of the check of this folder.
    std::pair<std::vector<std::string>, int> check() const {
        std::ostringstream out;
        std::ostringstream err;
        // Only the standard output is compared; the error stream is collected and thrown away. The
        // status is 1 when an error was found and 0 when only warnings were, as the cases expect.
        const int status = StageTool::run({"check", root_.string()}, out, err);
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return {lines, status};
    }

    // Columns in the expected messages count bytes of this line from 1. In "goal without its
    // value", the G sits at byte 25 (B at 1, F at 9, S at 17, G at 25), which is where the check
    // points.
    static constexpr const char* STAGE = "B,0,0,0<F,0,0,0<S,0,1,0<G,0<n";
    // The '@' splits the comment into rows, as the "more rows than the board" case shows. The
    // comment starts at byte 23, the column quoted when it has no translation.
    static constexpr const char* BOARD = "L,1,W,3,T,board.png,S,あめ@ふる";
    // A gettext catalogue: a header entry with an empty msgid, then one entry whose msgid is the
    // fixture comment's two rows, each followed by a line feed. It therefore translates every
    // board of the clean fixture.
    static constexpr const char* CATALOGUE =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"\"\n\"あめ\\n\"\n\"ふる\\n\"\nmsgstr \"It rains\\n\"\n";

private:
    std::vector<std::string> read(const std::string& file) const {
        // getline drops the line feeds and still reads a last line that has none. write below ends
        // every line with a line feed, so a rewritten file always ends with one.
        std::ifstream in(root_ / file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void write(const std::string& file, const std::vector<std::string>& lines) const {
        std::ofstream out(root_ / file, std::ios::trunc | std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
    }
    void link(const std::string& shipped, const std::string& name) const {
        // The target is an absolute path into the shipped tree, so the link resolves from any
        // working folder.
        fs::create_symlink(SHIPPED / shipped, root_ / name);
    }

    fs::path root_;
};

struct Fault {
    // The name gtest prints for the case, through PrintTo below.
    const char* what;
    // The one changed line; number 0: the last line of `line.file` dropped;
    // -1: the file replaced by `text` (removed when empty); -2: the game's
    // copy of the file cut to the length of `text`.
    Line line;
    // Split on line feeds before comparing, exactly as the check's output is split, so several
    // messages are compared in order.
    std::string expected; // one output line, or several apart by line feeds
    // The expected exit status: 1 for the error cases, 0 for the warning-only ones.
    int status;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

class StageCheckTest : public ::testing::TestWithParam<Fault> {};

TEST_P(StageCheckTest, NamesTheOneFaultWithItsPlace) {
    const Fault& fault = GetParam();
    Fixture fixture;
    // The number picks the change. -2 must be tested before the general negative branch; otherwise
    // a cut-short case would replace the file with its placeholder dots instead of cutting the
    // shipped copy.
    if (fault.line.number == 0) {
        fixture.dropLastLine(fault.line.file);
    } else if (fault.line.number == -2) {
        fixture.truncateShipped(fault.line.file, fault.line.text.size());
    } else if (fault.line.number < 0) {
        fixture.replaceFile(fault.line.file, fault.line.text);
    } else {
        fixture.replace(fault.line);
    }
    // The whole list of output lines must match, so any extra message, even a warning, fails the
    // case.
    const auto [lines, status] = fixture.check();
    std::vector<std::string> expected;
    std::istringstream text(fault.expected);
    for (std::string line; std::getline(text, line);) expected.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status, fault.status);
}

const char* const STAGES = "Stage/StageData.txt";
const char* const SHOPS = "Shop/ShopData.txt";
const char* const BOARDS = "Select/Data.txt";

INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, StageCheckTest,
    ::testing::Values(
        // errors
        Fault{"goal without its value",
              {STAGES, 5, "B,0,0,0<F,0,0,0<S,0,1,0<G<n"},
              "Stage/StageData.txt:5:25: error: \"G\" needs a value, the goal stays at 0",
              1},
        Fault{"row without values",
              {STAGES, 3, "B<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:3:1: error: \"B\" needs a value",
              1},
        Fault{"shop key without its value",
              {SHOPS, 1, "N,plain,G,0,M,0,0,S"},
              "Shop/ShopData.txt:1:19: error: \"S\" needs a value",
              1},
        Fault{"shelter with one value",
              {SHOPS, 2, "N,shop,G,400,S,1,M,100"},
              "Shop/ShopData.txt:2:18: error: \"M\" needs two values",
              1},
        Fault{"board key without its value",
              {BOARDS, 7, "L,1,W,3,T,board.png,S"},
              "Select/Data.txt:7:21: error: \"S\" needs a value",
              1},
        Fault{"image number that is not a number",
              {STAGES, 2, "B,0,x,0<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:2:5: error: \"x\" is not a number, it reads as 0",
              1},
        Fault{"empty image number",
              {STAGES, 2, "B,0,0,0<F,0,,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:2:13: error: \"\" is not a number, it reads as 0",
              1},
        Fault{"door that is not a number",
              {SHOPS, 2, "N,shop,G,4o0,M,100,700,S,1"},
              "Shop/ShopData.txt:2:10: error: \"4o0\" is not a number, it reads as 4",
              1},
        Fault{"level that is not a number",
              {BOARDS, 1, "L,one,W,3,T,board.png,S,あめ"},
              "Select/Data.txt:1:3: error: \"one\" is not a number, it reads as 0",
              1},
        Fault{"goal before any shop",
              {STAGES, 4, "G,0<B,0,0,0<F,0,0,0<S,0,1,0<n"},
              "Stage/StageData.txt:4:3: error: goal 0 names no shop (0 placed so far), the goal stays at 0",
              1},
        Fault{"goal past the shops placed",
              {STAGES, 4, "B,0,0,0<F,0,0,0<S,0,1,0<G,1<n"},
              "Stage/StageData.txt:4:27: error: goal 1 names no shop (1 placed so far), the goal stays at 0",
              1},
        Fault{
            "stage line missing", {STAGES, 0, ""}, "Stage/StageData.txt:31:1: error: no such line, the file has 30", 1},
        Fault{"board line missing", {BOARDS, 0, ""}, "Select/Data.txt:30:1: error: no such line, the file has 29", 1},
        Fault{"background missing",
              {STAGES, 6, "B,0,7,0<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:6:5: error: no image \"background_7.png\", its column stays empty",
              1},
        Fault{"background that does not decode",
              {STAGES, 6, "B,0,1,0<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:6:5: error: image \"background_1.png\" does not decode",
              1},
        Fault{"building picture missing",
              {STAGES, 8, "B,0,0,0<F,0,0,0<S,0,1,2<G,0<n"},
              "Stage/StageData.txt:8:23: error: no image \"building_2.png\"",
              1},
        Fault{"board picture missing",
              {BOARDS, 9, "L,1,W,3,T,none.png,S,あめ"},
              "Select/Data.txt:9:11: error: no picture \"none.png\"",
              1},
        Fault{"board picture that does not decode",
              {BOARDS, 9, "L,1,W,3,T,broken.png,S,あめ"},
              "Select/Data.txt:9:11: error: picture \"broken.png\" does not decode",
              1},
        Fault{"sound the game plays missing",
              {"Music/dekusi.mp3", -1, ""},
              "Music/dekusi.mp3:1:1: error: cannot find the sound, the game loads it",
              1},
        Fault{"picture the game shows missing",
              {"GameScene/hatena.png", -1, ""},
              "GameScene/hatena.png:1:1: error: cannot find the image, the game loads it",
              1},
        // errors of meaning: the game plays through them, but not as meant
        Fault{"stage line without buildings",
              {STAGES, 3, "B,0,0,0<F,0,0,0<G,0<n"},
              "Stage/StageData.txt:3:1: error: stage 2 has no \"S\" entry: no buildings, no street\n"
              "Stage/StageData.txt:3:19: error: goal 0 names no shop (0 placed so far), the goal stays at 0",
              1},
        Fault{"stage line without goal",
              {STAGES, 3, "B,0,0,0<F,0,0,0<S,0,1,0<n"},
              "Stage/StageData.txt:3:1: error: stage 2 has no \"G\" entry: no goal door",
              1},
        Fault{"stage line that ends at once",
              {STAGES, 4, "n<B,0,0,0<F,0,0,0<S,0,1,0<G,0"},
              "Stage/StageData.txt:4:1: error: stage 3 has no \"S\" entry: no buildings, no street\n"
              "Stage/StageData.txt:4:1: error: stage 3 has no \"G\" entry: no goal door",
              1},
        Fault{"blank stage line",
              {STAGES, 4, ""},
              "Stage/StageData.txt:4:1: error: the line is empty, stage 3 needs an \"S\" and a \"G\" entry",
              1},
        Fault{"goal outside the street",
              {STAGES, 5, "B,0,0,0<F,0,0,0<S,0,0,0,1<S,0<G,0<n"},
              "Stage/StageData.txt:5:33: error: the goal door at x 2800 lies outside the street 0..1600",
              1},
        Fault{"building number that wraps",
              {STAGES, 2, "B,0,0,0<F,0,0,0<S,0,4294967297,0<G,0<n"},
              "Stage/StageData.txt:2:21: error: \"4294967297\" is outside 0..2, the range of building numbers, the "
              "lines of Shop/ShopData.txt",
              1},
        Fault{"negative building number, named on the stage line",
              {STAGES, 2, "B,0,0,0<F,0,0,0<S,0,1,-1<G,0<n"},
              "Stage/StageData.txt:2:23: error: \"-1\" is outside 0..2, the range of building numbers, the lines of "
              "Shop/ShopData.txt\n"
              "Stage/StageData.txt:2:23: error: no image \"building_-1.png\"",
              1},
        Fault{"image number that wraps",
              {STAGES, 2, "B,0,4294967296,0<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:2:5: error: \"4294967296\" is outside 0..2147483647, the range of image numbers",
              1},
        Fault{"stage line past the fixed number",
              {STAGES, 32, Fixture::STAGE},
              "Stage/StageData.txt:32:1: error: a line past the last stage: the number of stages is fixed at 31 "
              "(STAGE_COUNT in base/GameFacts.h); the game never reads this line",
              1},
        Fault{"byte order mark",
              {STAGES, 1, std::string("\xEF\xBB\xBF") + Fixture::STAGE},
              "Stage/StageData.txt:1:1: warning: unknown key \"\\xEF\", the entry is skipped\n"
              "Stage/StageData.txt:1:1: error: the file starts with a byte order mark, which the game reads as part "
              "of the first line: save it as UTF-8 without one",
              1},
        Fault{"door outside its column",
              {SHOPS, 2, "N,shop,G,-400,M,100,700,S,1"},
              "Shop/ShopData.txt:2:10: error: door x -400 lies outside the building's column 0..800",
              1},
        Fault{"door too far to be a number",
              {SHOPS, 3, "N,spare,G,99999999999999999999999999999999999999999,M,0,0,S,0"},
              "Shop/ShopData.txt:3:11: error: door x inf lies outside the building's column 0..800",
              1},
        Fault{"reversed eaves",
              {SHOPS, 2, "N,shop,G,400,M,700,100,S,1"},
              "Shop/ShopData.txt:2:14: error: shelter span 700..100 has its left end right of its right end",
              1},
        Fault{"blank shop line",
              {SHOPS, 3, ""},
              "Shop/ShopData.txt:3:1: error: the line is empty, building 2 needs \"G\", \"M\" and \"S\"",
              1},
        Fault{"shop line cut short",
              {SHOPS, 3, "N,spare,G,0"},
              "Shop/ShopData.txt:3:1: error: building 2 has no \"M\" or \"S\", each building needs \"G\", \"M\" and "
              "\"S\"",
              1},
        Fault{"control byte in a value, shown escaped",
              {SHOPS, 2, "N,shop,G,4\x01,M,100,700,S,1"},
              "Shop/ShopData.txt:2:10: error: \"4\\x01\" is not a number, it reads as 4",
              1},
        Fault{"long value, quoted whole",
              {STAGES, 2, "B,0," + std::string(300, 'x') + "<F,0,0,0<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:2:5: error: \"" + std::string(300, 'x') + "\" is not a number, it reads as 0",
              1},
        Fault{"level above 5",
              {BOARDS, 5, "L,9,W,3,T,board.png,S,あめ"},
              "Select/Data.txt:5:3: error: \"9\" is outside 1..5, the range of levels",
              1},
        Fault{"negative level",
              {BOARDS, 5, "L,-3,W,3,T,board.png,S,あめ"},
              "Select/Data.txt:5:3: error: \"-3\" is outside 1..5, the range of levels",
              1},
        Fault{"comment row longer than the board",
              {BOARDS, 6, "L,1,W,3,T,board.png,S,あいうえおかきくけこさしす"},
              "Select/Data.txt:6:35: error: comment row 1 is longer than the board's 12 characters",
              1},
        Fault{"comment with more rows than the board",
              {BOARDS, 6, "L,1,W,3,T,board.png,S,あ@い@う@え@お"},
              "Select/Data.txt:6:31: error: the comment has more rows than the board's 4",
              1},
        Fault{"blank board line",
              {BOARDS, 8, ""},
              "Select/Data.txt:8:1: error: the line is empty, board 7 needs \"L\", \"T\" and \"S\"",
              1},
        Fault{"board line past the fixed number",
              {BOARDS, 31, Fixture::BOARD},
              "Select/Data.txt:31:1: error: a line past the last board: the number of stages is fixed at 31 "
              "(STAGE_COUNT in base/GameFacts.h), the last one being the random stage, which has no board; the game "
              "never reads this line",
              1},
        Fault{"font missing",
              {FONT_FILE, -1, ""},
              std::string(FONT_FILE) + ":1:1: error: cannot open the font, the game loads it",
              1},
        Fault{"font that is no font",
              {FONT_FILE, -1, "not a font"},
              std::string(FONT_FILE) + ":1:1: error: cannot open the font, the game loads it",
              1},
        Fault{"picture the game shows cut short",
              {"random.png", -2, std::string(200, '.')},
              "random.png:1:1: error: cannot decode the image, the game loads it",
              1},
        // warnings
        Fault{"unknown stage key",
              {STAGES, 10, "B,0,0,0<F,0,0,0<X,1<S,0,1,0<G,0<n"},
              "Stage/StageData.txt:10:17: warning: unknown key \"X\", the entry is skipped",
              0},
        Fault{"unknown shop key",
              {SHOPS, 2, "N,shop,G,400,M,100,700,S,1,Q"},
              "Shop/ShopData.txt:2:28: warning: unknown key \"Q\" is skipped",
              0},
        Fault{"unknown board key",
              {BOARDS, 2, "L,1,W,3,X,T,board.png,S,あめ"},
              "Select/Data.txt:2:9: warning: unknown key \"X\" is skipped",
              0},
        Fault{"shelter past its column",
              {SHOPS, 2, "N,shop,G,400,M,100,900,S,1"},
              "Shop/ShopData.txt:2:14: warning: shelter span 100..900 lies outside the building's column 0..800",
              0},
        Fault{"comment glyph the font lacks",
              {BOARDS, 3, "L,1,W,3,T,board.png,S,あめ\xF0\x9F\x98\x80"},
              "Select/Data.txt:3:25: warning: the comment font has no glyph for U+1F600",
              0},
        Fault{"board picture of another size",
              {BOARDS, 4, "L,1,W,3,T,small.png,S,あめ"},
              "Select/Data.txt:4:11: warning: picture \"small.png\" is 8 x 40, the other boards' are 800 x 560",
              0}));

TEST(StageCheck, CleanFixtureAndShippedResourcesGiveNoProblem) {
    {
        // Built in its own block, so its folder is removed before the shipped resources are
        // checked.
        const Fixture fixture;
        const auto [lines, status] = fixture.check();
        EXPECT_EQ(lines, std::vector<std::string>{});
        EXPECT_EQ(status, 0);
    }
    std::ostringstream out;
    std::ostringstream err;
    // The real shipped folder, checked directly rather than through links: it must give no output
    // and status 0.
    EXPECT_EQ(StageTool::run({"check", SHIPPED.string()}, out, err), 0);
    EXPECT_EQ(out.str(), "");
}

// A fault in every token of a megabyte line: each is kept once, in time
// linear in their number (looking each up among all found before took
// minutes here).
// A catalogue must translate every board's comment, and each of its entries
// must still match a text the game shows.
TEST(StageCheck, CommentsWithoutTranslationAndStaleEntriesAreNamedWhereTheyStand) {
    // Cases run in a loop rather than as parameters, each with a catalogue of its own.
    struct Case {
        const char* what;
        Line board; // number 0: no board changed
        std::string catalogue;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"every comment translated", {BOARDS, 0, ""}, Fixture::CATALOGUE, {}},
        {"a comment without a translation",
         {BOARDS, 3, "L,1,W,3,T,board.png,S,かさ@ない"},
         Fixture::CATALOGUE,
         {"Select/Data.txt:3:23: warning: the comment has no translation in locale/en.po (see docs/STAGES.md)"}},
        {"an entry that matches no text",
         {BOARDS, 0, ""},
         std::string(Fixture::CATALOGUE) + "\nmsgid \"\"\n\"あめ\\n\"\n\"やんだ\\n\"\nmsgstr \"It stopped\\n\"\n",
         {"locale/en.po:10:1: warning: the entry matches no text the game shows any more"}},
        {"a translation the font cannot draw",
         {BOARDS, 0, ""},
         "msgid \"\"\n\"あめ\\n\"\n\"ふる\\n\"\nmsgstr \"雨 \xF0\x9F\x98\x80\\n\"\n",
         {"locale/en.po:1:1: warning: the translation's font (fonts/Quicksand-Bold.ttf) has no glyph for U+96E8",
          "locale/en.po:1:1: warning: the translation's font (fonts/Quicksand-Bold.ttf) has no glyph for U+1F600"}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, destroyed before the next is built, so no catalogue or
        // board change carries over. This also matters because every fixture uses the same folder
        // name.
        Fixture fixture;
        fixture.addCatalogue(c.catalogue);
        // Number 0 leaves the boards as the constructor wrote them.
        if (c.board.number > 0) fixture.replace(c.board);
        const auto [lines, status] = fixture.check();
        EXPECT_EQ(lines, c.expected) << c.what;
        // Missing translations and stale entries are warnings only, so the status stays 0 in every
        // case.
        EXPECT_EQ(status, 0) << c.what;
    }
}

TEST(StageCheck, AMegabyteLineOfFaultsFinishes) {
    Fixture fixture;
    const std::size_t tokens = 500000;
    // The base line is 21 bytes long, so the first added "9" stands at byte 23, after its comma at
    // 22. Each ",9" adds 2 bytes, so the last "9" stands at the line's final byte, line.size().
    // The line comes to about one megabyte.
    std::string line = "N,spare,G,0,M,0,0,S,0";
    for (std::size_t i = 0; i < tokens; ++i) line += ",9";
    fixture.replace({SHOPS, 3, line});
    const auto [lines, status] = fixture.check();
    EXPECT_EQ(status, 0);
    // One warning per added token, none merged and none dropped; a quadratic lookup over the found
    // faults would take far longer here.
    ASSERT_EQ(lines.size(), tokens);
    EXPECT_EQ(lines.front(), "Shop/ShopData.txt:3:23: warning: unknown key \"9\" is skipped");
    EXPECT_EQ(lines.back(),
              "Shop/ShopData.txt:3:" + std::to_string(line.size()) + ": warning: unknown key \"9\" is skipped");
}

TEST(StageCheck, MissingFileIsOneErrorAndBadUsageExitsWithTwo) {
    // A real, empty folder, named after the process like the fixtures, so every data file and
    // every loaded file is missing.
    const fs::path empty = fs::temp_directory_path() / ("stage-check-empty-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(StageTool::run({"check", empty.string()}, out, err), 1);
    // Each data file once, and every file the game loads by its own name.
    for (const std::string& line : std::vector<std::string>{
             "Select/Data.txt:1:1: error: the file is missing\n", "Shop/ShopData.txt:1:1: error: the file is missing\n",
             "Stage/StageData.txt:1:1: error: the file is missing\n",
             "Music/title.mp3:1:1: error: cannot find the sound, the game loads it\n",
             std::string(FONT_FILE) + ":1:1: error: cannot open the font, the game loads it\n"}) {
        // Each expected line, line feed included, must appear somewhere in the output; the order
        // of the messages is not checked.
        EXPECT_NE(out.str().find(line), std::string::npos) << line;
    }
    std::size_t missing = 0;
    // Counts each place where the phrase occurs, searching on from one byte past the last match.
    for (std::size_t at = out.str().find("the file is missing"); at != std::string::npos;
         at = out.str().find("the file is missing", at + 1)) {
        ++missing;
    }
    // Exactly the three data files are reported as missing. Sounds and the font missing are
    // reported in their own words, checked above.
    EXPECT_EQ(missing, 3u) << "each data file once";
    fs::remove_all(empty);

    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {}, {"lint"}, {"check", "a", "b"}, {"render", "31", "x.png"}, {"solve", "x"}, {"solve", "--seeds", "0"}}) {
        std::ostringstream ignored;
        // The output stream is thrown away per call, while err is shared and only the status is
        // compared.
        EXPECT_EQ(StageTool::run(usage, ignored, err), 2) << ::testing::PrintToString(usage);
    }
}

} // namespace
