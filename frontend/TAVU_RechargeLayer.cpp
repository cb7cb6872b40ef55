/*
 * Builds the purchase screen, fills it with contacts and offers, and leads a pressed offer through
 * the payment panel to WeChat. init lays out the widgets with the offers hidden and the contacts
 * blank; onEnter plays the opening and leaves the fetching to loadData, one frame later. What is
 * already held is shown at once, and the rest is requested and arrives through setServiceInfo and
 * OnGetData. Pressing an offer stores its index in selectedOffer_, which onPayWayPressed reads
 * later, so the two must run in that order.
 */
#include "frontend/TAVU_RechargeLayer.h"

#include "app/AppData.h"
#include "app/ChargeData.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "app/ButtonFeedback.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SystemPromptLayer.h"
#include "purchase/RoomCardOffers.h"

namespace {

TAVU_RechargeLayer* g_instance = nullptr;

// Frames of the payment file's timeline, which numbers them separately from the dialog's own open
// and close frames.
constexpr int kPayOpenFirst = 15;
constexpr int kPayOpenLast = 23;
constexpr int kPayCloseFirst = 24;
constexpr int kPayCloseLast = 30;
constexpr int kOverlayType = 1;
constexpr int kOverlayZOrder = 99;

// Leaves the layout untouched when the name is not found or belongs to a widget that is not a
// Text.
void setText(engine::ui::Widget* parent, const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(parent, name))) {
        label->setString(text);
    }
}

}  // namespace

TAVU_RechargeLayer* TAVU_RechargeLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_RechargeLayer());
}

TAVU_RechargeLayer* TAVU_RechargeLayer::GetInstance() { return g_instance; }

// Both registrations are cleared only if they still point here: a screen whose init failed never
// registered, and a newer screen may have taken the place of one that is still closing.
TAVU_RechargeLayer::~TAVU_RechargeLayer() {
    if (g_instance == this) g_instance = nullptr;
    if (WebServiceScreens::instance().getPurchaseScreen() == this) WebServiceScreens::instance().setPurchaseScreen(nullptr);
}

bool TAVU_RechargeLayer::init() {
    // Read once and kept, so that the layout chosen here and the later offer handling agree for
    // the life of the screen.
    purchasesOn_ = AppData::GetInstance()->getIsShowRecharge();
    if (!initWithLayout(purchasesOn_ ? kLayoutOn : kLayoutOff, kSceneNodeName)) return false;
    setName(kName);
    g_instance = this;
    WebServiceScreens::instance().setPurchaseScreen(this);

    if (purchasesOn_) {
        for (int k = 1; k <= static_cast<int>(kMaxOffers); ++k) {
            engine::ui::Widget* offer = widget("ImageBtn" + std::to_string(k));
            if (offer == nullptr) continue;
            // The tag carries the offer's index: ImageBtn1 gets 100, ImageBtn2 gets 101, and
            // onOfferPressed subtracts 100 again to get 0 or 1.
            offer->setTag(kFirstOfferTag - 1 + k);
            screens::wireButton(offer, [this, offer] { onOfferPressed(offer); });
            // Stays hidden until showOffers runs, so no offer can be pressed before there are
            // prices.
            offer->setVisible(false);
        }
    }
    // The payment panel is a file of its own, with its own timeline.
    engine::Node* payment = engine::CSLoader::createNode(kPaymentLayoutFile);
    payTimeline_ = engine::CSLoader::createTimeline(kPaymentLayoutFile);
    // playRange moves a timeline that is already running on its node, so it is started here,
    // before any offer can be pressed.
    payment->runAction(payTimeline_);
    // The panel has to be attached before the lookups below, because widget searches only under
    // view(). Without the holder it goes directly on the view.
    if (engine::ui::Widget* holder = widget("AnimaPanel3")) {
        holder->addChild(payment);
    } else {
        view()->addChild(payment);
    }
    if (engine::ui::Widget* limit = widget("LimitPanel")) limit->setVisible(false);
    screens::wireButton(widget("CallBack"), [this] { closeView(); }, screens::kSoundCloseButton);
    // Blanks the layout's own texts until setServiceInfo writes the contacts.
    setText(widget("RechargeImageBG"), "DaiLi_Text", " ");
    setText(widget("RechargeImageBG"), "Server_Tel_Text", " ");
    if (engine::ui::Widget* payment = widget("RechargePanel")) payment->setVisible(false);
    screens::wireButton(widget("Button_1"), [this] { onPayWayPressed(true); });
    screens::wireButton(widget("Button_2"), [this] { onPayWayPressed(false); });
    screens::wireButton(widget("ClosePay"), [this] { onClosePayPressed(); }, screens::kSoundCloseButton);
    return true;
}

void TAVU_RechargeLayer::onEnter() {
    TimelineDialog::onEnter();
    // loaded_ is set in loadData, so entering again after that neither replays the opening nor
    // fetches twice.
    if (loaded_) return;
    playOpen();
    // The data is asked for on the first frame, once the screen is up.
    scheduleOnce([this](float) { loadData(); }, 0, "loadData");
}

void TAVU_RechargeLayer::loadData() {
    loaded_ = true;
    AppData* session = AppData::GetInstance();
    if (purchasesOn_) {
        if (ChargeData::GetInstance()->GetIsFilled()) {
            showOffers();
        } else {
            // Kept in overlay_ so that OnGetData can take it away when the answer comes.
            overlay_ = LoadingAnimationLayer::create(kOverlayType, false);
            if (overlay_ != nullptr) {
                overlay_->setPosition(engine::Director::getInstance()->getVisibleOrigin());
                addChild(overlay_, kOverlayZOrder);
            }
            session->SendRequestPrice();
        }
    }
    // The contacts do not depend on the purchase switch, so both layouts get them.
    if (!session->getBuyRoomCard().empty()) {
        setServiceInfo();
    } else {
        session->SendBuyRoomCardInfo();
    }
}

void TAVU_RechargeLayer::setServiceInfo() {
    const AppData* session = AppData::GetInstance();
    setText(widget("RechargeImageBG"), "DaiLi_Text", session->getBuyRoomCard());
    setText(widget("RechargeImageBG"), "Server_Tel_Text", session->getService());
}

// The overlay goes first, before the result is looked at, so that a failed request also gives the
// screen back. The pointer is reset because the removed overlay must not be used again.
void TAVU_RechargeLayer::OnGetData(ResultDictionary* prices) {
    if (overlay_ != nullptr) {
        overlay_->removeFromParent();
        overlay_ = nullptr;
    }
    if (prices == nullptr) {
        SystemPromptLayer::createToScene(priceListFailureText());
        return;
    }
    displayPriceDetails(prices);
}

void TAVU_RechargeLayer::displayPriceDetails(ResultDictionary* prices) {
    // The layout without purchases has no offers to fill, so prices are ignored there.
    if (!purchasesOn_ || prices == nullptr) return;
    setDetailedData(prices);
    showOffers();
}

// Widget names count from 1 and the offer list from 0: ImageBtn3 shows offer 2, and only if at
// least three offers are held.
void TAVU_RechargeLayer::showOffers() {
    const ChargeData* offers = ChargeData::GetInstance();
    for (size_t k = 1; k <= kMaxOffers; ++k) {
        engine::ui::Widget* offer = widget("ImageBtn" + std::to_string(k));
        if (offer == nullptr) continue;
        offer->setVisible(true);
        if (k - 1 < offers->GetOfferCount()) {
            setText(offer, "GoldText", offerCardsText(offers->GetGoldNum(k - 1)));
            setText(offer, "MoneyText", offerPriceText(offers->GetPriceNum(k - 1)));
        }
    }
}

// Remembers the choice before the panel opens; the pay buttons carry no offer of their own.
void TAVU_RechargeLayer::onOfferPressed(engine::ui::Widget* offer) {
    selectedOffer_ = offer->getTag() - kFirstOfferTag;
    engine::ui::Widget* payment = widget("RechargePanel");
    if (payment == nullptr) return;
    payment->setVisible(true);
    playRange(payTimeline_, kPayOpenFirst, kPayOpenLast, [this] {
        if (engine::ui::Widget* limit = widget("LimitPanel")) limit->setVisible(true);
    });
}

void TAVU_RechargeLayer::onPayWayPressed(bool weChat) {
    // A short guard against a second press while the first one starts.
    if (engine::ui::Widget* limit = widget("LimitPanel")) {
        limit->setVisible(true);
        // The delay and the hiding run as one sequence on the panel itself, so it disappears again
        // after 0.5 seconds whichever way the press ends below.
        limit->runAction(engine::Sequence::create(engine::DelayTime::create(kPaymentLimitSeconds), engine::Hide::create(), nullptr));
    }
    if (!weChat) {
        SystemPromptLayer::createToScene(kAlipayClosedPrompt);
        return;
    }
    // Checked before the payment starts, so that a player without WeChat gets a prompt instead.
    if (!AppData::GetInstance()->getIsWXInstall()) {
        SystemPromptLayer::createToScene(kNoWeChatPrompt);
        return;
    }
    WeChatRecharge(static_cast<size_t>(selectedOffer_));
}

// The panels are hidden only after frames 24 to 30 have played; hiding them at once would cut the
// closing animation short.
void TAVU_RechargeLayer::onClosePayPressed() {
    playRange(payTimeline_, kPayCloseFirst, kPayCloseLast, [this] {
        if (engine::ui::Widget* limit = widget("LimitPanel")) limit->setVisible(false);
        if (engine::ui::Widget* payment = widget("RechargePanel")) payment->setVisible(false);
    });
}

void TAVU_RechargeLayer::closeView() { playCloseAndRemove(); }

// Static, because cards can arrive with no screen open; then only the message box appears. If the
// screen is already closing, the second close is ignored.
void TAVU_RechargeLayer::onPurchaseCompleted(int32_t cards) {
    if (TAVU_RechargeLayer* open = GetInstance()) open->closeView();
    SystemPromptLayer::createToScene(kPurchasedPromptStart + std::to_string(cards) + kPurchasedPromptEnd);
}
