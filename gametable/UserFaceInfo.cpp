/*
 * Builds one player's panel at the table: frame, head picture, name, score, pao text, status marks
 * and an ID/IP frame made when first shown. initWithUser creates the children and registers for
 * the download notice; the show methods then toggle or refill them. The head is a cell of the face
 * sheet or a downloaded file, depending on the logon kind. When no usable file exists, a download
 * is requested and onHeadDownloaded puts the picture in once it has arrived. Touches are accepted
 * only between onEnter and onExit, and only during a round.
 */
#include "gametable/UserFaceInfo.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/FaceImageControl.h"
#include "app/GlobalUserData.h"
#include "app/Utf8Text.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/AtlasCellSprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/system/FileUtils.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/PlayerIPTipsLayer.h"
#include "services/LoadWXImg.h"

namespace {

constexpr int kFaceCell = 64;
constexpr int kFaceNumbers = 90;
constexpr float kIpFontSize = 18;
constexpr float kMarkGap = 2;

bool isSideSeat(int viewSeat) { return viewSeat == 0 || viewSeat == 2; }

}  // namespace

// On failure the half-built panel is deleted here and the caller gets null. On success it is
// autoreleased, so a caller that wants to keep it must add it to a node or retain it.
UserFaceInfo* UserFaceInfo::create(GlobalUserData* user, int viewSeat) {
    auto* panel = new UserFaceInfo();
    if (!panel->initWithUser(user, viewSeat)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// The observer's callback captures this, so it has to be removed before the panel goes. user_ is
// still null when initWithUser failed early, hence the test.
UserFaceInfo::~UserFaceInfo() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (user_) user_->release();
}

std::string UserFaceInfo::headPictureFile(uint32_t userId) {
    return engine::FileUtils::getInstance()->getWritablePath() + std::to_string(userId) + "-96.png";
}

// The file name without its path: FaceImageControl is asked by this key, while the texture cache
// is addressed by the full path.
std::string UserFaceInfo::headPictureKey(uint32_t userId) { return std::to_string(userId) + "-96.png"; }

engine::Sprite* UserFaceInfo::cachedHeadSprite(uint32_t userId) {
    std::string file = headPictureFile(userId);
    // Existing is not enough: the file must also decode as an image, or the caller gets null.
    if (!engine::FileUtils::getInstance()->isFileExist(file) || !engine::loadsAsImage(file)) return nullptr;
    // The file may have been downloaded again since it was last shown.
    engine::TextureCache::getInstance()->removeTextureForKey(file);
    return engine::Sprite::create(file);
}

// The sheet counts 90 faces, eight to a row, and larger numbers wrap. Face 89 lies in column 1,
// row 11; face 95 becomes 5, so column 5, row 0.
int UserFaceInfo::faceCellColumn(int faceId) {
    int number = faceId > kFaceNumbers - 1 ? faceId % kFaceNumbers : faceId;
    return number & 7;
}

int UserFaceInfo::faceCellRow(int faceId) {
    // Must wrap exactly as faceCellColumn does, or column and row would belong to different faces.
    int number = faceId > kFaceNumbers - 1 ? faceId % kFaceNumbers : faceId;
    return number >> 3;
}

// A name with a slash is loaded as a picture file, one without as a sprite frame. Marks start
// hidden and are added at order 5, above the head (1) and the labels (2).
engine::Sprite* UserFaceInfo::addMark(const std::string& frame, const std::string& name, float x, float y) {
    auto* mark = frame.find('/') == std::string::npos ? engine::Sprite::createWithSpriteFrameName(frame)
                                                       : engine::Sprite::create(frame);
    mark->setPosition(x, y);
    mark->setVisible(false);
    addChild(mark, 5, name);
    return mark;
}

const UserFaceInfo::Style& UserFaceInfo::tableStyle() {
    static const Style style{12, 18, {255, 255, 255, 255}, 18, {255, 214, 80, 255}, 18, {255, 241, 175, 255}};
    return style;
}

bool UserFaceInfo::initWithUser(GlobalUserData* user, int viewSeat, const Style& style) {
    if (!Layer::init() || !user) return false;
    user_ = user;
    // Held for as long as the panel lives; the destructor gives it back.
    user_->retain();
    viewSeat_ = viewSeat;
    setAnchorPoint(engine::Vec2(0, 0));
    setContentSize(engine::Size(0, 0));
    setName("UserFaceInfo" + std::to_string(viewSeat));

    bool side = isSideSeat(viewSeat);
    // Must exist before the layout below and before placeHead, since both read its size.
    frame_ = engine::Sprite::createWithSpriteFrameName(side ? "qela_user_frame1.png" : "qela_user_frame2.png");
    addChild(frame_, 0, "userFrame");
    engine::Size size = frame_->getContentSize();
    // Positions below count from the frame's centre, which lies at the panel's origin: -h / 2 is
    // its lower edge, w / 2 its right edge.
    float w = size.width, h = size.height;

    name_ = engine::Label::createWithSystemFont(subTextStringForLenUTF8(user->szNickName, style.nameBudget), "Arial",
                                                style.nameFontSize);
    name_->setTextColor(style.nameColour);
    name_->setName("nickNameLabel");
    score_ = engine::Label::createWithSystemFont("0", "Arial", style.scoreFontSize);
    score_->setTextColor(style.scoreColour);
    score_->setName("scoreLabel");
    pao_ = engine::Label::createWithSystemFont("", "Arial", style.paoFontSize);
    pao_->setTextColor(style.paoColour);
    pao_->setName("paoLabel");
    pao_->setVisible(false);
    pao_->setPosition(0, -h / 2 - 14);
    if (side) {
        name_->setPosition(0, -h / 2 + 46);
        score_->setPosition(0, -h / 2 + 20);
    } else {
        // The leftmost square of a wide frame, h on each side, belongs to the head. The labels
        // start right of it, and the left anchor lets longer text grow to the right.
        name_->setAnchorPoint(engine::Vec2(0, 0.5f));
        score_->setAnchorPoint(engine::Vec2(0, 0.5f));
        name_->setPosition(-w / 2 + h, h / 4 - 2);
        score_->setPosition(-w / 2 + h, -h / 4 + 2);
    }
    addChild(name_, 2);
    addChild(score_, 2);
    addChild(pao_, 2);

    if (side) {
        // Marks on the frame's edge towards the middle of the table, one height each.
        float x = (viewSeat == 2 ? 1.0f : -1.0f) * (w / 2 + kMarkGap);
        // For seat 2, x lies just beyond the frame's right edge; for seat 0, just beyond its left
        // edge.
        banker_ = addMark("qela_game_zhuang.png", "bankerMark", x, h / 2 - 16);
        ting_ = addMark("qela_game_ting.png", "tingMark", x, h / 2 - 54);
        ready_ = addMark("game_user_ready.png", "readyMark", x, -h / 2 + 44);
        owner_ = addMark("fresh/QELA_GameEnd/qela_totalEnd_owner.png", "ownerMark", x, -h / 2 + 12);
    } else {
        banker_ = addMark("qela_game_zhuang.png", "bankerMark", -w / 2 + 12, h / 2 - 10);
        owner_ = addMark("fresh/QELA_GameEnd/qela_totalEnd_owner.png", "ownerMark", -w / 2 + h - 20, h / 2 - 8);
        ting_ = addMark("qela_game_ting.png", "tingMark", w / 2 - 20, h / 2 - 18);
        ready_ = addMark("game_user_ready.png", "readyMark", w / 2 - 34, -h / 2 + 18);
    }
    offline_ = addMark("game_offline.png", "offlineMark", 0, 0);

    // Comes after offline_ is made, so that placeHead can move that mark onto the picture.
    showHeadIcon();
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { onHeadDownloaded(); }, kHeadDownloadedNotice);
    return true;
}

void UserFaceInfo::onEnter() {
    Layer::onEnter();
    // A listener still registered is kept; a second one would handle each touch twice.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // A touch this panel accepts does not reach the listeners behind it.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation().x, touch->getLocation().y);
    };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    // A cancelled touch is handled like an ended one, or the IP frame would stay open after an
    // interruption.
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void UserFaceInfo::onExit() {
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    Layer::onExit();
}

// Replaces the current head with the given picture, fits it to the seat's box and moves the
// offline mark onto it. The box is 64 on a side seat and otherwise the frame's height less 16. All
// head pictures come through here, so scale, place and order stay the same whatever their source.
void UserFaceInfo::placeHead(engine::Node* picture) {
    if (head_) head_->removeFromParent();
    head_ = picture;
    head_->setName("touxiang_box");
    engine::Size size = frame_->getContentSize();
    bool side = isSideSeat(viewSeat_);
    float box = side ? 64.0f : size.height - 16;
    const engine::Size& picSize = head_->getContentSize();
    // Each axis is scaled on its own, so a picture that is not square is stretched to fill the
    // box. A 96 by 96 picture on a side seat gets 64 / 96, about 0.67. The test avoids dividing by
    // zero for an empty picture.
    if (picSize.width > 0 && picSize.height > 0) head_->setScale(box / picSize.width, box / picSize.height);
    head_->setPosition(side ? 0.0f : -size.width / 2 + size.height / 2, side ? 26.0f : 0.0f);
    addChild(head_, 1);
    if (offline_) offline_->setPosition(head_->getPosition());
}

void UserFaceInfo::showHeadIcon() {
    // Any logon kind but 1 takes a cell of the face sheet and ends here, without looking for a
    // file or starting a download.
    if (AppData::GetInstance()->getLogonKind() != 1) {
        placeHead(engine::AtlasCellSprite::create(
            "face_normal-hd.png", engine::Rect(static_cast<float>(faceCellColumn(user_->wFaceID) * kFaceCell),
                                               static_cast<float>(faceCellRow(user_->wFaceID) * kFaceCell),
                                               kFaceCell, kFaceCell)));
        return;
    }
    std::string file = headPictureFile(user_->dwUserID);
    auto* files = engine::FileUtils::getInstance();
    bool exists = files->isFileExist(file);
    // The file is used only if it exists, is marked as downloaded and decodes; onHeadDownloaded
    // sets that mark.
    if (exists && FaceImageControl::GetInstance()->GetImageIsDownLoaded(headPictureKey(user_->dwUserID)) &&
        engine::loadsAsImage(file)) {
        engine::TextureCache::getInstance()->removeTextureForKey(file);
        placeHead(engine::Sprite::create(file));
        return;
    }
    // A file that failed the checks above is deleted before the new request. onHeadDownloaded
    // looks only at whether a decodable file exists, so a leftover could pass for the new picture
    // when another user's notice arrives.
    if (exists) files->removeFile(file);
    // A head already on show stays until the new picture arrives; the default one only fills an
    // empty panel.
    if (!head_) placeHead(engine::Sprite::createWithSpriteFrameName("game_default_head.png"));
    LoadWXImg::GetInstance()->LoadWXIcon(static_cast<int32_t>(user_->dwUserID), kHeadSize, kHeadDownloadedNotice);
}

void UserFaceInfo::onHeadDownloaded() {
    // The notice names no user: every panel whose picture has arrived takes it, and a panel whose
    // picture is still missing waits for its own notice instead of asking again.
    if (AppData::GetInstance()->getLogonKind() != 1) return;
    std::string file = headPictureFile(user_->dwUserID);
    if (!engine::FileUtils::getInstance()->isFileExist(file) || !engine::loadsAsImage(file)) return;
    // The mark lets later showHeadIcon calls use this file instead of deleting it and asking
    // again.
    FaceImageControl::GetInstance()->SetImageIsDownLoaded(headPictureKey(user_->dwUserID));
    // The cache goes by path, so an older picture under the same path would otherwise be shown
    // again.
    engine::TextureCache::getInstance()->removeTextureForKey(file);
    placeHead(engine::Sprite::create(file));
    if (auto* center = NetworkProcessCenter::GetInstance()) center->setTrusteeUserHeadIcon(user_->dwUserID);
}

void UserFaceInfo::showUserReady(bool show) { ready_->setVisible(show); }
void UserFaceInfo::showUserOffLine(bool show) { offline_->setVisible(show); }
void UserFaceInfo::showBankerIcon(bool show) { banker_->setVisible(show); }
void UserFaceInfo::showRoomOwnerIcon(bool show) { owner_->setVisible(show); }
void UserFaceInfo::ShowTingCardSprite(bool show) { ting_->setVisible(show); }

// Hides the ready mark on every call, even when show is false or the city is not 0. The pao text
// itself is changed for city 0 only.
void UserFaceInfo::showPaoType(bool show, int first, int second, int gameType, int gameCity) {
    ready_->setVisible(false);
    if (gameCity != 0) return;
    char text[64];
    // The game type decides the captions of the two numbers: 1 and 2 read "跑前1  跑后2" for type 0
    // and "跑后1  杠跑2" for the others.
    std::snprintf(text, sizeof text, gameType == 0 ? "跑前%d  跑后%d" : "跑后%d  杠跑%d", first, second);
    pao_->setString(text);
    pao_->setVisible(show);
}

void UserFaceInfo::refreshUserAllScore(int total) { score_->setString(std::to_string(total)); }

// The frame is built on the first show and afterwards only shown or hidden, so its ID and IP stay
// those of that first time. Hiding before any show does nothing.
void UserFaceInfo::showIpFrame(bool show) {
    if (show && !ipFrame_) {
        auto* frame = engine::Sprite::createWithSpriteFrameName("game_head_ip_frame.png");
        engine::Size size = frame->getContentSize();
        engine::Size panel = frame_->getContentSize();
        // Half the panel's height plus half its own puts the frame directly on top of the panel;
        // the 4 is the gap between them.
        frame->setPosition(0, panel.height / 2 + size.height / 2 + 4);
        auto* id = engine::Label::createWithSystemFont("ID:" + std::to_string(user_->dwGameID), "Arial", kIpFontSize);
        // Inside the frame, positions count from its lower left corner, so 0.7 and 0.3 of the
        // height give an upper and a lower line.
        id->setPosition(size.width / 2, size.height * 0.7f);
        frame->addChild(id, 1, "ipFrameId");
        auto* ip = engine::Label::createWithSystemFont("IP:" + PlayerIPTipsLayer::dottedAddress(user_->dwClientIP), "Arial", kIpFontSize);
        ip->setPosition(size.width / 2, size.height * 0.3f);
        frame->addChild(ip, 1, "ipFrameAddress");
        addChild(frame, 20, "ipFrame");
        ipFrame_ = frame;
    }
    if (ipFrame_) ipFrame_->setVisible(show);
}

// Returning false leaves the touch to other listeners, and no end call follows here. The panel's
// own content size is zero, so the hit test uses the frame's box in world coordinates.
bool UserFaceInfo::onTouchBegan(float x, float y) {
    auto* center = NetworkProcessCenter::GetInstance();
    if (!center || !center->getIsRoundInProgress()) return false;
    if (!frame_->getWorldBoundingBox().containsPoint(engine::Vec2(x, y))) return false;
    // Remembered so that onTouchEnded closes what this touch opened: view seat 1 shows its own
    // frame, while the other seats go through the center.
    touchShowsOthers_ = viewSeat_ != 1;
    if (touchShowsOthers_) {
        center->showUserIpFrame();
    } else {
        showIpFrame(true);
    }
    return true;
}

void UserFaceInfo::onTouchEnded() {
    // Fetched and tested again, since the center may have gone since the touch began. Seat 1 does
    // not need it and hides its frame at once.
    auto* center = NetworkProcessCenter::GetInstance();
    if (!touchShowsOthers_) {
        showIpFrame(false);
    } else if (center) {
        center->addDelayIpFrame();
    }
}
