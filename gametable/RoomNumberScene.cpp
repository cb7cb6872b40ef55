/*
 * Shows a room's number and rule over a desk picture while the table connection stays served.
 * Entering the scene registers it as table receiver and current table control, then reports the
 * table ready; the state message that follows creates two labels, or refills them when it comes
 * again. Leaving the scene undoes both registrations, and leaving the table closes the room
 * connection before the scene is popped.
 */
#include "gametable/RoomNumberScene.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"

namespace {

constexpr const char* kDeskBackground = "tavu_desk_background_1.jpg";
constexpr const char* kTextConnectFailed = "服务器连接失败,请检查网络连接是否正常";
constexpr const char* kFont = "Arial";
const engine::Color4B kNumberColour(255, 236, 179, 255);
const engine::Color4B kRuleColour(224, 242, 233, 255);

engine::Label* centredLabel(engine::Node* parent, const std::string& name, float size, const engine::Color4B& colour,
                            float y) {
    auto* label = engine::Label::createWithSystemFont("", kFont, size);
    label->setName(name);
    label->setTextColor(colour);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    label->setPosition(engine::Vec2(visible.width / 2, y));
    parent->addChild(label, 1);
    return label;
}

// Writes the eight rule words as bare numbers in a fixed order, each with a space before it, so
// leading words 1, 8 and 0 begin the text as "规则: 1 8 0".
std::string ruleText(const CMD_GF_CreateTable_QE& rule) {
    std::string text = "规则:";
    for (uint16_t word : {rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen, rule.wKaZi, rule.wDaJiangMo,
                          rule.wLianJiu, rule.wBanBanGao}) {
        text += " " + std::to_string(word);
    }
    return text;
}

}  // namespace

RoomNumberScene* RoomNumberScene::create(TableControl* table) {
    auto* scene = new RoomNumberScene(table);
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool RoomNumberScene::init() {
    if (!Scene::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* desk = engine::Sprite::create(kDeskBackground);  // drawn at the design size
    desk->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    // Drawn at -1, below the labels that centredLabel adds at 1, so the picture stays behind them
    // although they are created later.
    addChild(desk, -1);
    return true;
}

void RoomNumberScene::onEnter() {
    Scene::onEnter();
    // Both registrations come before SendEnterTableOK, so the state it asks for finds this scene
    // as its receiver.
    ReceiverRegistry::instance().setTableReceiver(this);
    TableSceneControl::setCurrent(this);
    // The table's state (and with it the room number) follows the table-ready command.
    RoomClientRequest::GetInstance()->SendEnterTableOK();
}

void RoomNumberScene::onExit() {
    ReceiverRegistry::instance().clearTableReceiver(this);
    TableSceneControl::clearCurrent(this);
    Scene::onExit();
}

void RoomNumberScene::WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) {
    // Takes over the message's reference, which is given back when the method ends, after both
    // labels have been filled from it.
    engine::RefPtr<TAVU_GameTableUserInfo> held = engine::RefPtr<TAVU_GameTableUserInfo>::adopt(info);
    if (roomNumber_ == nullptr) {
        // Shown once the game server has told the table's state.
        const float middle = engine::Director::getInstance()->getVisibleSize().height / 2;
        roomNumber_ = centredLabel(this, kRoomNumberName, 56, kNumberColour, middle + 40);
        roomRule_ = centredLabel(this, kRoomRuleName, 28, kRuleColour, middle - 40);
    }
    roomNumber_->setString("房间号: " + std::to_string(info->dwTableID));
    roomRule_->setString(ruleText(info->TableRule));
}

void RoomNumberScene::onServerDropped() {
    // Without screens installed there is nowhere to show the prompt, and the drop passes silently.
    if (RoomScreens* screens = ReceiverRegistry::instance().getScreens()) {
        screens->showPrompt(kTextConnectFailed, protocol::kActionPopGameScene);
    }
}

void RoomNumberScene::leaveTableScene() {
    if (RoomControl* room = RoomControl::GetInstance()) {
        room->disConnectionSocket();
    }
    engine::Director::getInstance()->popScene();
}
