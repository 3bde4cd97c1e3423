#include <gtest/gtest.h>

#include "engine/base/array.h"
#include "engine/base/ref.h"

namespace {

struct Tracked : ve::Ref {
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() override { --*alive_; }
    int* alive_;
};

TEST(Ref, AutoreleasedObjectLivesUntilItsPoolDrains) {
    int alive = 0;
    {
        ve::AutoreleasePool pool;
        ve::makeAutoreleased<Tracked>(&alive);
        EXPECT_EQ(alive, 1);
        pool.drain();
        EXPECT_EQ(alive, 0);
    }
}

TEST(Ref, RetainedObjectSurvivesTheDrain) {
    int alive = 0;
    ve::RefPtr<Tracked> kept;
    {
        ve::AutoreleasePool pool;
        kept = ve::makeAutoreleased<Tracked>(&alive);
    }
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(alive, 0);
}

TEST(Array, RetainsMembersAndReleasesOnRemoval) {
    int alive = 0;
    auto array = ve::make<ve::Array<Tracked>>();
    {
        ve::AutoreleasePool pool;
        for (int i = 0; i < 3; ++i) array->push(ve::makeAutoreleased<Tracked>(&alive));
    }
    ASSERT_EQ(alive, 3);
    Tracked* middle = array->at(1);
    EXPECT_EQ(array->indexOf(middle), 1);
    EXPECT_TRUE(array->remove(middle));
    EXPECT_EQ(alive, 2);
    EXPECT_FALSE(array->contains(middle));
    EXPECT_EQ(array->at(5), nullptr);
    array.reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
