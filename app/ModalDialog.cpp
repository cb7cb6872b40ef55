/*
 * Sets up the dimming picture and runs the opening and closing animations on it and on an optional
 * panel. Both animations use the dimming_ that init creates, so init has to succeed first, and
 * setPanel has to come before enterAnimation for the panel to take part. closing_ turns true once
 * and is never reset, so later calls to exitAnimation return at once and their callbacks are
 * dropped.
 */
#include "app/ModalDialog.h"

#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/input/EventDispatcher.h"
#include "app/TouchSwallow.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "app/ScreenBackground.h"

namespace screens {

bool ModalDialog::init() {
    if (!Layer::init()) {
        return false;
    }
    swallowAllTouches(this);

    dimming_ = addFullScreenPicture(this, kDimmingPicture, -2);
    return true;
}

void ModalDialog::setPanel(engine::Node* panel) {
    panel_ = panel;
    if (panel_ != nullptr) {
        // Passes the panel's opacity on to its children, so that the fade-in run on the panel
        // shows on its contents too.
        panel_->setCascadeOpacityEnabled(true);
    }
}

void ModalDialog::enterAnimation() {
    dimming_->setOpacity(0);
    dimming_->runAction(engine::FadeIn::create(kEnterFade));
    if (panel_ == nullptr) {
        return;
    }
    panel_->setScale(kEnterStartScale);
    panel_->setOpacity(0);
    // Growing and fading in run together for 0.15 s, then the settling takes 0.1 s, 0.25 s in all.
    panel_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseOut::create(engine::ScaleTo::create(kEnterGrow, kEnterOvershoot), kEaseRate),
                              engine::FadeIn::create(kEnterGrow)),
        engine::EaseIn::create(engine::ScaleTo::create(kEnterSettle, 1.0f), kEaseRate), nullptr));
}

void ModalDialog::exitAnimation(std::function<void()> after) {
    if (closing_) {
        return;
    }
    closing_ = true;
    dimming_->runAction(engine::FadeOut::create(kExitFade));
    auto finish = engine::CallFunc::create([this, after = std::move(after)] {
        // removeFromParent may release the last other reference, so this one keeps the dialog
        // alive until the callback has returned.
        engine::RefPtr<ModalDialog> keep(this);
        removeFromParent();
        if (after) after();
    });
    // With nothing to shrink, a delay of the same 0.21 s lets the 0.2 s dimming fade end before
    // the removal.
    if (panel_ == nullptr) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kExitShrink), finish, nullptr));
        return;
    }
    for (engine::Node* child : panel_->getChildren()) {
        child->runAction(engine::FadeOut::create(kExitFade));
    }
    panel_->runAction(engine::Sequence::create(engine::ScaleTo::create(kExitShrink, kEnterStartScale), finish, nullptr));
}

}  // namespace screens
