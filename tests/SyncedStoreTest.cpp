/*
 * Checks a store that wraps another one, asks for a flush once a commit has carried writes, and
 * turns a reported trouble into a notice. The fixture hands it two callbacks into a fake folder,
 * one counting flushes and one returning the current trouble, and the tests change that trouble
 * between calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "platform/web/SyncedStore.h"

namespace {

// The page's IndexedDB as the store sees it: flushes counted, a trouble set by the test.
struct FakeFolder {
    int flushes = 0;
    std::optional<std::string> trouble;
};

struct SyncedStoreTest : ::testing::Test {
    engine::MemoryStore inner;
    FakeFolder folder;
    // Declared last because it is built on inner and its callbacks use folder.
    engine::SyncedStore store{inner, [this] { ++folder.flushes; },
                              [this] { return folder.trouble; }};

    // Ends only because a lasting trouble is reported once; a store repeating it on every call
    // would loop here forever.
    std::vector<std::string> notices() {
        std::vector<std::string> said;
        while (auto n = store.takeNotice()) said.push_back(*n);
        return said;
    }
};

TEST_F(SyncedStoreTest, FlushesAfterEachCommitThatCarriedWritesOnly) {
    store.commit();
    EXPECT_EQ(folder.flushes, 0);
    store.writeInt("cash", 500);
    store.writeText("car", "0");
    EXPECT_EQ(folder.flushes, 0) << "a write alone is not yet durable in the inner store";
    store.commit();
    EXPECT_EQ(folder.flushes, 1);
    store.commit();
    EXPECT_EQ(folder.flushes, 1);
    EXPECT_EQ(store.readInt("cash", 0), 500);
    EXPECT_EQ(store.readText("car", ""), "0");
}

TEST_F(SyncedStoreTest, ATroubleIsSaidOnceUntilASaveWorksAgain) {
    EXPECT_TRUE(notices().empty());
    folder.trouble = "IndexedDB: quota exceeded";
    auto said = notices();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("quota exceeded"), std::string::npos);
    EXPECT_TRUE(notices().empty()) << "said once, not every frame";
    folder.trouble.reset();
    // This call is the store's only chance to see that the trouble has gone before the next one is
    // set.
    EXPECT_TRUE(notices().empty());
    folder.trouble = "IndexedDB: gone";
    EXPECT_EQ(notices().size(), 1u) << "a new failure after a success is said again";
}

}  // namespace
