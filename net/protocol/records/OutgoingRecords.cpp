/*
 * Turns plain arguments into the fixed-layout records that go out to the login and game servers.
 * Each builder starts from a zeroed record and sets only the fields it knows, so reserved bytes
 * and the unused ends of text fields go out as zero. The records are returned by value and nothing
 * is kept between calls; sending them is up to the caller.
 */
#include "net/protocol/records/OutgoingRecords.h"

#include <cstring>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/WireText.h"

namespace protocol {

CMD_GP_GuestLogon makeGuestLogon(const std::string& accountUtf8, const std::string& password) {
    auto record = zeroedRecord<CMD_GP_GuestLogon>();
    record.wPlazaVersion1 = PLAZA_VERSION;
    record.wPlazaVersion2 = PLAZA_VERSION;
    // The account name arrives in UTF-8 and the wire field is GBK, so it is converted; the
    // password is copied as it is.
    utf8ToGbkField(accountUtf8, record.szAccounts);
    copyToField(password, record.szPassword);
    record.cbClientKind = CLIENT_KIND;
    return record;
}

CMD_GP_WeChatLogon makeWeChatLogon(uint32_t userID, const std::string& password) {
    auto record = zeroedRecord<CMD_GP_WeChatLogon>();
    record.dwUserID = userID;
    copyToField(password, record.szPassword);
    record.cbClientKind = CLIENT_KIND;
    return record;
}

CMD_GR_RoomLogon makeRoomLogon(uint32_t userID, const std::string& password) {
    auto record = zeroedRecord<CMD_GR_RoomLogon>();
    record.dwUserID = userID;
    copyToField(password, record.szPassword);
    record.cbClientKind = CLIENT_KIND;
    record.cbLogonMode = ROOM_LOGON_MODE;
    return record;
}

CMD_GR_RequestRoom makeRequestRoom(uint32_t userID, uint32_t roomID) {
    auto record = zeroedRecord<CMD_GR_RequestRoom>();
    record.dwUserID = userID;
    record.dwRoomID = roomID;
    return record;
}

std::vector<uint8_t> makeSitDown(uint16_t tableID, uint16_t chairID, const std::string& password) {
    auto record = zeroedRecord<CMD_GR_SitDownReq>();
    record.wTableID = tableID;
    record.wChairID = chairID;
    copyToField(password, record.szTablePass);
    // Measured on the field after the copy, so a shortened password gets the length that is really
    // sent. The count includes the terminator: "1234" gives 5 and a payload of 10 bytes, an empty
    // password gives 1 and 6 bytes.
    record.cbPassLen = static_cast<uint8_t>(std::strlen(record.szTablePass) + 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + offsetof(CMD_GR_SitDownReq, szTablePass) + record.cbPassLen);
}

CMD_GF_TableReady makeTableReady() {
    auto record = zeroedRecord<CMD_GF_TableReady>();
    record.cbReady = 1;
    return record;
}

CMD_C_OutCard makeOutCard(uint8_t card) {
    auto record = zeroedRecord<CMD_C_OutCard>();
    record.cbCardData = card;
    return record;
}

CMD_C_Chip makeChip(uint8_t firstPao, uint8_t secondPao) {
    auto record = zeroedRecord<CMD_C_Chip>();
    record.cbFirstPao = firstPao;
    record.cbSecondPao = secondPao;
    return record;
}

// The code is one of the WIK_ operation values, for example 0x08 for WIK_PENG. The arguments come
// in the opposite order to the assignments below, so take care not to swap them.
CMD_C_OperateCard makeOperateCard(uint8_t card, uint16_t code) {
    auto record = zeroedRecord<CMD_C_OperateCard>();
    record.wOperateCode = code;
    record.cbOperateCard = card;
    return record;
}

CMD_C_VoiceChat makeVoiceChat(const std::string& voiceFile) {
    auto record = zeroedRecord<CMD_C_VoiceChat>();
    copyToField(voiceFile, record.szVoiceFile);
    return record;
}

CMD_C_QuYu makeQuYu(uint8_t index) {
    auto record = zeroedRecord<CMD_C_QuYu>();
    record.cbQuYuIndex = index;
    return record;
}

CMD_C_DismissVote makeDismissVote(bool agree) {
    auto record = zeroedRecord<CMD_C_DismissVote>();
    record.cbAgree = agree ? 1 : 0;
    return record;
}

// Copies the rule field by field instead of returning it whole, so values that do not belong to
// the chosen variant are dropped. A rule with wGameCity 0 and wKaZi 1, for instance, goes out with
// wKaZi 0.
CMD_GF_CreateTable_QE makeCreateTable(const CMD_GF_CreateTable_QE& rule) {
    auto record = zeroedRecord<CMD_GF_CreateTable_QE>();
    record.wGameCity = rule.wGameCity;
    record.wPlayCount = rule.wPlayCount;
    record.wGameType = rule.wGameType;
    record.wQueMen = rule.wQueMen;
    if (rule.wGameCity == 1) {
        record.wKaZi = rule.wKaZi;
        record.wDaJiangMo = rule.wDaJiangMo;
        record.wLianJiu = rule.wLianJiu;
        record.wBanBanGao = rule.wBanBanGao;
    }
    return record;
}

CMD_GF_JoinTable makeJoinTable(uint32_t tableID) {
    auto record = zeroedRecord<CMD_GF_JoinTable>();
    record.dwTableID = tableID;
    return record;
}

}  // namespace protocol
