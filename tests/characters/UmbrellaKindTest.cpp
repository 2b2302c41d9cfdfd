#include "characters/UmbrellaKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

TEST(UmbrellaKindTest, EachKindHasItsImageAndNoOtherValueHasOne) {
    EXPECT_STREQ(UmbrellaKind::image(UmbrellaKind::MOB), "GameScene/umbrellaMob.png");
    EXPECT_STREQ(UmbrellaKind::image(UmbrellaKind::MAN), "GameScene/umbrellaman_0.png");
    // A person whose kind was never drawn leaves no copy behind a door.
    for (int other : {-1, 2, 7}) EXPECT_EQ(UmbrellaKind::image(other), nullptr) << other;
}

// Over many generators every patience stays in its kind's range and reaches
// both ends; any kind but MOB is patient like MAN.
TEST(UmbrellaKindTest, PatienceCoversItsKindsRangeEndsIncluded) {
    const struct {
        int kind;
        int low;
        int high;
    } cases[] = {{UmbrellaKind::MOB, 180, 360}, {UmbrellaKind::MAN, 240, 420}, {5, 240, 420}};
    for (const auto& c : cases) {
        int lowest = 1 << 30;
        int highest = -1;
        for (std::uint32_t seed = 0; seed < 5000; ++seed) {
            std::mt19937 generator(seed);
            const int patience = UmbrellaKind::drawPatience(c.kind, generator);
            lowest = std::min(lowest, patience);
            highest = std::max(highest, patience);
        }
        EXPECT_EQ(lowest, c.low) << "kind " << c.kind;
        EXPECT_EQ(highest, c.high) << "kind " << c.kind;
    }
}

} // namespace
