// Scene memory and the lifetime handles that live in it: blocks of every
// size are usable and aligned, released blocks are reused safely, and
// handles read empty exactly when their target is gone, however they were
// copied, moved or reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneMemory.h"

using namespace platform;

namespace {

struct Target : Lifetime {
    explicit Target(int v) : value(v) {}
    void Die() { EndLife(); }
    int value;
};

}  // namespace

TEST(SceneMemory, BlocksOfEverySizeAreAlignedDistinctAndKeepTheirContents) {
    const std::size_t sizes[] = {0, 1, 8, 15, 16, 17, 100, 1023, 1024, 1025, 4096};
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes) {
            void* block = AllocateSceneBlock(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
            std::memset(block, static_cast<int>(blocks.size() & 0xff), size);
            blocks.emplace_back(block, size);
        }
    std::set<void*> distinct;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        distinct.insert(blocks[i].first);
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].first);
        for (std::size_t b = 0; b < blocks[i].second; ++b) ASSERT_EQ(bytes[b], i & 0xff) << "block " << i;
    }
    EXPECT_EQ(distinct.size(), blocks.size());
    // Released and taken again: every block still holds a whole object of its size.
    for (auto& [block, size] : blocks) ReleaseSceneBlock(block, size);
    for (auto& [block, size] : blocks) {
        block = AllocateSceneBlock(size);
        std::memset(block, 0x5a, size);
    }
    distinct.clear();
    for (auto& [block, size] : blocks) distinct.insert(block);
    EXPECT_EQ(distinct.size(), blocks.size());
    for (auto& [block, size] : blocks) ReleaseSceneBlock(block, size);
    ReleaseSceneBlock(nullptr, 16);  // nothing to release
}

TEST(LifetimeHandles, ReadEmptyOnceTheTargetIsGoneHoweverTheyWereHeld) {
    auto* target = new Target(7);
    Ref<Target> first(target);
    Ref<Target> copied = first;
    Ref<Target> source(target);
    Ref<Target> moved = std::move(source);
    Ref<Target> assigned;
    assigned = copied;
    Ref<Target> reset(target);
    reset.Reset();
    LifeWatch watch = target->Token();
    EXPECT_EQ(first.get(), target);
    EXPECT_EQ(copied.get(), target);
    EXPECT_EQ(moved.get(), target);
    EXPECT_EQ(assigned->value, 7);
    EXPECT_FALSE(reset);
    EXPECT_FALSE(watch.expired());

    target->Die();
    EXPECT_FALSE(target->IsAlive());
    for (const Ref<Target>* handle : {&first, &copied, &moved, &assigned}) EXPECT_EQ(handle->get(), nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(Ref<Target>(target));  // a handle made after the end is empty from the start
    delete target;
    // The handles outlive the target's memory and still read empty.
    EXPECT_FALSE(first);
    EXPECT_TRUE(watch.expired());
    copied = first;
    EXPECT_FALSE(copied);
}

TEST(LifetimeHandles, ATargetDestroyedWithoutEndingItsLifeReadsGone) {
    Ref<Target> handle;
    LifeWatch watch;
    {
        Target onTheStack(3);
        handle = &onTheStack;
        watch = onTheStack.Token();
        EXPECT_EQ(handle->value, 3);
    }
    EXPECT_FALSE(handle);
    EXPECT_TRUE(watch.expired());
    watch.reset();
    EXPECT_TRUE(watch.expired());
}

namespace {
struct FirstBase {
    virtual ~FirstBase() = default;
    int padding[3] = {};
};
// A target whose lifetime part does not start its block.
struct SecondBaseTarget : FirstBase, Target {
    SecondBaseTarget() : Target(5) {}
};
struct alignas(64) WideTarget : Target {
    WideTarget() : Target(6) {}
};
struct Holder {
    Target member{4};
};
}  // namespace

TEST(LifetimeHandles, ReadRightForTargetsMadeEveryWay) {
    auto check = [](auto&& make, auto&& destroy, const char* way) {
        auto* target = make();
        Ref<Target> handle(target);
        EXPECT_EQ(handle.get(), target) << way;
        destroy(target);
        EXPECT_FALSE(handle) << way;
    };
    check([] { return new Target(1); }, [](Target* t) { delete t; }, "new");
    check([] { return new SecondBaseTarget; }, [](Target* t) { delete static_cast<SecondBaseTarget*>(t); },
          "second base");
    check([] { return new WideTarget; }, [](Target* t) { delete static_cast<WideTarget*>(t); }, "over-aligned");
    auto* holder = new Holder;
    check([&] { return &holder->member; }, [&](Target*) { delete holder; }, "member");
    std::shared_ptr<Target> shared;
    check([&] { shared = std::make_shared<Target>(2); return shared.get(); }, [&](Target*) { shared.reset(); },
          "make_shared");
}

TEST(LifetimeHandles, AHandleToAReleasedTargetNeverSeesWhatReusesItsMemory) {
    // The freed target's block stays out of reuse while a handle holds its
    // token: if it came back, a new target's living token would sit where
    // the old handle looks.
    auto* target = new Target(1);
    Ref<Target> handle(target);
    delete target;
    std::vector<Target*> later;
    for (int i = 0; i < 64; ++i) {
        later.push_back(new Target(i));
        ASSERT_FALSE(handle) << "after " << i + 1 << " new targets";
    }
    // Once the handle lets go, the block is reused like any other.
    handle.Reset();
    for (Target* t : later) delete t;
    Ref<Target> fresh(new Target(9));
    EXPECT_EQ(fresh->value, 9);
    delete fresh.get();
}
