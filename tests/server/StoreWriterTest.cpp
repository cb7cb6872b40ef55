// The store's writer thread: jobs run in queue order, their completions come after the commit,
// jobs that wait together are committed together, a failing job keeps its failure to itself, and
// nothing queued is lost when the store closes.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "server/store/Store.h"
#include "tests/server/HeldWriter.h"
#include "tests/support/TestSupport.h"

using namespace server::store;

namespace {

// The store runs with default options here, so the starting balance is not fixed. Tests take it
// first and compare differences.
class StoreWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.open(Store::fileIn(dir.path())));
        owner = *store.accounts().registerGuest("writer-test");
    }
    int64_t cards() { return store.accounts().findById(owner.account.userId)->roomCards; }

    testsupport::TempDir dir;
    Store store;
    IssuedAccount owner;
};

TEST_F(StoreWriterTest, JobsRunInOrderAndCompleteOnlyOnceCommitted) {
    const int64_t before = cards();
    // Jobs run on the writer thread, so the vectors they share with the test are guarded. The test
    // reads them without the lock only after flush().
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> completed;
    std::vector<int64_t> seenAtCompletion;
    const int jobs = 20;
    for (int i = 0; i < jobs; ++i) {
        // The index is captured by value because the loop moves on before the job runs. The rest
        // is captured by reference and must live until flush() returns.
        store.writer().submit(
            [&, i](WriterStores& stores) {
                stores.accounts.adjustRoomCards(owner.account.userId, 1);
                std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(i);
            },
            [&, i](bool committed) {
                EXPECT_TRUE(committed);
                // Read over the store's other connection: it sees committed data only.
                const int64_t now = cards();
                std::lock_guard<std::mutex> lock(mutex);
                completed.push_back(i);
                seenAtCompletion.push_back(now);
            });
    }
    store.writer().flush();
    std::vector<int> inOrder;
    for (int i = 0; i < jobs; ++i) inOrder.push_back(i);
    EXPECT_EQ(ran, inOrder);
    EXPECT_EQ(completed, inOrder);
    for (int i = 0; i < jobs; ++i) {
        // At least, not exactly: later jobs may share the commit. Job 0 can see anything from
        // before+1 up to before+20.
        EXPECT_GE(seenAtCompletion[static_cast<size_t>(i)], before + i + 1) << "job " << i << " done before its commit";
    }
    EXPECT_EQ(cards(), before + jobs);
}

TEST_F(StoreWriterTest, JobsThatWaitTogetherShareOneCommit) {
    const uint64_t before = store.writer().batchesCommitted();
    {
        // While this object lives the writer is held, so the fifty jobs pile up behind it. The
        // inner scope releases it before flush().
        nettest::HeldWriter hold(store.writer());
        for (int i = 0; i < 50; ++i) {
            store.writer().submit([&](WriterStores& stores) { stores.accounts.adjustRoomCards(owner.account.userId, 1); });
        }
    }
    store.writer().flush();
    EXPECT_EQ(store.writer().batchesCommitted() - before, 2u) << "the holding job's batch, then all fifty in one";
}

TEST_F(StoreWriterTest, AFailingJobLeavesTheRestOfItsBatch) {
    const int64_t before = cards();
    // Starts with a value so that an empty result proves the job ran and failed, rather than never
    // having run.
    std::optional<int64_t> match = 1;
    {
        nettest::HeldWriter hold(store.writer());
        store.writer().submit([&](WriterStores& stores) { stores.accounts.adjustRoomCards(owner.account.userId, 3); });
        // No such room: the match's insert breaks a foreign key.
        store.writer().submit([&](WriterStores& stores) { match = stores.records.beginMatch(424242, {}); });
        // Queued behind the failing job to show that undoing that one touches neither neighbour:
        // 3+4=7 cards arrive.
        store.writer().submit([&](WriterStores& stores) { stores.accounts.adjustRoomCards(owner.account.userId, 4); });
    }
    store.writer().flush();
    EXPECT_FALSE(match);
    EXPECT_EQ(cards(), before + 7);
}

TEST(StoreTransaction, InsideAnOpenTransactionItIsASavepoint) {
    testsupport::TempDir dir;
    Database db;
    ASSERT_TRUE(db.open((dir / "savepoints.sqlite").string()));
    ASSERT_TRUE(db.exec("CREATE TABLE t (x INTEGER)"));
    ASSERT_TRUE(db.exec("BEGIN IMMEDIATE"));
    {
        // SQLite does not allow BEGIN inside a transaction, so here Transaction has to use a
        // savepoint.
        Transaction kept(db);
        ASSERT_TRUE(kept.active());
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1)"));
        EXPECT_TRUE(kept.commit());
    }
    {
        // Never committed, so leaving the scope rolls back row 2 and nothing before it.
        Transaction undone(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (2)"));
    }
    EXPECT_TRUE(db.inTransaction()) << "the outer transaction is still open";
    ASSERT_TRUE(db.exec("COMMIT"));
    // Joins all rows into one string: "1" means only the first insert was kept; "1,2" would mean
    // the rollback failed.
    Statement rows(db.handle(), "SELECT group_concat(x) FROM t");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(0), "1");
}

TEST_F(StoreWriterTest, ClosingWritesWhatIsQueuedAndRefusesLaterWrites) {
    const int64_t before = cards();
    int committed = 0;
    for (int i = 0; i < 5; ++i) {
        store.writer().submit([&](WriterStores& stores) { stores.accounts.adjustRoomCards(owner.account.userId, 2); },
                              [&](bool ok) { committed += ok ? 1 : 0; });
    }
    // No flush is needed: close() returns only after the queued jobs are committed and their
    // completions have run.
    store.close();
    EXPECT_EQ(committed, 5);

    bool refused = false;
    bool ran = false;
    // After closing, the job is dropped and its completion gets false before submit() returns, so
    // a caller is not left waiting.
    store.writer().submit([&](WriterStores&) { ran = true; }, [&](bool ok) { refused = !ok; });
    EXPECT_TRUE(refused) << "told at once";
    EXPECT_FALSE(ran);

    Store reopened;
    ASSERT_TRUE(reopened.open(Store::fileIn(dir.path())));
    // Read by a separate Store from the file, so the five jobs of 2 cards each really reached the
    // disk.
    EXPECT_EQ(reopened.accounts().findById(owner.account.userId)->roomCards, before + 10);
}

}  // namespace
