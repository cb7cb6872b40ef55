// The scene as UI scripts dump and shoot it: the JSON shape a test reads, the fields nodes add,
// and the PNG a shot writes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/NodeDumpFields.h"
#include "apps/tavuan/SceneDump.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/runner/ScriptTestHost.h"
#include "tests/support/TestSupport.h"

namespace {

// A node kind with values of its own, as a hand of tiles would have.
class TileRow : public engine::Node {
public:
    // Ends with autorelease, so the caller must add the row to a parent to keep it, as SetUp does.
    static TileRow* create() {
        auto* row = new TileRow();
        row->init();
        row->autorelease();
        return row;
    }
    std::vector<int> tiles{0x11, 0x12, 0x35};
};

class SceneDumpTest : public enginetest::DirectorTest {
protected:
    // Builds TestScene with two children: Panel, which holds the label and the hidden sprite, and
    // Hand. The tests address nodes by child index, so the order of the addChild calls matters:
    // Panel is 0 and Hand is 1, and inside Panel the label is 0 and the sprite 1.
    void SetUp() override {
        DirectorTest::SetUp();
        engine::installPresentation();
        scene_ = engine::Scene::create();
        scene_->setName("TestScene");
        auto* panel = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 400, 200);
        panel->setName("Panel");
        panel->setPosition(engine::Vec2(100, 50));
        scene_->addChild(panel);
        auto* label = engine::Label::createWithSystemFont("昵称", "Arial", 24);
        label->setName("Text_Name");
        panel->addChild(label);
        // No such frame exists, yet the dump must still report the name that was asked for.
        auto* hidden = engine::Sprite::createWithSpriteFrameName("no_such_frame.png");
        hidden->setName("Sprite_Mark");
        hidden->setVisible(false);
        // This child is never hidden itself, so a false "visible" in its dump can come only from
        // its parent.
        hidden->addChild(engine::Node::create());
        panel->addChild(hidden);
        auto* row = TileRow::create();
        row->setName("Hand");
        scene_->addChild(row);
        // The script's dump command is given no scene, so this one has to be running in the
        // director.
        director()->runWithScene(scene_);
        director()->stepFrames(1);
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(SceneDumpTest, EveryNodeWithNameKindVisibilityRectTextAndFrame) {
    rapidjson::Document dump;
    dump.Parse(runner::dumpSceneJson(*scene_).c_str());
    // Stops on a parse error, because member lookups need an object at the root.
    ASSERT_FALSE(dump.HasParseError());
    EXPECT_STREQ(dump["name"].GetString(), "TestScene");
    EXPECT_STREQ(dump["kind"].GetString(), "Scene");
    ASSERT_EQ(dump["children"].Size(), 2u);

    const auto& panel = dump["children"][0];
    EXPECT_STREQ(panel["kind"].GetString(), "LayerColor");
    EXPECT_TRUE(panel["visible"].GetBool());
    EXPECT_EQ(panel["rect"]["x"].GetDouble(), 100.0);
    // The same 50 that was passed to setPosition: the rect keeps the scene's upward y axis and
    // starts at the panel's lower left corner, with no conversion to a top-left origin.
    EXPECT_EQ(panel["rect"]["y"].GetDouble(), 50.0);
    EXPECT_EQ(panel["rect"]["width"].GetDouble(), 400.0);
    EXPECT_EQ(panel["rect"]["height"].GetDouble(), 200.0);
    // A node without text has no "text" member at all, rather than an empty one.
    EXPECT_FALSE(panel.HasMember("text"));

    const auto& label = panel["children"][0];
    EXPECT_STREQ(label["kind"].GetString(), "Label");
    EXPECT_STREQ(label["text"].GetString(), "昵称");

    const auto& sprite = panel["children"][1];
    EXPECT_STREQ(sprite["frame"].GetString(), "no_such_frame.png");
    EXPECT_FALSE(sprite["visible"].GetBool());
    // Below a hidden node nothing is shown.
    EXPECT_FALSE(sprite["children"][0]["visible"].GetBool());
}

TEST_F(SceneDumpTest, NodesAddTheirOwnFields) {
    // The provider is offered nodes of other kinds too, so it has to pick out its own by
    // dynamic_cast; the check on Panel at the end proves that the others gain nothing. It captures
    // nothing and so doesn't depend on this test's objects.
    addNodeDumpFieldsProvider([](const engine::Node& node, NodeDumpFields& fields) {
        if (auto* row = dynamic_cast<const TileRow*>(&node)) {
            fields.add("tiles", row->tiles);
            fields.add("ready", true);
        }
    });
    rapidjson::Document dump;
    dump.Parse(runner::dumpSceneJson(*scene_).c_str());
    ASSERT_FALSE(dump.HasParseError());
    const auto& hand = dump["children"][1];
    EXPECT_STREQ(hand["kind"].GetString(), "TileRow");
    ASSERT_TRUE(hand["tiles"].IsArray());
    // An assertion, because index 2 below is valid only if three elements are there.
    ASSERT_EQ(hand["tiles"].Size(), 3u);
    // JSON has no hexadecimal numbers, so 0x35 is written as 53 and compared by value.
    EXPECT_EQ(hand["tiles"][2].GetInt(), 0x35);
    EXPECT_TRUE(hand["ready"].GetBool());
    EXPECT_FALSE(dump["children"][0].HasMember("tiles"));
}

TEST_F(SceneDumpTest, ScriptDumpAndShotWriteTheirFiles) {
    testsupport::TempDir folder;
    runnertest::ScriptTestHost host;
    host.shots = folder.str();
    const std::string dumpPath = (folder / "scene.json").string();
    // The dump takes a path as given, while the shot takes a bare name: "lobby" becomes lobby.png
    // in the host's shots folder.
    auto script = runnertest::loadScript("dump " + dumpPath + "\nshot lobby\n");
    // One frame brings one script tick, so both commands have to finish within the same tick.
    EXPECT_EQ(runnertest::runFrames(*script, host, 1), runner::UiScript::Status::Finished) << script->failure();

    rapidjson::Document dump;
    dump.Parse(testsupport::readFile(dumpPath).c_str());
    EXPECT_FALSE(dump.HasParseError());
    EXPECT_STREQ(dump["name"].GetString(), "TestScene");
    // Decodes the picture, so a file that is merely present but empty would not pass.
    EXPECT_TRUE(engine::loadsAsImage((folder / "lobby.png").string()));
}

TEST_F(SceneDumpTest, ShotIntoAnUnwritableFolderFails) {
    runnertest::ScriptTestHost host;
    // Nobody can create files or folders by hand under /proc, not even root, so the write fails
    // whichever user runs the tests.
    host.shots = "/proc/no-such-folder";
    auto script = runnertest::loadScript("shot x\n");
    EXPECT_EQ(runnertest::runFrames(*script, host, 1), runner::UiScript::Status::Failed);
    EXPECT_NE(script->failure().find("could not write /proc/no-such-folder/x.png"), std::string::npos)
        << script->failure();
}

}  // namespace
