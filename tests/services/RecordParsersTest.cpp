/*
 * Checks, with tables of answer texts, how the record parsers turn JSON into result dictionaries.
 * Each row goes through expectParses, which runs the parser directly, without network or module,
 * and compares the described dictionary with the expected text. Because describe quotes texts and
 * leaves numbers bare, the rows also fix the type of each value, not just its content.
 */
#include <gtest/gtest.h>

#include "services/MallNetResultParser.h"
#include "tests/services/ParserCase.h"

namespace {

using P = MallNetResultParser;
using servicetest::expectParses;

// Element i of the list becomes scoreList_i, and cellCount gives the number of elements, including
// empty ones. A list that is no array leaves out both, whereas an empty array still yields
// cellCount 0.
TEST(RecordParsers, MatchList) {
    // The record number 20240101000000001 exceeds 2^53 and is no longer exact as a double, so it
    // must come out as a text with its last digit intact.
    expectParses(
        &P::ResponseGetRecordRoomGameList,
        {
            {"one match with four seats",
             R"({"Retcode":1,"Messagee":"","list":[{"GameNum":"20240101000000001","UserID_1":1,"UserName_1":"a",
                 "UserScore_1":-5,"UserID_2":2,"UserName_2":"b","UserScore_2":5,"UserID_3":3,"UserName_3":"c",
                 "UserScore_3":0,"UserID_4":4,"UserName_4":"d","UserScore_4":0,"PlayCount":8,"RoomNum":123456,
                 "Time1":"t1","Time2":"t2","CityType":1}]})",
             R"({Messagee:"",Retcode:1,cellCount:1,scoreList_0:{CityType:1,GameNum:"20240101000000001",PlayCount:8,)"
             R"(RoomNum:123456,Time1:"t1",Time2:"t2",UserID_1:1,UserID_2:2,UserID_3:3,UserID_4:4,UserName_1:"a",)"
             R"(UserName_2:"b",UserName_3:"c",UserName_4:"d",UserScore_1:-5,UserScore_2:5,UserScore_3:0,UserScore_4:0}})"},
            {"entries keep only what they have", R"({"list":[{"RoomNum":1},{}]})",
             "{cellCount:2,scoreList_0:{RoomNum:1},scoreList_1:{}}"},
            {"a list that is no array", R"({"Retcode":1,"Messagee":"m","list":{"a":1}})", R"({Messagee:"m",Retcode:1})"},
            {"an empty list", R"({"Retcode":1,"list":[]})", "{Retcode:1,cellCount:0}"},
            {"a record number sent as a number stays whole", R"({"list":[{"GameNum":20240101000000001}]})",
             R"({cellCount:1,scoreList_0:{GameNum:"20240101000000001"}})"},
            {"not JSON", "{", "null"},
        });
}

// The user entries are merged into one dictionary in which a later value wins: UserID_1 is 1 in
// the first entry and 9 in the second, so 9 remains. Rounds stay separate as infoList_0,
// infoList_1 and so on.
TEST(RecordParsers, MatchRounds) {
    // A null list voids the whole result, but a missing list or one of the wrong type keeps the
    // members around it.
    expectParses(
        &P::ResponseGetRecordRoomGameInfo,
        {
            {"users collected from every entry, rounds each",
             R"({"Retcode":1,"Messagee":"","list":{"userList":[{"UserID_1":1,"UserName_1":"a"},{"UserID_2":2,"UserName_2":"b",
                 "UserID_1":9}],"infoList":[{"PlayNum":1,"UserName_1":"a","UserID_1":1,"UserScore_1":3,"Time1":"x",
                 "Time2":"y","IsMissed":0},{"PlayNum":2}]}})",
             R"({Messagee:"",Retcode:1,infoListCount:2,infoList_0:{IsMissed:0,PlayNum:1,Time1:"x",Time2:"y",UserID_1:1,)"
             R"(UserName_1:"a",UserScore_1:3},infoList_1:{PlayNum:2},userList:{UserID_1:9,UserID_2:2,UserName_1:"a",UserName_2:"b"}})"},
            {"a list of null is no data", R"({"Retcode":1,"list":null})", "null"},
            {"no list", R"({"Retcode":0,"Messagee":"no"})", R"({Messagee:"no",Retcode:0})"},
            {"a list that is no object", R"({"Retcode":1,"list":[1]})", "{Retcode:1}"},
            {"members that are no arrays", R"({"list":{"userList":{},"infoList":3}})", "{}"},
        });
}

// Content is copied when present; a refusal has no such key rather than an empty one.
TEST(RecordParsers, ReplayCode) {
    expectParses(&P::ResponseGetRecordRoomOutDateShareInfo,
                 {{"code", R"({"Retcode":1,"Messagee":"","Content":"AB12CD"})", R"({Content:"AB12CD",Messagee:"",Retcode:1})"},
                  {"refusal", R"({"Retcode":0,"Messagee":"gone"})", R"({Messagee:"gone",Retcode:0})"}});
}

// Numbers become texts here, so UserID 7 is expected as "7". Unlisted members such as Extra and
// GameType are dropped, and only the first round is kept.
TEST(RecordParsers, ReplayRecord) {
    // An empty user or round list turns a success into null, but with Retcode 0 the message
    // survives even though the user list is empty.
    expectParses(
        &P::ResponseGetRepInfo,
        {
            {"users as texts, the first round",
             R"({"Retcode":1,"Messagee":"","ThisGame":1,"list":{"userList":[{"UserID":7,"UserName":"甲","WinScore":-3,
                 "ChairID":2,"isCurrent":1,"Extra":1},{"UserID":8}],"dataList":[{"GameNum":"123456789012","RoomNum":654321,
                 "PlayNum":3,"HandCard":"A:0:11","OutCard":"0:O:11","GameType":1},{"GameNum":"second"}]}})",
             R"({Messagee:"",Retcode:1,dataList:{GameNum:"123456789012",HandCard:"A:0:11",OutCard:"0:O:11",PlayNum:"3",)"
             R"(RoomNum:"654321"},userListSize:2,userList_0:{ChairID:"2",UserID:"7",UserName:"甲",WinScore:"-3",)"
             R"(isCurrent:"1"},userList_1:{UserID:"8"}})"},
            {"an empty user list", R"({"Retcode":1,"list":{"userList":[],"dataList":[{}]}})", "null"},
            {"an empty round list", R"({"Retcode":1,"list":{"userList":[{}],"dataList":[]}})", "null"},
            {"a refusal carries its message", R"({"Retcode":0,"Messagee":"expired","list":{"userList":[]}})",
             R"({Messagee:"expired",Retcode:0})"},
            {"no list", R"({"Retcode":1})", "{Retcode:1}"},
            {"not JSON", "Retcode=1", "null"},
        });
}

}  // namespace
