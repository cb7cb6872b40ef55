/*
 * Checks manual counting, the autorelease pool and RefPtr with a probe object whose destructor
 * raises a counter owned by the test. A new object starts with one reference; autorelease() leaves
 * that one for the pool to drop, while adopt() hands it to a RefPtr.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

struct Tracked : engine::Ref {
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++*destroyed_; }
    // Points outside the object, so the count can still be read after the object is destroyed.
    int* destroyed_;
};

TEST(Ref, ReleaseToZeroDestroys) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AutoreleaseDropsAtPoolDrain) {
    int destroyed = 0;
    engine::AutoreleasePool pool;
    auto* object = new Tracked(&destroyed);
    object->autorelease();
    object->retain();  // a second owner keeps it alive past the drain
    EXPECT_TRUE(pool.contains(object));
    pool.clear();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, NestedPoolIsCurrentUntilDestroyed) {
    engine::AutoreleasePool& outer = engine::AutoreleasePool::current();
    {
        engine::AutoreleasePool inner;
        EXPECT_EQ(&engine::AutoreleasePool::current(), &inner);
    }
    EXPECT_EQ(&engine::AutoreleasePool::current(), &outer);
}

TEST(RefPtr, RetainsCopiesAndAdopts) {
    int destroyed = 0;
    {
        // Adopting takes over the initial reference without adding one, so the count stays at 1.
        auto owned = engine::RefPtr<Tracked>::adopt(new Tracked(&destroyed));
        EXPECT_EQ(owned->getReferenceCount(), 1u);
        engine::RefPtr<Tracked> copy = owned;
        EXPECT_EQ(owned->getReferenceCount(), 2u);
        engine::RefPtr<engine::Ref> base = copy;
        EXPECT_EQ(owned->getReferenceCount(), 3u);
        engine::RefPtr<Tracked> moved = std::move(copy);
        EXPECT_FALSE(copy);
        // Moving passes the reference on: owned, base and moved make three, and copy is empty.
        EXPECT_EQ(owned->getReferenceCount(), 3u);
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
