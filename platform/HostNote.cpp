/*
 * Shows one note at a time on the running scene, using the node name as the only record of it.
 * showHostNote removes the note found under that name before adding its own, and the scene owns
 * the label until its actions remove it.
 */
#include "platform/HostNote.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace platform {
namespace {

constexpr int kNoteZOrder = 100000;  // above every screen and dialog
constexpr float kFontSize = 26.0f;
constexpr float kFadeSeconds = 0.3f;

}  // namespace

void hideHostNote() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (engine::Node* previous = scene->getChildByName(kHostNoteName)) previous->removeFromParent();
}

void showHostNote(const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) return;
    hideHostNote();

    const engine::Size design = director->getWinSize();
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kFontSize);
    label->setTextColor(engine::Color4B(255, 244, 214, 255));
    label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    label->setPosition(engine::Vec2(design.width / 2, design.height - 24));

    // A dark band behind the text so that it reads over any screen.
    const engine::Size textSize = label->getContentSize();
    // The band is 48 wider and 20 taller than the text and shifted by half of each: a 300 by 30
    // text gets a 348 by 50 band starting at (-24, -10).
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(20, 16, 12, 200), textSize.width + 48,
                                                          textSize.height + 20);
    band->setPosition(engine::Vec2(-24, -10));
    label->addChild(band, -1);
    // Without this the fade would reach the text but leave the band opaque.
    label->setCascadeOpacityEnabled(true);

    scene->addChild(label, kNoteZOrder, kHostNoteName);
    // Full opacity for 1.7 seconds, then a 0.3 second fade, which together make kHostNoteSeconds.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kHostNoteSeconds - kFadeSeconds),
                                              engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(),
                                              nullptr));
}

}  // namespace platform
