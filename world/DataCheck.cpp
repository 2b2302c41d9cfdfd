#include "world/DataCheck.h"

#include <algorithm>
#include <utility>

namespace {

DataCheck*& listening() {
    static DataCheck* check = nullptr;
    return check;
}

} // namespace

DataCheck::DataCheck(GlyphTest glyphTest) : glyphTest_(std::move(glyphTest)), previous_(listening()) {
    listening() = this;
}

DataCheck::~DataCheck() { listening() = previous_; }

DataCheck* DataCheck::active() { return listening(); }

// The readers read a line again whenever it is used (board 1 with every
// stage's scenery, a building in every stage it stands in): a problem found
// again at the same place is kept once.
void DataCheck::add(Problem problem) {
    const auto same = [&problem](const Problem& p) {
        return p.file == problem.file && p.line == problem.line && p.column == problem.column &&
               p.message == problem.message;
    };
    if (std::none_of(problems_.begin(), problems_.end(), same)) problems_.push_back(std::move(problem));
}

int DataCheck::errorCount() const {
    return static_cast<int>(std::count_if(problems_.begin(), problems_.end(),
                                          [](const Problem& p) { return p.severity == Severity::ERROR; }));
}
