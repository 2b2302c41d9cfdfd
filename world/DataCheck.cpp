/*
 * Keeps the listening check in a function-local static and collects the readers' problems into it
 * once each. Each DataCheck remembers the check it displaced and puts it back when destroyed, so
 * checks must end in reverse order of creation. Quiet raises a counter on whichever check listens
 * when it is made, and add drops problems while that counter is above zero.
 */
#include "world/DataCheck.h"

#include <algorithm>
#include <utility>

#include "base/Common.h"

namespace {

// A function-local static, so it is null until the first check is made.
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
    if (quiet_ > 0) return;
    std::string key = problem.file;
    // Newlines keep the file, place and message apart inside the key.
    key += '\n' + std::to_string(problem.line) + ':' + std::to_string(problem.column) + '\n' + problem.message;
    if (heard_.insert(std::move(key)).second) problems_.push_back(std::move(problem));
}

bool DataCheck::firstRead(const std::string& file, int index) {
    return read_.insert(file + '\n' + std::to_string(index)).second;
}

const std::vector<std::string>* DataCheck::keptLines(const std::string& file) const {
    const auto kept = lines_.find(file);
    return kept == lines_.end() ? nullptr : &kept->second;
}

const std::vector<std::string>& DataCheck::keepLines(const std::string& file, std::vector<std::string> lines) {
    return lines_[file] = std::move(lines);
}

bool DataCheck::decodes(const std::string& name) {
    const auto known = decodes_.find(name);
    if (known != decodes_.end()) return known->second;
    // The engine is asked only the first time per name; true or false, the answer is cached.
    const bool whole = cocos2d::TextureCache::getInstance().decodesWhole(name);
    decodes_.emplace(name, whole);
    return whole;
}

int DataCheck::errorCount() const {
    return static_cast<int>(std::count_if(problems_.begin(), problems_.end(),
                                          [](const Problem& p) { return p.severity == Severity::ERROR; }));
}

DataCheck::Quiet::Quiet() : check_(DataCheck::active()) {
    // The counter lets Quiets nest; each one holds on to the check that was active when it was
    // made.
    if (check_ != nullptr) ++check_->quiet_;
}

DataCheck::Quiet::~Quiet() {
    if (check_ != nullptr) --check_->quiet_;
}
