/*
 * Lets the player tick one option in each of two rows, then remembers the pair and sends it as the
 * chip request. init labels the rows for the play mode, loads the remembered pair into the table
 * session and wires the boxes and the confirm button. The session holds the current choice:
 * checkBoxEvent writes to it, updateSelectLayer redraws from it and onButtonCallback saves and
 * sends it. Game type 0 is one mode and every other value counts as the second, both for the
 * labels and for the settings keys.
 */
#include "gametable/GameTypeSelectLayer.h"

#include "app/AudioEngineManager.h"
#include "engine/actions/Actions.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "gametable/TableSounds.h"

GameTypeSelectLayer* GameTypeSelectLayer::instance_ = nullptr;

namespace {

constexpr int kDefaultChoice = 1;
constexpr float kPressScale = 1.1f;
constexpr float kPressSeconds = 0.2f;
const engine::Color4B kTickedColour(167, 17, 1, 255);
const engine::Color4B kPlainColour(9, 92, 90, 255);

// First index is the play mode; entries 0 to 2 label the first row and 3 to 5 the second. The
// empty last entry belongs to a box that init hides.
const char* const kLabels[2][6] = {
    {"跑前不下跑", "跑前下一跑", "跑前下二跑", "跑后不下跑", "跑后下一跑", "跑后下二跑"},
    {"跑后不下跑", "跑后下一跑", "跑后下二跑", "杠不下跑", "杠下一跑", ""},
};

// Falls back to the default instead of the nearest bound: 3 and -1 both become 1, while 0 to 2
// pass unchanged.
int clampChoice(int choice) { return choice < 0 || choice > 2 ? kDefaultChoice : choice; }

}  // namespace

std::string GameTypeSelectLayer::firstChoiceKey(int gameType) {
    return gameType == 0 ? "WeChatQELA_wFirstPao_DianPao" : "WeChatQELA_wFirstPao_ZiMo";
}

std::string GameTypeSelectLayer::secondChoiceKey(int gameType) {
    return gameType == 0 ? "WeChatQELA_wSecondPao_DianPao" : "WeChatQELA_wSecondPao_ZiMo";
}

GameTypeSelectLayer* GameTypeSelectLayer::create() {
    return engine::autoreleasedIfInitialised(new GameTypeSelectLayer());
}

GameTypeSelectLayer::~GameTypeSelectLayer() {
    // A newer dialog may have been made before this one is destroyed, and its pointer must not be
    // cleared.
    if (instance_ == this) instance_ = nullptr;
}

bool GameTypeSelectLayer::init() {
    if (!Layer::init()) return false;
    instance_ = this;
    setName("GameTypeSelectLayer");
    root_ = engine::CSLoader::createNode(kLayoutFile);
    root_->setPosition(0, 0);
    addChild(root_);

    TableSession& session = tableSession();
    // Reduced to 0 or 1 because it indexes kLabels, which has two rows.
    int gameType = session.getGameType() == 0 ? 0 : 1;
    for (int i = 0; i < 3; ++i) {
        first_[i] = dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekByName(root_, "CkbFirst" + std::to_string(i)));
        second_[i] = dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekByName(root_, "CkbSecond" + std::to_string(i)));
        firstText_[i] = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(root_, "TxtFirst" + std::to_string(i)));
        secondText_[i] = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(root_, "TxtSecond" + std::to_string(i)));
        if (firstText_[i]) firstText_[i]->setString(kLabels[gameType][i]);
        if (secondText_[i]) secondText_[i]->setString(kLabels[gameType][3 + i]);
        // A box missing from the layout stays null and is skipped here and in the redraw. The
        // lambda copies the box pointer so that the handler knows which one was tapped.
        for (engine::ui::CheckBox* box : {first_[i], second_[i]}) {
            if (box) box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType) { checkBoxEvent(box); });
        }
    }
    // The self-draw mode's second row has two options.
    if (second_[2]) second_[2]->setVisible(gameType == 0);
    if (secondText_[2]) secondText_[2]->setVisible(gameType == 0);

    auto* settings = engine::UserDefault::getInstance();
    // The session has to be filled before updateSelectLayer below, which takes the ticks from
    // there.
    session.setFirstPao(clampChoice(settings->getIntegerForKey(firstChoiceKey(gameType), kDefaultChoice)));
    int second = clampChoice(settings->getIntegerForKey(secondChoiceKey(gameType), kDefaultChoice));
    // A stored 2 passes clampChoice, but its box is hidden in this mode, so the row would show no
    // tick; it becomes 1 instead.
    if (gameType != 0 && second == 2) second = kDefaultChoice;
    session.setSecondPao(second);
    updateSelectLayer();

    if (auto* sure = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekByName(root_, "BtnSure"))) {
        sure->addTouchEventListener([this, sure](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            switch (type) {
                case engine::ui::Widget::TouchEventType::BEGAN:
                    sure->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale));
                    PlaySoundById(tablesound::kButton, AudioEngineManager::kNoChair, false, 0);
                    break;
                case engine::ui::Widget::TouchEventType::CANCELED:
                    // A cancelled press just undoes the enlargement; the choice is confirmed on
                    // ENDED alone.
                    sure->runAction(engine::ScaleTo::create(kPressSeconds, 1.0f));
                    break;
                case engine::ui::Widget::TouchEventType::ENDED:
                    sure->runAction(engine::ScaleTo::create(kPressSeconds, 1.0f));
                    onButtonCallback();
                    break;
                default: break;
            }
        });
    }
    return true;
}

// Sets all boxes from the session, which also clears the tick of the option chosen before, as the
// boxes don't exclude each other themselves.
void GameTypeSelectLayer::updateSelectLayer() {
    TableSession& session = tableSession();
    int first = session.getFirstPao();
    int second = session.getSecondPao();
    for (int i = 0; i < 3; ++i) {
        if (first_[i]) first_[i]->setSelected(i == first);
        if (second_[i]) second_[i]->setSelected(i == second);
        if (firstText_[i]) firstText_[i]->setTextColor(i == first ? kTickedColour : kPlainColour);
        if (secondText_[i]) secondText_[i]->setTextColor(i == second ? kTickedColour : kPlainColour);
    }
}

// Finds the tapped box by comparing pointers in both rows, and its column is the value stored. The
// box must not be null, since a slot missing from the layout is null too and would match.
void GameTypeSelectLayer::checkBoxEvent(engine::ui::CheckBox* box) {
    PlaySoundById(tablesound::kCheckBox, AudioEngineManager::kNoChair, false, 0);
    TableSession& session = tableSession();
    for (int i = 0; i < 3; ++i) {
        if (box == first_[i]) session.setFirstPao(i);
        if (box == second_[i]) session.setSecondPao(i);
    }
    // Ticking the ticked box again keeps it ticked: a row always has one choice.
    updateSelectLayer();
}

// Saves under the current mode's keys, so the other mode keeps its own pair. The saving happens
// even when there is no NetworkProcessCenter to send through. The dialog isn't hidden here.
void GameTypeSelectLayer::onButtonCallback() {
    TableSession& session = tableSession();
    int gameType = session.getGameType() == 0 ? 0 : 1;
    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(firstChoiceKey(gameType), session.getFirstPao());
    settings->setIntegerForKey(secondChoiceKey(gameType), session.getSecondPao());
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        center->SendChip(static_cast<uint8_t>(session.getFirstPao()), static_cast<uint8_t>(session.getSecondPao()));
    }
}

// Hides the loaded layout, not the layer, so GetInstance() still finds the dialog and it can be
// shown again with its ticks.
void GameTypeSelectLayer::showXiaPaoViewState(bool show) { root_->setVisible(show); }

bool GameTypeSelectLayer::isSelectionShown() const { return root_->isVisible(); }
