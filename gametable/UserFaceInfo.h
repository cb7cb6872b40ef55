#pragma once
// A seated player's panel: head picture, name, running score and the marks (ready, banker, room
// owner, ting, offline, pao choices), with the network frame shown while the panel is touched.
// The side seats use an upright frame, the bottom and top seats a wide one.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Node;
}  // namespace engine

class GlobalUserData;

class UserFaceInfo : public engine::Layer {
public:
    static constexpr int kTagBase = 101;
    static constexpr int kZOrder = 10;
    static constexpr int kHeadSize = 96;
    static constexpr const char* kHeadDownloadedNotice = "WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2";

    // How the labels look: the table's, or the replay's.
    struct Style {
        int nameBudget;
        float nameFontSize;
        engine::Color4B nameColour;
        float scoreFontSize;
        engine::Color4B scoreColour;
        float paoFontSize;
        engine::Color4B paoColour;
    };
    static const Style& tableStyle();

    // A panel for the user, drawn for its view seat (0 right, 1 bottom, 2 left, 3 top).
    static UserFaceInfo* create(GlobalUserData* user, int viewSeat);
    bool initWithUser(GlobalUserData* user, int viewSeat) { return initWithUser(user, viewSeat, tableStyle()); }
    bool initWithUser(GlobalUserData* user, int viewSeat, const Style& style);
    ~UserFaceInfo() override;
    void onEnter() override;
    void onExit() override;

    GlobalUserData* GetUserData() const { return user_; }
    int getViewSeat() const { return viewSeat_; }

    void showUserReady(bool show);
    void showUserOffLine(bool show);
    void showBankerIcon(bool show);
    void showRoomOwnerIcon(bool show);
    void ShowTingCardSprite(bool show);
    // The two pao values, under the Qelaro rules only (gameCity 0); gameType picks the words.
    void showPaoType(bool show, int first, int second, int gameType, int gameCity);
    void refreshUserAllScore(int total);
    void showIpFrame(bool show);
    // Reloads the head picture (also on the download notice).
    void showHeadIcon();
    // Quick chat (UserFaceInfoChat.cpp): a phrase (0..9) shown and spoken in the player's voice,
    // a line of text shown; both go after a few seconds. The horn plays while a voice clip does.
    static constexpr float kChatShownSeconds = 3.0f;
    void showUserChatOfQuyu(int index);
    void showUserChatContent(const std::string& text);
    void playHornAction(bool play);

    // The head picture file of a WeChat user, and the registry key it is known by.
    static std::string headPictureFile(uint32_t userId);
    static std::string headPictureKey(uint32_t userId);
    // A sprite of the user's head picture file, or null when the file is missing or does not decode.
    static engine::Sprite* cachedHeadSprite(uint32_t userId);
    // The 64 x 64 cell of the face atlas for a face number.
    static int faceCellColumn(int faceId);
    static int faceCellRow(int faceId);

protected:
    UserFaceInfo() = default;

private:
    engine::Sprite* addMark(const std::string& frame, const std::string& name, float x, float y);
    void placeHead(engine::Node* picture);
    void onHeadDownloaded();
    bool onTouchBegan(float x, float y);
    void onTouchEnded();
    void showChatBubble(const std::string& text);

    GlobalUserData* user_ = nullptr;  // one reference
    int viewSeat_ = 1;
    engine::Sprite* frame_ = nullptr;
    engine::Node* head_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* score_ = nullptr;
    engine::Label* pao_ = nullptr;
    engine::Node* ipFrame_ = nullptr;
    engine::Sprite* offline_ = nullptr;
    engine::Sprite* ready_ = nullptr;
    engine::Sprite* banker_ = nullptr;
    engine::Sprite* owner_ = nullptr;
    engine::Sprite* ting_ = nullptr;
    engine::Node* chatBubble_ = nullptr;
    engine::Sprite* horn_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool touchShowsOthers_ = false;
};
