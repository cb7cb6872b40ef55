/*
 * Shows the rules of one variant at a time: the tab buttons call onChangeGameListView, which
 * switches both tabs and both lists together.
 */
#include "frontend/TAVU_RuleLayer.h"

#include "engine/ui/Widget.h"
#include "app/ButtonFeedback.h"

TAVU_RuleLayer* TAVU_RuleLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_RuleLayer());
}

bool TAVU_RuleLayer::init() {
    if (!initWithLayout(kLayoutFile, kSceneNodeName)) return false;
    setName(kName);
    screens::wireButton(widget("Btn_Game_Qelaro"), [this] { onChangeGameListView(true); });
    screens::wireButton(widget("Btn_Game_Vesho"), [this] { onChangeGameListView(false); });
    screens::wireButton(widget("CloseButton"), [this] { playCloseAndRemove(); }, screens::kSoundCloseButton);
    // Sets a definite first state before the opening plays, whatever visibility the layout was
    // saved with.
    onChangeGameListView(true);
    playOpen();
    return true;
}

void TAVU_RuleLayer::onChangeGameListView(bool mainVariant) {
    // With true, Btn_Game_Qelaro is disabled and Btn_Game_Vesho enabled, so the only tab that can
    // be pressed is the one that changes something.
    for (const auto& [tab, chosen] : {std::pair{"Btn_Game_Qelaro", mainVariant}, std::pair{"Btn_Game_Vesho", !mainVariant}}) {
        if (engine::ui::Widget* button = widget(tab)) {
            button->setEnabled(!chosen);
            button->setBright(!chosen);
        }
    }
    if (engine::ui::Widget* list = widget("ListView_1")) list->setVisible(mainVariant);
    if (engine::ui::Widget* list = widget("ListView_vesho")) list->setVisible(!mainVariant);
}
