/*
 * Loads a layout with its timeline and plays frame ranges of it, running a callback when a range
 * ends. Derived dialogs call initWithLayout first, since widget, playOpen and playCloseAndRemove
 * all use the view and timeline it sets.
 */
#include "frontend/TimelineDialog.h"

#include "app/ModalDialog.h"
#include "app/ScreenBackground.h"
#include "app/TouchSwallow.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace frontend {

bool TimelineDialog::initWithLayout(const std::string& layoutFile, const std::string& nodeName) {
    if (!Layer::init()) return false;
    // Modal, as every dialog is: nothing behind can be touched, and it lies in the same shade.
    screens::swallowAllTouches(this);
    screens::addFullScreenPicture(this, screens::kDimmingPicture, kShadeZOrder);
    view_ = engine::CSLoader::createNode(layoutFile);
    if (!nodeName.empty()) view_->setName(nodeName);
    addChild(view_);
    timeline_ = engine::CSLoader::createTimeline(layoutFile);
    view_->runAction(timeline_);
    return true;
}

engine::ui::Widget* TimelineDialog::widget(const std::string& name) const {
    return engine::ui::Helper::seekWidgetByName(view_, name);
}

void TimelineDialog::playRange(engine::timeline::ActionTimeline* timeline, int first, int last, std::function<void()> after) {
    // The timeline calls a copy of its callback, so clearing it here is safe.
    timeline->setLastFrameCallFunc([timeline, after = std::move(after)] {
        // Cleared before after runs, because after may start another range and set a callback of
        // its own, which clearing later would wipe out.
        timeline->clearLastFrameCallFunc();
        if (after) after();
    });
    timeline->gotoFrameAndPlay(first, last, false);
}

void TimelineDialog::playOpen() { playRange(timeline_, kOpenFirstFrame, kOpenLastFrame, nullptr); }

void TimelineDialog::playCloseAndRemove(std::function<void()> after) {
    // closing_ is never reset, so a second call is dropped together with its after.
    if (closing_) return;
    closing_ = true;
    playRange(timeline_, kCloseFirstFrame, kCloseLastFrame, [this, after = std::move(after)] {
        // removeFromParent may release the last reference, so this one keeps the dialog alive
        // until after has finished.
        engine::RefPtr<TimelineDialog> keep(this);
        removeFromParent();
        if (after) after();
    });
}

}  // namespace frontend
