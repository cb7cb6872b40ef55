// Animation files by name, armatures with named movements, their end events and the record of
// what was played.
#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/AtlasPacker.h"
#include "tests/engine/WidgetTestSupport.h"

namespace {

using namespace engine::armature;

// The movements are reached by index in this order: GameStart 0, hu 1, Animation1 2. GameStart has
// two images but a duration of 6 frames, so at 10 per second it lasts 0.6 seconds. The other two
// give no duration and last as long as their images: hu 2 / 20 = 0.1 seconds, Animation1 2 / 10 =
// 0.2 seconds a pass. The empty name in hu is a frame without an image.
const char* kTypeName2 = R"({
  "format": "tavuan-armature", "version": 1, "sheets": ["TypeName2.plist"],
  "armatures": [{"movements": [
    {"name": "GameStart", "frames": ["start_1.png", "start_2.png"], "fps": 10, "duration": 6},
    {"name": "hu", "frames": ["start_2.png", ""], "fps": 20},
    {"name": "Animation1", "frames": ["start_1.png", "start_2.png"], "fps": 10, "loop": true}
  ]}]
})";

// Gives each test a registered TypeName2 armature, built from files written to the test directory,
// and a list of the events its movements report.
class ArmatureTest : public widgettest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The manager is a singleton, so data left by another test is dropped before this one
        // registers its own; TearDown does the same for the next.
        ArmatureDataManager::getInstance()->clear();
        // The two images differ in width, so the content size tells which one is showing.
        std::vector<engine::PackInput> inputs{{"start_1.png", engine::Bitmap(30, 20, 0xFFFF0000u)},
                                              {"start_2.png", engine::Bitmap(40, 20, 0xFF00FF00u)}};
        std::string error;
        auto sheet = engine::packSheet(inputs, "TypeName2.png", {}, error);
        ASSERT_TRUE(sheet) << error;
        std::filesystem::create_directories(dir / "GameAnimations");
        ASSERT_TRUE(engine::saveImage(sheet->atlas, (dir / "GameAnimations" / "TypeName2.png").string()));
        // The animation file names its sheet TypeName2.plist, while the descriptor is written as
        // TypeName2.json, so loading has to get from one name to the other.
        testsupport::writeFile(dir / "GameAnimations" / "TypeName2.json", engine::serializeSheetDescriptor(sheet->descriptor));
        testsupport::writeFile(dir / "GameAnimations" / "TypeName2.ExportJson", kTypeName2);
        // Comes last, because registering reads the animation file and loads the sheet it names.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("GameAnimations/TypeName2.ExportJson"));
    }
    void TearDown() override {
        ArmatureDataManager::getInstance()->clear();
        SceneTest::TearDown();
    }

    // Adds a new armature to the scene, which then owns it, and logs its events as text such as
    // start:hu. The callback is set before the caller plays anything, so the start event is caught
    // too.
    Armature* armature() {
        Armature* a = Armature::create("TypeName2");
        scene->addChild(a);
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
            // Indexed by the enum's value, so the order here must follow MovementEventType: start,
            // complete, loop.
            const char* names[] = {"start", "complete", "loop"};
            events.push_back(std::string(names[static_cast<int>(type)]) + ":" + id);
        });
        return a;
    }

    std::vector<std::string> events;
};

TEST_F(ArmatureTest, NameComesFromTheFileAndSheetsLoad) {
    EXPECT_EQ(armatureNameOfFile("WeChat_Lroding/QE_Lording.ExportJson"), "QE_Lording");
    // The name ends at the first dot, not the last.
    EXPECT_EQ(armatureNameOfFile("a.b.c"), "a");
    ASSERT_NE(ArmatureDataManager::getInstance()->getArmatureData("TypeName2"), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("start_1.png"));
}

TEST_F(ArmatureTest, MovementCompletesAtItsDurationAndShowsItsImages) {
    Armature* a = armature();
    a->getAnimation()->play("GameStart");
    // The first image, and its size, are in place as soon as play returns, with no frame stepped.
    EXPECT_EQ(a->getAnimation()->currentImage(), "start_1.png");
    EXPECT_EQ(a->getContentSize(), engine::Size(30, 20));
    director()->step(0.15);  // 1.5 frames at 10 per second
    EXPECT_EQ(a->getAnimation()->currentImage(), "start_2.png");
    // The total is now 0.55 seconds, just short of the end at 0.6, so only the start event may
    // have come.
    director()->step(0.4);
    EXPECT_TRUE(events.size() == 1u) << events.size();
    // The additional frame keeps rounding in the added times from leaving the movement just short
    // of its end.
    director()->step(0.05 + 1.0 / 60);  // 6 frames at 10 per second end after 0.6 s
    EXPECT_EQ(events, (std::vector<std::string>{"start:GameStart", "complete:GameStart"}));
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->currentImage(), "start_2.png");  // rests on the last image
}

TEST_F(ArmatureTest, SpeedScaleLoopsAndIndexes) {
    // At double speed GameStart needs 0.6 / 2 = 0.3 seconds. Animation1 makes three passes of 0.2
    // seconds in 0.6, hence three loop events; with 0 as the third argument of play its own loop
    // setting is overridden, and it completes once and stays silent. Names and indexes that do not
    // exist report no event at all, not even a start.
    struct Case {
        const char* what;
        std::function<void(ArmatureAnimation*)> play;
        double seconds;
        std::vector<std::string> expected;
    } cases[] = {
        {"double speed ends in half the time", [](ArmatureAnimation* m) { m->setSpeedScale(2); m->play("GameStart"); },
         0.3 + 1.0 / 60, {"start:GameStart", "complete:GameStart"}},
        {"a looping movement reports each pass", [](ArmatureAnimation* m) { m->play("Animation1"); }, 0.6 + 1.0 / 60,
         {"start:Animation1", "loop:Animation1", "loop:Animation1", "loop:Animation1"}},
        {"looping forced off", [](ArmatureAnimation* m) { m->play("Animation1", -1, 0); }, 0.6,
         {"start:Animation1", "complete:Animation1"}},
        {"by index", [](ArmatureAnimation* m) { m->playWithIndex(1); }, 0.2, {"start:hu", "complete:hu"}},
        {"unknown movement plays nothing", [](ArmatureAnimation* m) { m->play("nope"); }, 1.0, {}},
        {"index out of range plays nothing", [](ArmatureAnimation* m) { m->playWithIndex(9); }, 1.0, {}},
    };
    for (const auto& c : cases) {
        // The previous armature goes before the list is cleared, so it cannot add events to this
        // case.
        scene->removeAllChildren();
        events.clear();
        Armature* a = armature();
        c.play(a->getAnimation());
        director()->step(c.seconds);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST_F(ArmatureTest, RecordsWhatWasPlayedEvenWithoutData) {
    Armature* known = armature();
    known->getAnimation()->play("GameStart");
    known->getAnimation()->playWithIndex(2);
    // Playing by index is recorded under the movement's name, here index 2 as Animation1.
    EXPECT_EQ(known->getAnimation()->playedMovements(), (std::vector<std::string>{"GameStart", "Animation1"}));
    // No data is registered under this name, yet create still returns an armature that can join
    // the scene. What it is asked to play is recorded, though nothing plays.
    Armature* unknown = Armature::create("sice1Armature");
    scene->addChild(unknown);
    unknown->getAnimation()->play("BRN_DiceA3");
    EXPECT_EQ(unknown->getAnimation()->playedMovements(), (std::vector<std::string>{"BRN_DiceA3"}));
    EXPECT_FALSE(unknown->getAnimation()->isPlaying());
    // Steps the scene with the empty armature in it, to show that updating without data does no
    // harm.
    director()->step(0.5);
}

TEST_F(ArmatureTest, CompletionCallbackMayRemoveTheArmature) {
    Armature* a = armature();
    // Replaces the logging callback. The armature is removed from inside its own animation's
    // update, and the scene's reference may be the last one, so the animation has to cope with its
    // owner going away during the call.
    a->getAnimation()->setMovementEventCallFunc([](Armature* self, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) self->removeFromParent();
    });
    a->getAnimation()->play("hu");
    // hu ends after 0.1 seconds, so half a second leaves time for the update after the removal as
    // well.
    director()->step(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, BadFilesRegisterNothing) {
    // Each text breaks one rule of the format and goes through two doors: the parser, which must
    // refuse it with a message, and the manager, which must refuse the same text read from a file.
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"not json", "{"},
        {"wrong format", R"({"format": "cocostudio", "armatures": []})"},
        {"no armatures", R"({"format": "tavuan-armature", "armatures": []})"},
        {"movement without frames", R"({"format": "tavuan-armature", "armatures": [{"movements": [{"name": "a", "frames": []}]}]})"},
        {"zero fps", R"({"format": "tavuan-armature", "armatures": [{"movements": [{"name": "a", "frames": ["x"], "fps": 0}]}]})"},
        {"negative duration", R"({"format": "tavuan-armature", "armatures": [{"movements": [{"name": "a", "frames": ["x"], "duration": -3}]}]})"},
        {"movement twice", R"({"format": "tavuan-armature", "armatures": [{"movements": [{"name": "a", "frames": ["x"]}, {"name": "a", "frames": ["y"]}]}]})"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseArmatureFile(c.json, "x", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        testsupport::writeFile(dir / "Bad.ExportJson", c.json);
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Bad.ExportJson")) << c.what;
        // Every case reuses the name Bad, so a null here also shows that no earlier case left data
        // behind.
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Bad"), nullptr) << c.what;
    }
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Missing.ExportJson"));
}

}  // namespace

namespace {

// The packaged animations the client registers: each registers, and every image its movements
// show is a frame of the sheets it loads.
TEST(ArmatureShipped, PackagedAnimationsResolveTheirFrames) {
    auto res = testsupport::packagedResourceDir();
    // The packaged resources are a build product, so a tree without them skips the test instead of
    // failing it.
    if (!std::filesystem::exists(res / "animations")) GTEST_SKIP() << "packaged resources not built in " << res;
    // This test has no fixture, so it prepares the shared singletons itself. The reset comes
    // before the new root and search path, or it would wipe them, and old sprite frames are
    // dropped so that only sheets loaded here can satisfy the checks.
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(res.string());
    engine::FileUtils::getInstance()->addSearchPath("animations");
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    struct Case {
        const char* file;
        const char* armature;
        std::vector<std::string> movements;
    } cases[] = {
        {"GameAnimations/TypeName2.ExportJson", "TypeName2", {"GameStart", "ting", "hu", "dianpao", "huangzhuang", "pen", "gang"}},
        {"GameAnimations/ZH_WaitingPoint.ExportJson", "ZH_WaitingPoint", {"Animation1"}},
        {"WeChat_Lroding/WeChat_Lroding.ExportJson", "WeChat_Lroding",
         {"BRN_DiceA1", "BRN_DiceA2", "BRN_DiceA3", "BRN_DiceA4", "BRN_DiceA5", "BRN_DiceA6"}},
        {"WeChat_Lroding/QE_Lording.ExportJson", "QE_Lording", {"Animation1"}},
    };
    auto* manager = ArmatureDataManager::getInstance();
    for (const auto& c : cases) {
        // Asserts, not expects, as the lookups below depend on the registration and their results
        // are dereferenced.
        ASSERT_TRUE(manager->addArmatureFileInfo(c.file)) << c.file;
        EXPECT_EQ(armatureNameOfFile(c.file), c.armature);
        const ArmatureData* data = manager->getArmatureData(c.armature);
        ASSERT_NE(data, nullptr) << c.armature;
        for (const auto& name : c.movements) {
            const MovementData* movement = data->movement(name);
            ASSERT_NE(movement, nullptr) << c.armature << " " << name;
            for (const auto& frame : movement->frames) {
                // An empty name means a frame that shows no image, so there is nothing to look up.
                if (!frame.empty()) {
                    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) << frame;
                }
            }
        }
    }
    // Puts the singletons back, so that later tests do not see the packaged animations, frames,
    // textures or search path.
    manager->clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->reset();
}

}  // namespace
