#pragma once
// The row of operation buttons shown when the local player may peng, kong, declare ting or win,
// with a pass button last. It holds the tile the offer is about, sends the chosen answer and puts
// the table back into the right waiting state. Created by the table on first use and reused.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class OperateNofifyControl : public engine::Layer {
public:
    static constexpr float kButtonSpacing = 205.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kRowHeight = 150.0f;
    static constexpr float kPassLift = 6.0f;
    static constexpr float kNoPassShift = 85.0f;

    static OperateNofifyControl* create();
    bool init() override;

    uint8_t getOperateCard() const { return operateCard_; }
    void setOperateCard(uint8_t card) { operateCard_ = card; }
    uint8_t getGangActionCard() const { return gangActionCard_; }
    void setGangActionCard(uint8_t card) { gangActionCard_ = card; }
    uint8_t getCbActionMask() const { return actionMask_; }
    bool getIsHidden() const { return isHidden_; }
    bool getIsSelfProvide() const { return isSelfProvide_; }
    void setIsSelfProvide(bool self) { isSelfProvide_ = self; }
    bool getIsMutableGang() const { return isMutableGang_; }
    void setIsMutableGang(bool multiple) { isMutableGang_ = multiple; }

    // Shows the buttons of the mask (with pass), or slides the shown ones away.
    void setHidden(bool hidden, uint8_t mask);
    void SetCancelButton(bool show);
    // Whether a button of that action bit (0: pass) is shown and enabled.
    bool isOffered(uint8_t actionBit) const;

    void pengOperateCallback();
    void gangOperateCallback();
    void listenOperateCallback();
    void huOperateCallback();
    void cancelOperateCallback();

private:
    engine::MenuItemSprite* makeButton(const char* name, const char* image, void (OperateNofifyControl::*handler)());
    void answered();

    uint8_t operateCard_ = 0;
    uint8_t gangActionCard_ = 0;
    uint8_t actionMask_ = 0;
    bool isHidden_ = true;
    bool isSelfProvide_ = false;
    bool isMutableGang_ = false;
    engine::Menu* menu_ = nullptr;
    // peng, gang, listen, hu, cancel
    std::array<engine::MenuItemSprite*, 5> buttons_{};
    std::vector<engine::MenuItemSprite*> shown_;
};
