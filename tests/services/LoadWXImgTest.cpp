/*
 * Tests the download of WeChat head pictures: how address and cache name are built, and what a
 * finished or failed download leaves behind. The fixture serves a few pictures from a loopback
 * peer, points the global configuration at it and records the notifications posted. LoadWXIcon
 * only starts a download, so each test must drain until it is complete before looking at files or
 * notifications.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/GameCfg.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/FileUtils.h"
#include "services/LoadWXImg.h"
#include "services/WebServiceEvents.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

TEST(LoadWXImgAddress, UrlAndTag) {
    struct Case {
        int32_t userId;
        int size;
        const char* url;
        const char* tag;
    };
    // The folder is the user id divided by 10000 without remainder: 1234567 gives 123, 9999 gives
    // 0 and 10000 gives 1.
    const Case cases[] = {
        {1234567, 96, "http://h/head/123/1234567-96.jpg", "1234567-96"},
        {9999, 64, "http://h/head/0/9999-64.jpg", "9999-64"},
        {10000, 96, "http://h/head/1/10000-96.jpg", "10000-96"},
        {0, 96, "http://h/head/0/0-96.jpg", "0-96"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadWXImg::iconUrl("http://h/head/", c.userId, c.size), c.url);
        EXPECT_EQ(LoadWXImg::iconTag(c.userId, c.size), c.tag);
    }
}

class LoadWXImgTest : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The peer's address is known only at run time, so the configuration is fed from memory.
        const std::string cfg = "<GameCfg><WeChatHeadUrl>" + peer_.url("/head/") + "</WeChatHeadUrl></GameCfg>";
        GameCfg::GetInstance()->readCfgFromData("test", cfg.data(), cfg.size());
        for (const char* name : {services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref* object) { posted_.push_back(std::string(name) + (object ? " +object" : "")); },
                name);
        }
    }
    void TearDown() override {
        // The configuration is a singleton that outlives the fixture, so the address of this
        // test's peer is cleared from it.
        GameCfg::GetInstance()->readCfgFromData("test", "", 0);
        ServiceFixture::TearDown();
    }
    std::string cached(const std::string& tag) { return testsupport::readFile(data_ / (tag + ".png")); }
    bool isCached(const std::string& tag) { return std::filesystem::exists(data_ / (tag + ".png")); }

    // The length 12 counts the zero byte in the middle, which shows that pictures are written as
    // binary data and not cut at a terminator.
    std::map<std::string, std::string> pictures_{{"/head/123/1234567-96.jpg", std::string("\xFF\xD8jpeg\0bytes", 12)},
                                                  {"/head/0/42-64.jpg", "small"},
                                                  {"/head/0/43-96.jpg", ""}};
    // Declared after pictures_ because the handler reads that map: members are destroyed in
    // reverse order, so the peer goes first.
    servicetest::LoopbackPeer peer_{[this](const httplib::Request& request, httplib::Response& response) {
        auto it = pictures_.find(request.path);
        if (it == pictures_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(it->second, "image/jpeg");
    }};
    std::vector<std::string> posted_;
};

TEST_F(LoadWXImgTest, OverlappingDownloadsEachWriteTheirFileAndPostTheirName) {
    LoadWXImg* loader = LoadWXImg::GetInstance();
    // All three are started before anything is drained, so each must keep its own tag and
    // notification name.
    loader->LoadWXIcon(1234567, 96, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    loader->LoadWXIcon(42, 64, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2);
    loader->LoadWXIcon(43, 96, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2);
    ASSERT_TRUE(servicetest::drainUntil([&] { return loader->pendingCount() == 0; }));
    // The downloads may finish in any order, so the names are sorted before the comparison.
    std::sort(posted_.begin(), posted_.end());
    EXPECT_EQ(posted_, (std::vector<std::string>{"WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1", "WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2",
                                                 "WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2"}));
    EXPECT_EQ(cached("1234567-96"), pictures_["/head/123/1234567-96.jpg"]);
    EXPECT_EQ(cached("42-64"), "small");
    EXPECT_TRUE(isCached("43-96")) << "an empty picture still makes its file";
    EXPECT_EQ(cached("43-96"), "");
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath() + "42-64.png", LoadWXImg::cacheFile("42-64"));
}

TEST_F(LoadWXImgTest, ASecondDownloadOverwritesTheCachedFile) {
    // The old content is longer than "small", so writing without truncating would leave its tail
    // in the file.
    testsupport::writeFile(data_ / "42-64.png", "an older and longer picture");
    LoadWXImg::GetInstance()->LoadWXIcon(42, 64, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    // Waiting for the notification instead of the pending count also checks that the file is
    // complete by the time observers hear of it.
    ASSERT_TRUE(servicetest::drainUntil([&] { return !posted_.empty(); }));
    EXPECT_EQ(cached("42-64"), "small");
}

TEST_F(LoadWXImgTest, AFailedDownloadWritesAndPostsNothing) {
    LoadWXImg* loader = LoadWXImg::GetInstance();
    // User 777 has no entry in pictures_, so the peer answers 404.
    loader->LoadWXIcon(777, 96, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    ASSERT_TRUE(servicetest::drainUntil([&] { return loader->pendingCount() == 0; }));
    // The condition never holds, so this keeps draining for 20 ms to give a late notification the
    // chance to show up.
    servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(posted_.empty());
    EXPECT_FALSE(isCached("777-96"));
}

TEST_F(LoadWXImgTest, AnUnwritableCacheFilePostsNothing) {
    std::filesystem::create_directory(data_ / "42-64.png");  // a folder where the file would go
    LoadWXImg* loader = LoadWXImg::GetInstance();
    loader->LoadWXIcon(42, 64, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    // A failed write must still bring the pending count down to 0, or this wait would not succeed.
    ASSERT_TRUE(servicetest::drainUntil([&] { return loader->pendingCount() == 0; }));
    EXPECT_TRUE(posted_.empty());
}

}  // namespace
