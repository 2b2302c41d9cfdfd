// Input: a translation catalogue, as a translator's tool or a careless edit
// might leave it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Catalogue.h"
#include "support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Catalogue catalogue(std::string(reinterpret_cast<const char*>(data), size));
    int previousLine = 0;
    for (const Catalogue::Entry& entry : catalogue.getEntries()) {
        FUZZ_CHECK(!entry.source.empty() && !entry.translation.empty());
        // A template's translation reads the same arguments, so it can be formatted safely.
        FUZZ_CHECK(Catalogue::directivesOf(entry.source) == Catalogue::directivesOf(entry.translation));
        FUZZ_CHECK(entry.line > previousLine);
        previousLine = entry.line;
        FUZZ_CHECK(catalogue.has(entry.source));
    }
    // The first entry of a text wins; a text without one stays as it is.
    for (auto it = catalogue.getEntries().rbegin(); it != catalogue.getEntries().rend(); ++it) {
        bool earlier = false;
        for (const Catalogue::Entry& entry : catalogue.getEntries()) {
            if (&entry == &*it) break;
            earlier = earlier || entry.source == it->source;
        }
        FUZZ_CHECK(!earlier);
        FUZZ_CHECK(catalogue.translate(it->source) == it->translation);
    }
    FUZZ_CHECK(catalogue.translate("\x01not a text") == "\x01not a text" || catalogue.has("\x01not a text"));
    return 0;
}
