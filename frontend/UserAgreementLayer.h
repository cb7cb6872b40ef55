#pragma once
// The user agreement: one paragraph per row of the agreement table, in key order, in a scrolling
// list on the agreement panel. The entry screen keeps one and shows or hides it; the text is
// built once, on the first frame after it first enters the scene. Its buttons hide it.
#include "engine/scene/Layer.h"

namespace engine::ui {
class ListView;
}

class UserAgreementLayer final : public engine::Layer {
public:
    static constexpr const char* kName = "UserAgreementLayer";
    static constexpr const char* kListName = "agreementList";
    static constexpr float kRowHeight = 40;

    static UserAgreementLayer* create();
    bool init() override;
    void onEnter() override;

    bool isTextBuilt() const { return textBuilt_; }
    // The height of a one-line text `textWidth` wide in a list `listWidth` wide: 40, or 40 for
    // every (list width - 3) it takes once it is at least that wide.
    static float rowHeightFor(float textWidth, float listWidth);

private:
    UserAgreementLayer() = default;
    void buildText();

    engine::Size panelSize_;
    bool textBuilt_ = false;
};
