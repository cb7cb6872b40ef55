#pragma once
// A replay seat panel: the table's seat panel (frame by side, head picture, name, total score,
// banker, ready and pao marks) for a recorded player, with the replay's label style: the name
// shortened to 9 bytes in Arial 23 (166,185,180), the total in (223,205,53), the pao values in
// Arial 20 (223,205,53). Tag 101 + chair, drawing order 10. A guest account shows a random cell
// of the face atlas; a WeChat account the player's cached or downloaded head picture.
#include "gametable/UserFaceInfo.h"

class RepUserInfo;

class RepUserFaceInfo : public UserFaceInfo {
public:
    static constexpr int kFaceDraws = 100;

    static RepUserFaceInfo* create(const RepUserInfo& user, int side);

    int getChair() const { return chair_; }
    // "跑前%d  跑后%d" for game type 0, "跑后%d  杠跑%d" otherwise.
    void showRepPao(int first, int second, int gameType);
    void showReadyMark(bool shown) { ShowTingCardSprite(shown); }
    bool isReadyMarkShown() const;

private:
    RepUserFaceInfo() = default;
    int chair_ = 0;
};
