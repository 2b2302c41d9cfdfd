/*
 * Tests RefPtr, a holder that keeps one engine reference on a Ref object, using Held objects that
 * can own another Held and report their destruction. A table drives each constructor, assignment,
 * reset and swap through a target on A and a source on B, then checks the reference counts and
 * what each pointer holds. Further tests pin the order of retain and release during assignment and
 * show that the old object dies after the pointer shows its new value. A last test covers
 * comparisons with raw pointers, const pointers and null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "cocos2d.h"
#include "cocos2d/RefPtr.h"
#include "support/EngineTest.h"

using namespace cocos2d;

namespace {

// An engine object that can hold another and says when it goes.
class Held : public Ref {
public:
    CC_CREATABLE;
    // Goes through createWithInit, so a new Held starts with the autorelease pool's single
    // reference.
    static Held* create() { return createWithInit<Held>(); }
    bool init() { return true; }
    ~Held() override {
        // Lets a test catch the moment of deletion and read other state from inside the
        // destructor.
        if (onDestroyed) onDestroyed();
    }

    // An owned reference, so one Held can be kept alive only through another.
    RefPtr<Held> inner;
    std::function<void()> onDestroyed;

protected:
    Held() = default;
};

static_assert(std::is_nothrow_move_constructible_v<RefPtr<Held>>, "containers must move, not copy, when they grow");
static_assert(std::is_nothrow_move_assignable_v<RefPtr<Held>>);
static_assert(!std::is_convertible_v<Held*, RefPtr<Held>>, "taking a reference is spelled out");

// Which of a and b a pointer should hold, or neither.
enum class Points { NOTHING, A, B };

// One operation on `target` (pointing at A) and `source` (pointing at B).
// What it returns is kept while the counts are read.
struct Case {
    const char* name;
    std::function<RefPtr<Held>(RefPtr<Held>& target, RefPtr<Held>& source, Held* a, Held* b)> operation;
    // Change to A's count from a baseline of 2, the pool's reference and target's.
    int countChangeA;
    int countChangeB;
    Points target;
    Points source;
    // What the operation's returned RefPtr should hold. It stays alive while the counts are read,
    // so its reference is counted.
    Points kept;
};

// In "copy assigned", target lets A go (-1) and takes B (+1), leaving both pointers on B. In "move
// assigned", source's reference on B is handed over, so B is unchanged and source ends empty.
const Case CASES[] = {
    {"default constructed", [](auto&, auto&, Held*, Held*) { return RefPtr<Held>(); }, 0, 0, Points::A, Points::B,
     Points::NOTHING},
    {"from a raw pointer", [](auto&, auto&, Held*, Held* b) { return RefPtr<Held>(b); }, 0, 1, Points::A, Points::B,
     Points::B},
    {"from null", [](auto&, auto&, Held*, Held*) { return RefPtr<Held>(nullptr); }, 0, 0, Points::A, Points::B,
     Points::NOTHING},
    {"copy constructed", [](auto&, auto& source, Held*, Held*) { return RefPtr<Held>(source); }, 0, 1, Points::A,
     Points::B, Points::B},
    {"move constructed", [](auto&, auto& source, Held*, Held*) { return RefPtr<Held>(std::move(source)); }, 0, 0,
     Points::A, Points::NOTHING, Points::B},
    {"copy destroyed",
     [](auto&, auto& source, Held*, Held*) {
         { RefPtr<Held> copy(source); }
         return RefPtr<Held>();
     },
     0, 0, Points::A, Points::B, Points::NOTHING},
    {"copy assigned",
     [](auto& target, auto& source, Held*, Held*) {
         target = source;
         return RefPtr<Held>();
     },
     -1, 1, Points::B, Points::B, Points::NOTHING},
    {"move assigned",
     [](auto& target, auto& source, Held*, Held*) {
         target = std::move(source);
         return RefPtr<Held>();
     },
     -1, 0, Points::B, Points::NOTHING, Points::NOTHING},
    {"raw pointer assigned",
     [](auto& target, auto&, Held*, Held* b) {
         target = b;
         return RefPtr<Held>();
     },
     -1, 1, Points::B, Points::B, Points::NOTHING},
    {"null assigned",
     [](auto& target, auto&, Held*, Held*) {
         target = nullptr;
         return RefPtr<Held>();
     },
     -1, 0, Points::NOTHING, Points::B, Points::NOTHING},
    {"reset",
     [](auto& target, auto&, Held*, Held*) {
         target.reset();
         return RefPtr<Held>();
     },
     -1, 0, Points::NOTHING, Points::B, Points::NOTHING},
    {"reset to another",
     [](auto& target, auto&, Held*, Held* b) {
         target.reset(b);
         return RefPtr<Held>();
     },
     -1, 1, Points::B, Points::B, Points::NOTHING},
    {"copy assigned to itself",
     [](auto& target, auto&, Held*, Held*) {
         RefPtr<Held>& same = target;
         target = same;
         return RefPtr<Held>();
     },
     0, 0, Points::A, Points::B, Points::NOTHING},
    {"move assigned to itself",
     [](auto& target, auto&, Held*, Held*) {
         RefPtr<Held>& same = target;
         target = std::move(same);
         return RefPtr<Held>();
     },
     0, 0, Points::A, Points::B, Points::NOTHING},
    {"its own object assigned",
     [](auto& target, auto&, Held* a, Held*) {
         target = a;
         return RefPtr<Held>();
     },
     0, 0, Points::A, Points::B, Points::NOTHING},
    {"its own object reset to",
     [](auto& target, auto&, Held* a, Held*) {
         target.reset(a);
         return RefPtr<Held>();
     },
     0, 0, Points::A, Points::B, Points::NOTHING},
    {"swapped",
     [](auto& target, auto& source, Held*, Held*) {
         target.swap(source);
         return RefPtr<Held>();
     },
     0, 0, Points::B, Points::A, Points::NOTHING},
};

class RefPtrTest : public testsupport::EngineTest {};

TEST_F(RefPtrTest, EachOperationMovesTheCountsItShould) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Held* a = Held::create(); // the pool keeps one reference to each
        Held* b = Held::create();
        {
            // Each pointer adds one reference, making the baseline count 2.
            RefPtr<Held> target(a);
            RefPtr<Held> source(b);
            const RefPtr<Held> kept = c.operation(target, source, a, b);
            auto pointee = [a, b](Points which) -> Held* {
                return which == Points::A ? a : which == Points::B ? b : nullptr;
            };
            EXPECT_EQ(a->getReferenceCount(), static_cast<unsigned int>(2 + c.countChangeA));
            EXPECT_EQ(b->getReferenceCount(), static_cast<unsigned int>(2 + c.countChangeB));
            EXPECT_EQ(target.get(), pointee(c.target));
            EXPECT_EQ(source.get(), pointee(c.source));
            EXPECT_EQ(kept.get(), pointee(c.kept));
        }
        // Every reference taken was given back.
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        // Drops the pool's reference, deleting a and b before the next case.
        AutoreleasePool::getInstance().clear();
    }
}

TEST_F(RefPtrTest, TheLastReferenceGoingDeletesTheObject) {
    bool destroyed = false;
    Held* object = Held::create();
    object->onDestroyed = [&destroyed] { destroyed = true; };
    {
        RefPtr<Held> held(object);
        // With the pool's reference gone, held is the only one.
        AutoreleasePool::getInstance().clear();
        EXPECT_FALSE(destroyed);
        RefPtr<Held> moved(std::move(held));
        EXPECT_FALSE(destroyed) << "a move hands the reference over";
    }
    // moved going out of scope dropped the last reference.
    EXPECT_TRUE(destroyed);
}

// The new object lives only through the old one; taking it must come before
// letting the old one go. AddressSanitizer sees the use after free otherwise.
TEST_F(RefPtrTest, AnObjectKeptAliveOnlyByTheOldOneSurvivesTheAssignment) {
    const std::pair<const char*, std::function<void(RefPtr<Held>&)>> replacements[] = {
        {"raw pointer", [](RefPtr<Held>& p) { p = p->inner.get(); }},
        {"reset", [](RefPtr<Held>& p) { p.reset(p->inner.get()); }},
        {"copy of a member", [](RefPtr<Held>& p) { p = p->inner; }},
        {"move of a member", [](RefPtr<Held>& p) { p = std::move(p->inner); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        bool outerGone = false;
        bool innerGone = false;
        RefPtr<Held> p(Held::create());
        p->onDestroyed = [&outerGone] { outerGone = true; };
        p->inner = Held::create();
        Held* inner = p->inner.get();
        inner->onDestroyed = [&innerGone] { innerGone = true; };
        AutoreleasePool::getInstance().clear(); // p holds the outer, the outer the inner

        // Deleting the outer object releases its inner member, so inner's count goes from 1 to 2
        // and back to 1, and p ends as its only holder.
        replace(p);
        EXPECT_TRUE(outerGone);
        EXPECT_FALSE(innerGone);
        EXPECT_EQ(p.get(), inner);
        EXPECT_EQ(inner->getReferenceCount(), 1u);
        p.reset();
        EXPECT_TRUE(innerGone);
    }
}

// A destructor that looks back at its owner sees the owner's new value,
// never the object being freed.
TEST_F(RefPtrTest, TheOldObjectGoesAfterThePointerShowsTheNewValue) {
    RefPtr<Held> owner(Held::create());
    AutoreleasePool::getInstance().clear(); // the pointer alone holds it
    Held* seen = owner.get();
    // The destructor records what owner holds at the moment the old object is deleted.
    owner->onDestroyed = [&owner, &seen] { seen = owner.get(); };
    Held* next = Held::create();
    // next is still pooled and owner adds a second reference to it, while the old object, held
    // only by owner, is deleted during this assignment.
    owner = next;
    EXPECT_EQ(seen, next);

    owner->onDestroyed = [&owner, &seen] { seen = owner.get(); };
    // Leaves owner as next's only holder, so reset deletes it.
    AutoreleasePool::getInstance().clear();
    owner.reset();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(RefPtrTest, ReadsAndComparesLikeTheRawPointer) {
    Held* object = Held::create();
    Held* other = Held::create();
    const RefPtr<Held> held(object);
    const RefPtr<Held> same(object);
    const RefPtr<Held> empty;

    EXPECT_EQ(held.get(), object);
    EXPECT_EQ(&*held, object);
    // Three references: the pool's, held's and same's.
    EXPECT_EQ(held->getReferenceCount(), 3u);
    EXPECT_TRUE(static_cast<bool>(held));
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(empty.get(), nullptr);

    EXPECT_TRUE(held == object && object == held);
    EXPECT_TRUE(held != other && other != held);
    EXPECT_TRUE(held == same);
    EXPECT_FALSE(held != same);
    EXPECT_TRUE(held != empty);
    EXPECT_TRUE(empty == nullptr && nullptr == empty);
    EXPECT_TRUE(held != nullptr && nullptr != held);
    const Held* readOnly = object;
    // Comparison also takes a pointer to const.
    EXPECT_TRUE(held == readOnly);
}

} // namespace
