// Checks the resource folder against the game: every file it loads is there
// and decodes, the data files read the way the game reads them and describe
// playable stages, the font covers every text on screen, and the pictures
// whose sizes become hit boxes have the sizes the layout relies on.
//
// It reads the data files with its own small readers on purpose: it builds
// on its own (cmake -S tests/resources) and must not trust the code it
// checks. Keep those readers in step with the game's: world/Split.cpp,
// world/DataLine.cpp, world/ShopBase.cpp, world/MapCreator.cpp and
// frontend/StageItem.cpp. The layout figures are the game's own constants,
// read from its headers (only their values: nothing of the game is linked).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/GameFacts.h"
#include "characters/UmbrellaCreator.h"
#include "characters/WalkAnimation.h"
#include "frontend/StageLayer.h"
#include "gameplay/GameLayer.h"
#include "support/TextFile.h"
#include "world/MapCreator.h"

namespace {

using testsupport::cut;

// Every relative resource name below is resolved against this build-time folder.
const std::string RES = RESOURCE_DIR;

// Screen layout the pictures have to fit (design points, y up).
constexpr double SCREEN_HEIGHT = SCREEN_SIZE.height;
constexpr double GROUND_LINE = MapCreator::GROUND_LINE;
constexpr double PLAYER_SCALE = WalkAnimation::FIGURE_SCALE;
constexpr double PLAYER_Y = GameLayer::PLAYER_START.y;
constexpr double GOAL_Y = GameLayer::GOAL_HEIGHT;
constexpr double PERSON_SCALE = UmbrellaCreator::PERSON_SCALE;
constexpr double PERSON_Y = SCREEN_SIZE.height * STREET_HEIGHT;
constexpr double COLUMN = MapCreator::COLUMN_WIDTH;
constexpr double START_X = GameLayer::PLAYER_START.x;
// Column k starts at COLUMN * k, so this is the start x measured from the left edge of column 1.
// It is compared with the start building's eave span, which is given within its own column.
constexpr double START_BUILDING_X = START_X - COLUMN;
constexpr double WHEEL_RADIUS = StageLayer::WHEEL_RADIUS;
// Angle between neighbouring boards on the wheel: STAGE_COUNT boards leave STAGE_COUNT - 1 gaps
// across the span.
constexpr double BOARD_STEP = StageLayer::BOARD_ANGLE_SPAN / (STAGE_COUNT - 1);
constexpr double BOARD_SCALE = StageLayer::BOARD_SCALE;
constexpr double SELECTED_SCALE = StageLayer::SELECTED_SCALE;

std::string readFile(const std::string& rel) { return testsupport::readFile(RES + "/" + rel); }

// True when the file can be opened for reading.
bool exists(const std::string& rel) { return std::ifstream(RES + "/" + rel).good(); }

// Fills a 64-byte buffer, so results longer than 63 characters are cut short. For example,
// format("building_%d.png", 7) gives "building_7.png".
std::string format(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// keys records which of the four known keys appeared, so a test can demand exactly G, M, N and S.
struct Building {
    std::string name;
    double entrance = 0, left = 0, right = 0;
    int isShop = 0;
    std::set<char> keys;
};

// Reads a shop line token by token, the way the buildings are made.
Building parseBuilding(const std::string& line) {
    Building b;
    auto tok = cut(line, ',');
    for (size_t i = 0; i < tok.size(); ++i) {
        char key = tok[i].empty() ? '\0' : tok[i][0];
        auto value = [&](size_t k) { return k < tok.size() ? tok[k] : std::string(); };
        if (key == 'G') {
            b.entrance = std::atof(value(++i).c_str());
        } else if (key == 'M') {
            b.left = std::atof(value(i + 1).c_str());
            b.right = std::atof(value(i + 2).c_str());
            i += 2;
        } else if (key == 'N') {
            b.name = value(++i);
        } else if (key == 'S') {
            // Only exactly 1 marks a shop; any other number, or no value at all, gives 0.
            b.isShop = std::atoi(value(++i).c_str()) == 1 ? 1 : 0;
        } else {
            // Skips the insert below, so unknown tokens never show up in keys.
            continue;
        }
        b.keys.insert(key);
    }
    return b;
}

// Line n of the shop data becomes building n, whose picture is building_n.png.
std::vector<Building> loadBuildings() {
    std::vector<Building> out;
    for (const auto& line : cut(readFile("Shop/ShopData.txt"), '\n')) out.push_back(parseBuilding(line));
    return out;
}

struct Stage {
    // A later entry with the same key replaces an earlier one.
    std::map<char, std::vector<int>> rows; // B, F, S, G entries read before the end entry
    bool ended = false;
};

// Entries are split on '<'. The first character of each entry is its key, and its comma-separated
// numbers follow. Reading stops at the first entry starting with 'n'. For example,
// "<S,3,1,4<G,0<n" gives S {3,1,4}, G {0} and ended true.
Stage parseStage(const std::string& line) {
    Stage s;
    for (const auto& entry : cut(line, '<')) {
        if (entry.empty()) continue;
        if (entry[0] == 'n') {
            s.ended = true;
            break;
        }
        auto tok = cut(entry, ',');
        std::vector<int> values;
        // Token 0 is the key itself. A token that is not a number becomes 0 through atoi.
        for (size_t i = 1; i < tok.size(); ++i) values.push_back(std::atoi(tok[i].c_str()));
        s.rows[entry[0]] = values;
    }
    return s;
}

std::vector<Stage> loadStages() {
    std::vector<Stage> out;
    for (const auto& line : cut(readFile("Stage/StageData.txt"), '\n')) out.push_back(parseStage(line));
    return out;
}

std::vector<std::vector<std::string>> loadSelectLines() {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : cut(readFile("Select/Data.txt"), '\n')) out.push_back(cut(line, ','));
    return out;
}

// Fields alternate key, value, key, value. This returns the value after the first key whose first
// character matches, or an empty string if none does. A trailing key with no value is never
// matched.
std::string selectValue(const std::vector<std::string>& fields, char key) {
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        if (!fields[i].empty() && fields[i][0] == key) return fields[i + 1];
    return {};
}

// The byte count comes from the lead byte: below 0x80 is one byte, 110xxxxx is two, 1110xxxx is
// three, anything else is four. Each following byte adds six bits. For example, "あ" is E3 81 82:
// 0x03, then 0xC1, then 0x3042. A sequence cut short by the string's end keeps only the bits it
// has.
std::vector<Uint32> codePoints(const std::string& utf8) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        Uint32 cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        // i may step past the end on a cut-short sequence; the loop test still ends the scan.
        i += len;
    }
    return out;
}

// A stage's goal x and the frames spent in the rain walking straight right
// from the start to it, with the game's shelter and goal rules.
struct Walk {
    double goalX = 0;
    int exposed = 0;
};

// The G row's first value is the goal's index among shops, counted in street order. The goal x is
// that column's left edge plus the building's entrance. The walk then steps 10 points from START_X
// + 10 and stops as soon as the goal lies within halfWidth of x on either side. Every earlier step
// not strictly inside some building's eaves adds one exposed frame.
Walk walkStraight(const Stage& st, const std::vector<Building>& buildings, double halfWidth) {
    const auto& row = st.rows.at('S');
    std::vector<int> shopColumns;
    for (size_t k = 0; k < row.size(); ++k)
        if (buildings.at(row[k]).isShop == 1) shopColumns.push_back(static_cast<int>(k));
    // at() throws if the goal index is not below the number of shops in the row.
    int col = shopColumns.at(st.rows.at('G').at(0));
    Walk w;
    w.goalX = COLUMN * col + buildings.at(row[col]).entrance;
    for (double x = START_X + 10;; x += 10) {
        // For example, with halfWidth 60 and a goal at 2000, x = 1940 is the first step that
        // stops: 1880 <= 2000 <= 2000.
        if (x - halfWidth <= w.goalX && w.goalX <= x + halfWidth) break;
        bool dry = false;
        for (size_t k = 0; k < row.size(); ++k) {
            const auto& b = buildings.at(row[k]);
            // The comparisons are strict, so standing exactly on an eave edge counts as rain.
            dry = dry || (COLUMN * k + b.left < x && x < COLUMN * k + b.right);
        }
        if (!dry) ++w.exposed;
    }
    return w;
}

// Runs once around the whole test program: SDL, SDL_image and SDL_ttf start before the first test
// and shut down in reverse order after the last.
class Sdl : public ::testing::Environment {
public:
    void SetUp() override {
        // decoding needs a mixer, not a sound card
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // IMG_Init returns the set of loaders that started, so the PNG bit is tested on its own.
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    void TearDown() override {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};
// Registered during static initialisation; Google Test takes ownership of the environment object.
[[maybe_unused]] const auto* const SDL_ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new Sdl);

struct Image {
    int w = 0, h = 0;
};

// A picture that fails to load reads as 0 by 0, which then fails the size expectations that use
// it.
Image imageSize(const std::string& rel) {
    SDL_Surface* s = IMG_Load((RES + "/" + rel).c_str());
    if (!s) return {};
    Image out{s->w, s->h};
    SDL_FreeSurface(s);
    return out;
}

// RGBA pixels of a picture, for the checks that look inside one.
struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
    // Row-major, four bytes per pixel: pixel (x, y) starts at (y * w + x) * 4.
    const Uint8* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Pixels pixels(const std::string& rel) {
    Pixels p;
    SDL_Surface* s = IMG_Load((RES + "/" + rel).c_str());
    if (!s) return p;
    // On little-endian machines this format stores bytes as R, G, B, A, which is the order the
    // brightness and alpha checks index.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    // Copied row by row because a surface's pitch can be wider than w * 4.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * c->w * 4], static_cast<Uint8*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return p;
}

// Pictures the game asks for by fixed name, whatever the data files say.
const std::vector<std::string> FIXED_IMAGES = {
    "GameScene/arukuRight1.png",
    "GameScene/arukuRight2.png",
    "GameScene/arukuRight3.png",
    "GameScene/arukuLeft1.png",
    "GameScene/arukuLeft2.png",
    "GameScene/arukuLeft3.png",
    "GameScene/umbrellaMob.png",
    "GameScene/umbrellaman_0.png",
    "GameScene/hatena.png",
    "GameScene/ikari.png",
    "GameScene/HPwaku.png",
    "GameScene/HPwaku2.png",
    "rain.png",
    "title.png",
    "tapS.png",
    "random.png",
    "umbrella_0.png",
    "stageMask.png",
    "StageBoard_comment.png",
};

const std::vector<std::string> MUSIC = {"Music/title.mp3", "Music/sentaku.mp3", "Music/gameScene.mp3"};
const std::vector<std::string> EFFECTS = {"Music/button.mp3", "Music/dekusi.mp3", "Music/dekusi2.mp3"};

// Every picture name the game can ask for, given the data files.
std::set<std::string> imagesTheGameLoads() {
    std::set<std::string> names(FIXED_IMAGES.begin(), FIXED_IMAGES.end());
    for (size_t n = 0; n < loadBuildings().size(); ++n) names.insert(format("building_%d.png", static_cast<int>(n)));
    for (const auto& st : loadStages()) {
        static const std::pair<char, const char*> ROWS[] = {
            {'B', "background_%d.png"}, {'F', "floor_%d.png"}, {'S', "building_%d.png"}};
        for (const auto& [key, pattern] : ROWS) {
            auto it = st.rows.find(key);
            if (it == st.rows.end()) continue;
            for (int v : it->second) names.insert(format(pattern, v));
        }
    }
    for (const auto& fields : loadSelectLines()) {
        std::string t = selectValue(fields, 'T');
        // A board without a T picture adds nothing here; the board test reports it.
        if (!t.empty()) names.insert(t);
    }
    return names;
}

// ---------------------------------------------------------------------------

TEST(ResourceFiles, EveryPictureTheGameLoadsDecodesWithAlpha) {
    // ASSERT stops this test at the first picture that does not load.
    for (const auto& name : imagesTheGameLoads()) {
        SCOPED_TRACE(name);
        SDL_Surface* s = IMG_Load((RES + "/" + name).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // A non-zero alpha mask means the decoded surface carries an alpha channel.
        EXPECT_NE(s->format->Amask, 0u) << "needs an alpha channel";
        SDL_FreeSurface(s);
    }
}

// MPEG-1 Layer III frames at 44.1 kHz from the first frame to the last byte:
// a truncated or re-tagged file breaks the chain. Returns the play time.
double mp3Seconds(const std::string& bytes, std::string& problem) {
    static const int BITRATES[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    size_t pos = 0;
    if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() > 10) {
        // The tag size is stored seven bits per byte and leaves out the 10-byte header. For
        // example, size bytes 00 00 02 01 give 2 << 7 | 1 = 257, so the frames start at byte 267.
        pos = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    }
    int frames = 0;
    while (pos + 4 <= bytes.size()) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[pos + k]); };
        // 0xFA and 0xFB both pass the mask: the version bits say MPEG-1, the layer bits say Layer
        // III, and the CRC bit may be either.
        if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) {
            problem = "no MPEG-1 Layer III frame at byte " + std::to_string(pos);
            return 0;
        }
        int bitrate = BITRATES[b(2) >> 4];
        // Table index 0 (free format) and index 15 both read as 0 and are refused. Sample-rate
        // bits 00 mean 44.1 kHz.
        if (bitrate == 0 || ((b(2) >> 2) & 3) != 0) {
            problem = "bad bitrate or not 44.1 kHz at byte " + std::to_string(pos);
            return 0;
        }
        pos += 144 * bitrate * 1000 / 44100 + ((b(2) >> 1) & 1);
        ++frames;
    }
    // Also reported when the last frame runs past the end of the data, since pos then exceeds the
    // size.
    if (pos != bytes.size()) problem = "trailing bytes after the last frame";
    return frames * 1152.0 / 44100.0;
}

TEST(ResourceFiles, MusicAndEffectsAreMp3OfTheRightLength) {
    struct Case {
        std::string name;
        double minSeconds, maxSeconds;
    };
    // dekusi plays four times a second while the player is in the rain
    const std::vector<Case> cases = {
        {"Music/title.mp3", 30, 90},     {"Music/sentaku.mp3", 30, 90},    {"Music/gameScene.mp3", 30, 90},
        {"Music/button.mp3", 0.03, 0.5}, {"Music/dekusi.mp3", 0.03, 0.25}, {"Music/dekusi2.mp3", 0.05, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        double seconds = mp3Seconds(readFile(c.name), problem);
        EXPECT_EQ(problem, "");
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
}

TEST(ResourceFiles, SoundsDecodeThroughTheMixer) {
    // A missing MP3 decoder skips the test instead of failing it.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) GTEST_SKIP() << "no MP3 decoder in this SDL_mixer";
    // Opened on the dummy driver chosen in Sdl::SetUp, so no sound card is needed.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const auto& name : MUSIC) {
        SCOPED_TRACE(name);
        Mix_Music* m = Mix_LoadMUS((RES + "/" + name).c_str());
        EXPECT_NE(m, nullptr) << Mix_GetError();
        if (m) Mix_FreeMusic(m);
    }
    for (const auto& name : EFFECTS) {
        SCOPED_TRACE(name);
        Mix_Chunk* c = Mix_LoadWAV((RES + "/" + name).c_str());
        ASSERT_NE(c, nullptr) << Mix_GetError();
        // decoded to 16-bit stereo: the sound must not be silent
        const Sint16* s = reinterpret_cast<const Sint16*>(c->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < c->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        // 3000 is about 9 percent of the 32767 full scale.
        EXPECT_GT(peak, 3000);
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

TEST(ResourceFiles, FontHasEveryGlyphOnScreen) {
    // Every fixed screen text is checked, along with every board comment from the select data.
    TTF_Font* font = TTF_OpenFont((RES + "/" + FONT_FILE).c_str(), 40);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::vector<std::string> texts = {
        "!!クリア!!",   "あまりぬれなかった！",         "スコアは0123456789",      "ヤッタネ!!", "!!ミス!!",
        "ぬれすぎた!!", "いったん帰ってまた今度いこう", "アイアイガサって大変...", "non letter", "random",
    };
    for (const auto& fields : loadSelectLines()) texts.push_back(selectValue(fields, 'S'));
    for (const auto& text : texts) {
        for (Uint32 cp : codePoints(text)) {
            if (cp == '@') continue; // row break, never drawn
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << std::hex << cp << " in " << text;
        }
    }
    TTF_CloseFont(font);
}

// A carriage return would end up inside the last token of each line, because the readers split on
// '\n' only.
TEST(DataFiles, UseLineFeedsOnly) {
    for (const char* name : {"Shop/ShopData.txt", "Stage/StageData.txt", "Select/Data.txt"}) {
        std::string text = readFile(name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find('\r'), std::string::npos) << name;
    }
}

TEST(DataFiles, EveryBuildingHasItsPictureDoorAndEaves) {
    auto buildings = loadBuildings();
    ASSERT_FALSE(buildings.empty());
    for (size_t n = 0; n < buildings.size(); ++n) {
        const auto& b = buildings[n];
        SCOPED_TRACE("building " + std::to_string(n) + " " + b.name);
        // Exactly these four keys: a missing one would leave its value at 0, and an extra one
        // would be ignored by the reader.
        EXPECT_EQ(b.keys, (std::set<char>{'G', 'M', 'N', 'S'}));
        EXPECT_FALSE(b.name.empty());
        EXPECT_LE(0, b.left);
        EXPECT_LE(b.left, b.right);
        EXPECT_LE(b.right, COLUMN);
        EXPECT_LE(0, b.entrance);
        EXPECT_LE(b.entrance, COLUMN);
        // a column stands on the ground line and stays below the top of the screen
        Image img = imageSize(format("building_%d.png", static_cast<int>(n)));
        EXPECT_EQ(img.w, COLUMN);
        EXPECT_GT(img.h, 0);
        // The column's bottom sits on the ground line; the half point allows a top edge at the
        // screen's top pixel centre.
        EXPECT_LE(GROUND_LINE + img.h, SCREEN_HEIGHT + 0.5);
    }
}

TEST(DataFiles, EveryStageIsCompleteAndStartsDry) {
    auto buildings = loadBuildings();
    auto stages = loadStages();
    ASSERT_EQ(stages.size(), static_cast<size_t>(STAGE_COUNT)) << "stages 0 to 29 and the random stage 30";
    // Half the player's on-screen width, used as the goal's reach on each side.
    const double half = imageSize("GameScene/arukuRight2.png").w * PLAYER_SCALE / 2;
    for (size_t n = 0; n < stages.size(); ++n) {
        const auto& st = stages[n];
        SCOPED_TRACE("stage " + std::to_string(n));
        EXPECT_TRUE(st.ended) << "no end entry";
        // ASSERT, because the checks below read these rows with at().
        for (char key : {'B', 'F', 'S', 'G'}) ASSERT_EQ(st.rows.count(key), 1u) << key;
        const auto& row = st.rows.at('S');
        ASSERT_GE(row.size(), 2u);
        // Checked before buildings[] is indexed with these numbers below.
        for (int b : row) ASSERT_TRUE(b >= 0 && static_cast<size_t>(b) < buildings.size()) << b;
        EXPECT_EQ(st.rows.at('B').size(), st.rows.at('F').size());
        // The scenery has to run at least as far as the street of buildings.
        EXPECT_GE(st.rows.at('F').size(), row.size());

        // the player waits out the fade at x 960, in column 1
        const auto& start = buildings[row[1]];
        // Both eaves of column 1's building must enclose the start point, so the player starts
        // under shelter.
        EXPECT_LT(start.left, START_BUILDING_X);
        EXPECT_GT(start.right, START_BUILDING_X);

        // the goal names a shop that is placed, and the street goes on past it
        ASSERT_FALSE(st.rows.at('G').empty());
        int goal = st.rows.at('G')[0];
        int shops = 0, goalColumn = -1;
        for (size_t k = 0; k < row.size(); ++k) {
            if (buildings[row[k]].isShop != 1) continue;
            // The goal value counts shops from 0 in street order; goalColumn becomes the column of
            // that shop.
            if (shops == goal) goalColumn = static_cast<int>(k);
            ++shops;
        }
        ASSERT_GE(goal, 0);
        ASSERT_LT(goal, shops);
        // Counts the columns to the right of the goal column.
        EXPECT_GE(static_cast<int>(row.size()) - 1 - goalColumn, 2) << "columns after the goal";
        EXPECT_GT(walkStraight(st, buildings, half).goalX, START_X + half) << "goal behind the start";
    }
}

TEST(DataFiles, FirstStagesCanBeWalkedStraightThrough) {
    // the frame in the rain after the starting dryness is spent loses the stage
    auto buildings = loadBuildings();
    auto stages = loadStages();
    ASSERT_GE(stages.size(), 3u);
    const double half = imageSize("GameScene/arukuRight2.png").w * PLAYER_SCALE / 2;
    // Starts under shelter, so only the walk's own exposed frames count against the dryness.
    for (size_t n = 0; n < 3; ++n) EXPECT_LT(walkStraight(stages[n], buildings, half).exposed, STARTING_DRYNESS) << n;
}

TEST(DataFiles, EveryBoardHasPictureCommentAndStreetLength) {
    auto lines = loadSelectLines();
    auto stages = loadStages();
    // The select data holds one line per board before the random one.
    ASSERT_EQ(lines.size(), static_cast<size_t>(RANDOM_STAGE)) << "boards 0 to 29; board 30 is the random one";
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto& fields = lines[n];
        SCOPED_TRACE("board " + std::to_string(n));
        // An odd count means the last key has no value, which selectValue would never return.
        EXPECT_EQ(fields.size() % 2, 0u) << "a key without its value";
        std::string picture = selectValue(fields, 'T');
        EXPECT_TRUE(exists(picture)) << picture;
        std::string comment = selectValue(fields, 'S');
        auto rows = cut(comment, '@');
        EXPECT_GE(rows.size(), 1u);
        EXPECT_LE(rows.size(), 4u);
        // Each row of a board comment is at most 12 characters, and there are at most four rows,
        // matching the panel check below.
        for (const auto& r : rows) EXPECT_LE(codePoints(r).size(), 12u) << r;
        int level = std::atoi(selectValue(fields, 'L').c_str());
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 5);
        // The W field must equal the number of building columns of the stage with the same number.
        if (n < stages.size() && stages[n].rows.count('S')) {
            EXPECT_EQ(std::atoi(selectValue(fields, 'W').c_str()), static_cast<int>(stages[n].rows.at('S').size()));
        }
    }
}

TEST(Pictures, WalkCycleStandsOnTheStreet) {
    Image stand = imageSize("GameScene/arukuRight2.png");
    for (const char* side : {"Right", "Left"}) {
        for (int i = 1; i <= 3; ++i) {
            Image img = imageSize(std::string("GameScene/aruku") + side + std::to_string(i) + ".png");
            // All six walk frames must match the standing frame's size, so the player's hit box
            // stays the same size while walking.
            EXPECT_EQ(img.w, stand.w);
            EXPECT_EQ(img.h, stand.h);
        }
    }
    const double halfH = stand.h * PLAYER_SCALE / 2;
    // The player is drawn centred on PLAYER_Y, so the bottom edge is PLAYER_Y minus half the
    // scaled height.
    EXPECT_NEAR(PLAYER_Y - halfH, GROUND_LINE, 8) << "feet meet the street";
    EXPECT_GE(PLAYER_Y + halfH, GOAL_Y) << "the box must reach the door point";
    EXPECT_GE(stand.w * PLAYER_SCALE, 100);
    EXPECT_LE(stand.w * PLAYER_SCALE, 140);
}

TEST(Pictures, LeftWalkMirrorsTheRightWalk) {
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Pixels r = pixels("GameScene/arukuRight" + std::to_string(i) + ".png");
        Pixels l = pixels("GameScene/arukuLeft" + std::to_string(i) + ".png");
        ASSERT_EQ(r.w, l.w);
        ASSERT_EQ(r.h, l.h);
        size_t differ = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (std::abs(r.at(x, y)[3] - l.at(r.w - 1 - x, y)[3]) > 64) ++differ;
        // Fewer than 1 in 200 pixels may differ. For example, a 120 by 200 picture allows up to
        // 119.
        EXPECT_LT(differ, static_cast<size_t>(r.w) * r.h / 200);
    }
}

TEST(Pictures, PassersByStandOnTheStreet) {
    for (const char* name : {"GameScene/umbrellaMob.png", "GameScene/umbrellaman_0.png"}) {
        SCOPED_TRACE(name);
        Image img = imageSize(name);
        // Passers-by are centred at PERSON_Y, so the scaled half height down from there must reach
        // the ground line within 8 points.
        EXPECT_NEAR(PERSON_Y - img.h * PERSON_SCALE / 2, GROUND_LINE, 8);
        EXPECT_GE(img.w * PERSON_SCALE, 250) << "the umbrella is the shelter";
        EXPECT_LE(img.w * PERSON_SCALE, 400);
    }
}

TEST(Pictures, SceneryTilesFitTheColumnGrid) {
    std::set<int> backgrounds, floors;
    for (const auto& st : loadStages()) {
        // Only tiles some stage names are checked.
        if (st.rows.count('B')) backgrounds.insert(st.rows.at('B').begin(), st.rows.at('B').end());
        if (st.rows.count('F')) floors.insert(st.rows.at('F').begin(), st.rows.at('F').end());
    }
    ASSERT_FALSE(backgrounds.empty());
    ASSERT_FALSE(floors.empty());
    for (int n : backgrounds) {
        Image img = imageSize(format("background_%d.png", n));
        EXPECT_EQ(img.w, COLUMN) << n;
        // up to the centre of the screen's top pixel row
        EXPECT_GE(GROUND_LINE + img.h, SCREEN_HEIGHT - 0.5) << "background " << n << " reaches the top of the screen";
    }
    for (int n : floors) {
        Image img = imageSize(format("floor_%d.png", n));
        EXPECT_EQ(img.w, COLUMN) << n;
        // A floor tile fills the space from the screen bottom up to the ground line.
        EXPECT_NEAR(img.h, GROUND_LINE, 1) << n;
    }
}

TEST(Pictures, MarkerOverlapsOneBoardAtATime) {
    Image marker = imageSize("umbrella_0.png");
    std::vector<std::string> boards = {"random.png"};
    for (const auto& fields : loadSelectLines()) boards.push_back(selectValue(fields, 'T'));
    // Chord between two neighbouring board centres on the wheel: 2 R sin(angle / 2).
    const double step = 2 * WHEEL_RADIUS * std::sin(BOARD_STEP / 2);
    for (const auto& name : boards) {
        SCOPED_TRACE(name);
        Image b = imageSize(name);
        ASSERT_GT(b.w, 0);
        // the selected board keeps its size while it overlaps the marker; the
        // next board must not touch the marker before the selected one leaves
        double selectedReach = b.w * SELECTED_SCALE / 2 + marker.w / 2.0;
        double nextReach = b.w * BOARD_SCALE / 2 + marker.w / 2.0;
        // The selected board's reach plus the next board's reach must be shorter than the chord,
        // so the marker never touches two boards at once.
        EXPECT_LT(selectedReach + nextReach, step);
    }
}

TEST(Pictures, TintedPicturesAreLight) {
    // the game multiplies these by a colour: dark pixels would stay dark
    for (const char* name : {"GameScene/HPwaku.png", "rain.png"}) {
        SCOPED_TRACE(name);
        Pixels p = pixels(name);
        ASSERT_GT(p.w, 0);
        double sum = 0;
        double weight = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const Uint8* px = p.at(x, y);
                // Mean of R, G and B weighted by alpha, so transparent pixels count for nothing.
                sum += (px[0] + px[1] + px[2]) / 3.0 * px[3];
                weight += px[3];
            }
        ASSERT_GT(weight, 0);
        // 220 of 255 on the alpha-weighted mean.
        EXPECT_GT(sum / weight, 220);
    }
    Image bar = imageSize("GameScene/HPwaku.png");
    Image frame = imageSize("GameScene/HPwaku2.png");
    // The bar and its frame must have the same size.
    EXPECT_EQ(bar.w, frame.w);
    EXPECT_EQ(bar.h, frame.h);
}

TEST(Pictures, StageSelectPanelsFitTheirText) {
    Pixels mask = pixels("stageMask.png");
    ASSERT_EQ(mask.w, static_cast<int>(SCREEN_SIZE.width));
    ASSERT_EQ(mask.h, static_cast<int>(SCREEN_SIZE.height));
    size_t open = 0, closed = 0;
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x) (mask.at(x, y)[3] > 0 ? open : closed)++;
    EXPECT_GT(open, 0u);
    EXPECT_GT(closed, 0u);

    // the comment rows start at (192, 918) and run down, 40 points each,
    // at most 12 characters wide; the panel is centred on (384, 648)
    Image panel = imageSize("StageBoard_comment.png");
    // The panel's left edge must lie left of the first character, and its right edge past 12
    // characters of 40 points.
    EXPECT_LT(384 - panel.w / 2.0, 192);
    EXPECT_GT(384 + panel.w / 2.0, 192 + 12 * 40);
    EXPECT_GT(648 + panel.h / 2.0, 918);
    // The panel's lower edge must fall below 718, which is 918 less four rows of 50.
    EXPECT_LT(648 - panel.h / 2.0, 918 - 4 * 50);
}

} // namespace
