#pragma once
// Row types of the packaged data tables. Each record starts with its 32-bit key; texts are
// zero-terminated UTF-8 in fixed fields; numbers are int32. The sizes are part of the file
// format, so each one is checked here at compile time.
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The user agreement; rows are paragraphs, read in ascending key order.
struct YongHuXieYiText {
    static constexpr const char* kFile = "table/TAVU_YongHuXieYi_c.tbl";
    static constexpr size_t kRecordSize = 4100;
    uint32_t dwKey;
    char szText[4096];
};

struct LebelMessage {
    static constexpr const char* kFile = "table/LebelMessage_c.tbl";
    static constexpr size_t kRecordSize = 520;
    uint32_t dwKey;
    char szText[516];
};

struct ErrorCode {
    static constexpr const char* kFile = "table/ErrorCode_c.tbl";
    static constexpr size_t kRecordSize = 516;
    uint32_t dwKey;
    char szMessage[512];
};

struct GameNotify {
    static constexpr const char* kFile = "table/NotifyMessage_c.tbl";
    static constexpr size_t kRecordSize = 264;
    uint32_t dwKey;
    char szMessage[260];
};

// Quick-chat phrase k is spoken as voice number 41 + k.
struct ChatMessage {
    static constexpr const char* kFile = "table/ChatMessage_c.tbl";
    static constexpr size_t kRecordSize = 388;
    uint32_t dwKey;
    char szMessage[384];
};

// A seat's discard number key (from 0) lies at (nPosX, nPosY).
struct OutCardPosRecord {
    static constexpr size_t kRecordSize = 12;
    uint32_t dwKey;
    int32_t nPosX;
    int32_t nPosY;
};
struct UnderOutCardPos : OutCardPosRecord {
    static constexpr const char* kFile = "table/underOutCardPosition_c.tbl";
};
struct RightOutCardPos : OutCardPosRecord {
    static constexpr const char* kFile = "table/rightOutCardPosition_c.tbl";
};
struct TopOutCardPos : OutCardPosRecord {
    static constexpr const char* kFile = "table/topOutCardPosition_c.tbl";
};
struct LeftOutCardPos : OutCardPosRecord {
    static constexpr const char* kFile = "table/leftOutCardPosition_c.tbl";
};

// Keyed by seat type (view seat 0 right, 1 bottom, 2 left, 3 top): where a hand starts for
// 0..4 melds laid down, the step between tiles and the extra gap before a drawn tile.
struct HandCardPosRecord {
    static constexpr size_t kRecordSize = 52;
    uint32_t dwKey;
    int32_t nStartX[5];
    int32_t nStartY[5];
    int32_t nCardStep;
    int32_t nSendCardGap;
};
struct UserHandCardPos : HandCardPosRecord {
    static constexpr const char* kFile = "table/userHandCardPosition_c.tbl";
};
struct GameEndUserCardPos : HandCardPosRecord {
    static constexpr const char* kFile = "table/GameEndCardPosition_c.tbl";
};

// Keyed by meld index 0..3 of one seat: the first tile of that meld, the step from tile to tile
// inside the meld, and how far the fourth tile of a kong is lifted over the middle one.
struct PengCardPosRecord {
    static constexpr size_t kRecordSize = 24;
    uint32_t dwKey;
    int32_t nPosX;
    int32_t nPosY;
    int32_t nStepX;
    int32_t nStepY;
    int32_t nGangLift;
};
struct UnderPengCardPos : PengCardPosRecord {
    static constexpr const char* kFile = "table/underPengCardPosition_c.tbl";
};
struct RightPengCardPos : PengCardPosRecord {
    static constexpr const char* kFile = "table/rightPengCardPosition_c.tbl";
};
struct TopPengCardPos : PengCardPosRecord {
    static constexpr const char* kFile = "table/topPengCardPosition_c.tbl";
};
struct LeftPengCardPos : PengCardPosRecord {
    static constexpr const char* kFile = "table/leftPengCardPosition_c.tbl";
};

// Music and interface sounds: kind 0 is music, anything else an effect. The file is
// "s_common/" + name + extension.
struct SoundEffectCommon {
    static constexpr const char* kFile = "table/SoundEffectCommon_c.tbl";
    static constexpr size_t kRecordSize = 136;
    uint32_t dwKey;
    int32_t nKind;
    char szFileName[64];
    char szFileExt[64];
};

// What a player says (tiles, claims, phrases) in one voice.
struct VoiceSoundRecord {
    static constexpr size_t kRecordSize = 264;
    uint32_t dwKey;
    int32_t nReserved;
    char szFileName[192];
    char szFileExt[64];
};
struct SoundEffectM1 : VoiceSoundRecord {
    static constexpr const char* kFile = "table/SoundEffectM1_c.tbl";
};
struct SoundEffectW1 : VoiceSoundRecord {
    static constexpr const char* kFile = "table/SoundEffectW1_c.tbl";
};
struct SoundEffectM2 : VoiceSoundRecord {
    static constexpr const char* kFile = "table/SoundEffectM2_c.tbl";
};
struct SoundEffectW2 : VoiceSoundRecord {
    static constexpr const char* kFile = "table/SoundEffectW2_c.tbl";
};

struct MagicLinks {
    static constexpr const char* kFile = "table/MagicLinks_c.tbl";
    static constexpr size_t kRecordSize = 68;
    uint32_t dwKey;
    char szText[64];
};

namespace table_rows_detail {
template <typename Row>
constexpr bool isWellFormed() {
    return sizeof(Row) == Row::kRecordSize && std::is_standard_layout_v<Row> &&
           std::is_trivially_copyable_v<Row> && offsetof(Row, dwKey) == 0;
}
}  // namespace table_rows_detail

static_assert(table_rows_detail::isWellFormed<YongHuXieYiText>());
static_assert(table_rows_detail::isWellFormed<LebelMessage>());
static_assert(table_rows_detail::isWellFormed<ErrorCode>());
static_assert(table_rows_detail::isWellFormed<GameNotify>());
static_assert(table_rows_detail::isWellFormed<ChatMessage>());
static_assert(table_rows_detail::isWellFormed<UnderOutCardPos>());
static_assert(table_rows_detail::isWellFormed<RightOutCardPos>());
static_assert(table_rows_detail::isWellFormed<TopOutCardPos>());
static_assert(table_rows_detail::isWellFormed<LeftOutCardPos>());
static_assert(table_rows_detail::isWellFormed<UserHandCardPos>());
static_assert(table_rows_detail::isWellFormed<GameEndUserCardPos>());
static_assert(table_rows_detail::isWellFormed<UnderPengCardPos>());
static_assert(table_rows_detail::isWellFormed<RightPengCardPos>());
static_assert(table_rows_detail::isWellFormed<TopPengCardPos>());
static_assert(table_rows_detail::isWellFormed<LeftPengCardPos>());
static_assert(table_rows_detail::isWellFormed<SoundEffectCommon>());
static_assert(table_rows_detail::isWellFormed<SoundEffectM1>());
static_assert(table_rows_detail::isWellFormed<SoundEffectW1>());
static_assert(table_rows_detail::isWellFormed<SoundEffectM2>());
static_assert(table_rows_detail::isWellFormed<SoundEffectW2>());
static_assert(table_rows_detail::isWellFormed<MagicLinks>());
