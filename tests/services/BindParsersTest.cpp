/*
 * Table tests for the parsers behind the bind feature: its mode, share texts, progress and
 * rewards. Each row gives a JSON answer and the dictionary expected from it. The parsers differ in
 * how they treat the status, so a rule seen in one table must not be carried over to another.
 */
#include <gtest/gtest.h>

#include "services/MallNetResultParser.h"
#include "tests/services/ParserCase.h"

namespace {

using P = MallNetResultParser;
using servicetest::expectParses;

TEST(BindParsers, Mode) {
    // A missing status is accepted here and only a status other than 1 refuses. Content that is
    // present but not a boolean becomes false, while absent Content leaves the key out.
    expectParses(&P::ResponseGetBindMode, {
                                              {"on", R"({"Retcode":1,"Content":true})", "{Content:true}"},
                                              {"true only for JSON true", R"({"Retcode":1,"Content":1})", "{Content:false}"},
                                              {"no status still reads", R"({"Content":false})", "{Content:false}"},
                                              {"no content", R"({"Retcode":1})", "{}"},
                                              {"refused", R"({"Retcode":2,"Content":true})", "null"},
                                          });
}

TEST(BindParsers, Share) {
    // Retcode is copied into the result when present, and its absence does not stop the texts from
    // being read.
    expectParses(&P::ResponseGetBindShare,
                 {
                     {"texts and status", R"({"Retcode":1,"title":"t","detail":"d","img":"i","url":"u"})",
                      R"({Retcode:1,detail:"d",img:"i",title:"t",url:"u"})"},
                     {"no status", R"({"url":"u"})", R"({url:"u"})"},
                     {"refused", R"({"Retcode":0,"url":"u"})", "null"},
                 });
}

// The rewards change places on the way: config0 to config4 take reward2, reward1, reward4, reward3
// and max, so 11, 22, 33, 44, 55 come out as 22, 11, 44, 33, 55. cellCount is the length of
// friList and includes the empty third entry, which adds no keys of its own.
TEST(BindParsers, Progress) {
    // "5byg5LiJ" is Base64 of the UTF-8 text 张三.
    expectParses(
        &P::ResponseGetBindProgress,
        {
            {"friends, rewards and the user's own values",
             R"({"Retcode":1,"Messagee":"m","userinfo":{
                 "friList":[{"played":true,"addtimeStr":"6-1","name":"5byg5LiJ"},{"played":false,"name":"YWI="},{}],
                 "config":{"reward1":11,"reward2":22,"reward3":33,"reward4":44,"max":55},
                 "userid":9,"played":true,"showbind":false,"codeid":123,"cardnum":4,"overnum":2,
                 "regdateStr":"2024","gameidx16":"ff"}})",
             R"({Messagee:"m",Played0:true,Played1:false,Retcode:1,addtimeStr0:"6-1",cardnum:4,cellCount:3,codeid:123,)"
             R"(config0:22,config1:11,config2:44,config3:33,config4:55,configCount:5,gameidx16:"ff",name0:"张三",)"
             R"(name1:"ab",overnum:2,played:true,regdateStr:"2024",showbind:false,userid:9})"},
            {"missing rewards read 0, the count is always 5", R"({"userinfo":{"config":{"reward4":8}}})",
             "{config0:0,config1:0,config2:8,config3:0,config4:0,configCount:5}"},
            {"an empty friend list", R"({"userinfo":{"friList":[]}})", "{cellCount:0}"},
            {"friList that is no array, config that is no object", R"({"userinfo":{"friList":{},"config":[1]}})", "{}"},
            {"userinfo that is no object", R"({"Retcode":1,"userinfo":[1]})", "{Retcode:1}"},
            {"refused", R"({"Retcode":0,"userinfo":{"userid":1}})", "null"},
        });
}

TEST(BindParsers, Rewards) {
    // Both parsers must behave alike. A negative status does not suppress the result, so the
    // caller can show the message. An absent member is left out, but one of the wrong type is kept
    // as 0.
    for (MallResultParser parser : {&P::ResponseGetBindReward1, &P::ResponseGetBindReward2}) {
        expectParses(parser, {
                                 {"all three", R"({"Retcode":1,"Messagee":"ok","cardnum":6})", R"({Messagee:"ok",Retcode:1,cardnum:6})"},
                                 {"a refusal still reads", R"({"Retcode":-1,"Messagee":"used"})", R"({Messagee:"used",Retcode:-1})"},
                                 {"each when present", R"({})", "{}"},
                                 {"wrong types read as missing values", R"({"Retcode":"1","cardnum":null})", "{Retcode:0,cardnum:0}"},
                             });
    }
}

}  // namespace
