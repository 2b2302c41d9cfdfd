// Input: the whole record file, as a crash, a disk fault or a hand edit may
// leave it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/PlayerRecord.h"
#include "support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerRecord record;
    record.addTry(0, 1);
    const PlayerRecord before = record;
    std::string why;
    if (!PlayerRecord::read(text, record, why)) {
        // Refused: said why, and nothing half read.
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(record == before);
        return 0;
    }
    // Accepted: what it holds stays in range, and writing it gives a text
    // that reads back as the same record and writes the same again.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        const StageRecord& kept = record.stage(stage);
        FUZZ_CHECK(kept.best >= 0 && kept.best <= STARTING_DRYNESS);
        FUZZ_CHECK(kept.tries >= 0);
        FUZZ_CHECK(kept.cleared || kept.best == 0);
    }
    const std::string written = record.text();
    PlayerRecord again;
    FUZZ_CHECK(PlayerRecord::read(written, again, why));
    FUZZ_CHECK(again == record);
    FUZZ_CHECK(again.text() == written);
    return 0;
}
