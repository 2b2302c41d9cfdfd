// Input: the whole stage list file.
#include <cstddef>
#include <cstdint>

#include "frontend/StageItem.h"
#include "support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    testsupport::FuzzEnvironment::get().addImages({"Select/board_00.png", "p.png"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::FuzzEnvironment& environment = testsupport::FuzzEnvironment::get();
    environment.write("Select/Data.txt", data, size);

    // create reads line 0 itself; every later line adds its rows.
    StageItem* item = StageItem::create(0);
    FUZZ_CHECK(item != nullptr);
    for (int index : testsupport::lineIndexes(data, size)) {
        item->loadEntry(index);
        // Every row of the comment ends in a line feed.
        FUZZ_CHECK(item->comment.empty() || item->comment.back() == '\n');
    }

    testsupport::FuzzEnvironment::releaseAll();
    return 0;
}
