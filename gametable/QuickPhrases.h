#pragma once
// The ten quick-chat phrases as they are written on their buttons and spoken (voice number
// kFirstPhraseSound + index, in the speaker's voice).
#include <array>

namespace quickchat {

constexpr int kPhraseCount = 10;
constexpr int kFirstPhraseSound = 41;

constexpr std::array<const char*, kPhraseCount> kPhrases = {
    "快点吧，我等得花儿都谢了", "又断线了，网络怎么这么差啊", "不要走，决战到天亮",
    "你的牌打得也太好了",       "你是妹妹还是哥哥啊",         "和你合作真是太愉快了",
    "大家好，很高兴见到各位",   "各位，真是不好意思，我得离开一会儿", "不要吵了，专心玩游戏吧",
    "再见了，我会想念大家的",
};

}  // namespace quickchat
