#pragma once
// Fixtures for the web-service tests: a running service over a fresh store on a free loopback
// port, SOAP envelopes written by hand the way the client writes them, the result text pulled out
// of the response the way the client does, and a robot match stored the way the game server
// stores one.
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/XmlText.h"
#include "server/game/Table.h"
#include "server/net/RoundRecording.h"
#include "server/robots/RobotSeats.h"
#include "server/store/Store.h"
#include "server/web/WebService.h"
#include "tests/support/TestSupport.h"

namespace webtest {

namespace store = server::store;
using Params = std::vector<std::pair<std::string, std::string>>;

struct Credentials {
    std::string user = server::web::kDefaultServiceUser;
    std::string password = server::web::kDefaultServicePassword;
};

// The client's envelope: declaration, envelope with xsi/xsd/soap, the credential header, the
// method element in the namespace with one element per parameter, a line feed after each piece.
inline std::string envelope(const std::string& method, const Params& params, const Credentials& credentials = {},
                            const std::string& ns = server::web::kDefaultNamespace) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
                      "<soap:Header>\n<CustomSOAPHeader xmlns=\"" + ns + "\">\n"
                      "<name>" + xmlEscaped(credentials.user) + "</name>\n"
                      "<password>" + xmlEscaped(credentials.password) + "</password>\n"
                      "<key></key>\n</CustomSOAPHeader>\n</soap:Header>\n"
                      "<soap:Body>\n<" + method + " xmlns=\"" + ns + "\">\n";
    for (const auto& [name, value] : params) {
        out += "<" + name + ">" + xmlEscaped(value) + "</" + name + ">\n";
    }
    out += "</" + method + ">\n</soap:Body>\n</soap:Envelope>";
    return out;
}

// The result text as the client extracts it: first child elements down to the result, whose
// first child must be a text node. None when the walk fails.
inline std::optional<std::string> resultText(const std::string& response) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(response.data(), response.size()) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* node = doc.FirstChildElement();
    for (int depth = 0; depth < 3 && node != nullptr; ++depth) {
        node = node->FirstChildElement();
    }
    if (node == nullptr || node->FirstChild() == nullptr || node->FirstChild()->ToText() == nullptr) {
        return std::nullopt;
    }
    return std::string(node->FirstChild()->Value());
}

// The faultcode of a SOAP fault response; empty when the response is not one.
inline std::string faultCode(const std::string& response) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(response.data(), response.size()) != tinyxml2::XML_SUCCESS) {
        return {};
    }
    const tinyxml2::XMLElement* body = doc.RootElement() ? doc.RootElement()->FirstChildElement("soap:Body") : nullptr;
    const tinyxml2::XMLElement* fault = body ? body->FirstChildElement("soap:Fault") : nullptr;
    const tinyxml2::XMLElement* code = fault ? fault->FirstChildElement("faultcode") : nullptr;
    return code && code->GetText() ? code->GetText() : "";
}

struct SoapReply {
    int status = 0;
    std::string body;
    std::string contentType;
};

// A JSON answer read as the client reads it: integers are JSON numbers, texts strings.
class Json {
public:
    explicit Json(const std::string& text) { doc_.Parse(text.c_str(), text.size()); }
    bool ok() const { return !doc_.HasParseError() && doc_.IsObject(); }
    const rapidjson::Value& root() const { return doc_; }
    int64_t retcode() const { return intOf(doc_, "Retcode"); }
    std::string message() const { return textOf(doc_, "Messagee"); }

    static int64_t intOf(const rapidjson::Value& object, const char* key) {
        EXPECT_TRUE(object.IsObject() && object.HasMember(key) && object[key].IsInt64()) << key;
        return object.IsObject() && object.HasMember(key) && object[key].IsInt64() ? object[key].GetInt64() : -9999;
    }
    static std::string textOf(const rapidjson::Value& object, const char* key) {
        EXPECT_TRUE(object.IsObject() && object.HasMember(key) && object[key].IsString()) << key;
        return object.IsObject() && object.HasMember(key) && object[key].IsString() ? object[key].GetString() : "";
    }
    static bool flagOf(const rapidjson::Value& object, const char* key) {
        EXPECT_TRUE(object.IsObject() && object.HasMember(key) && object[key].IsBool()) << key;
        return object.IsObject() && object.HasMember(key) && object[key].IsBool() && object[key].GetBool();
    }

private:
    rapidjson::Document doc_;
};

// Waits (bounded) until the condition holds: the service's threads count connections after the
// client has seen them.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline server::web::WebSettings testSettings(const std::filesystem::path& dataDir) {
    server::web::WebSettings settings;
    settings.dataDir = dataDir;
    settings.utcOffsetMinutes = 0;
    return settings;
}

// A store and a running web service on a free loopback port.
class WebStack {
public:
    explicit WebStack(std::optional<server::web::WebSettings> settings = std::nullopt) {
        store::StoreOptions options;
        options.clock = [this] { return now; };
        options.seed = 11;
        options.initialRoomCards = 10;
        db = std::make_unique<store::Store>(options);
        EXPECT_TRUE(db->open(store::Store::fileIn(dir.path())));
        web = std::make_unique<server::web::WebService>(*db, settings ? *settings : testSettings(dir.path()));
        std::optional<std::string> error = web->start("127.0.0.1", 0);
        EXPECT_FALSE(error) << *error;
        http = std::make_unique<httplib::Client>("127.0.0.1", web->port());
        http->set_read_timeout(10, 0);
    }

    SoapReply post(const std::string& path, const std::string& body, const std::string& action = "") {
        httplib::Headers headers;
        if (!action.empty()) {
            headers.emplace("SOAPAction", action);
        }
        httplib::Result result = http->Post(path.c_str(), headers, body, "text/xml; charset=utf-8");
        if (!result) {
            return {};
        }
        return {result->status, result->body, result->get_header_value("Content-Type")};
    }

    // Calls the method at the service URL (or the payment URL) and returns its JSON text; an
    // empty text when the call failed, with the failure reported.
    std::string call(const std::string& method, const Params& params, const std::string& path = "/soap") {
        SoapReply reply = post(path, envelope(method, params), std::string(server::web::kDefaultNamespace) + method);
        EXPECT_EQ(reply.status, 200) << method << ": " << reply.body;
        std::optional<std::string> text = resultText(reply.body);
        EXPECT_TRUE(text) << method << ": " << reply.body;
        return text.value_or("");
    }
    Json callJson(const std::string& method, const Params& params, const std::string& path = "/soap") {
        Json json(call(method, params, path));
        EXPECT_TRUE(json.ok()) << method;
        return json;
    }

    // A signed-in WeChat account: its user id and password as the service issued them.
    std::pair<uint32_t, std::string> signIn(const std::string& code) {
        Json json = callJson("UserLoginWithWX", {{"kindid", "130"}, {"siteid", "0"}, {"Code", code}});
        EXPECT_EQ(json.retcode(), 1);
        return {static_cast<uint32_t>(Json::intOf(json.root(), "UserID")), Json::textOf(json.root(), "Password")};
    }

    int64_t cardsOf(uint32_t userId) { return db->accounts().findById(userId).value_or(store::Account{}).roomCards; }

    int64_t now = 1717243200;  // 2024-06-01 12:00:00 UTC
    testsupport::TempDir dir;
    std::unique_ptr<store::Store> db;
    std::unique_ptr<server::web::WebService> web;
    std::unique_ptr<httplib::Client> http;
};

struct StoredMatch {
    int64_t matchId = 0;
    uint32_t roomNumber = 0;
    std::vector<store::RoundRecord> rounds;
};

// Four players play a whole match with robots in every seat; each finished round is stored as
// the game server stores it.
inline StoredMatch playRobotMatch(store::Store& db, const std::array<store::SeatedPlayer, 4>& players,
                                  const server::game::TableRule& rule, uint64_t seed) {
    using namespace server::game;
    store::RuleWords words{rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen,
                           rule.wKaZi,     rule.wDaJiangMo, rule.wLianJiu,  rule.wBanBanGao};
    std::optional<store::Room> room = db.rooms().createRoom(players[0].userId, words, 1);
    EXPECT_TRUE(room);
    if (!room) {
        return {};
    }
    ManualClock clock;
    TableConfig config;
    config.roomNumber = room->roomNumber;
    config.ownerUserId = players[0].userId;
    config.rule = rule;
    config.seed = seed;
    Table table(config, clock);
    server::robots::RobotSeats robots(seed);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        EXPECT_TRUE(table.sit(chair, SeatInfo{players[chair].userId, players[chair].nickname}).ok());
        robots.assign(chair);
    }
    StoredMatch stored;
    stored.roomNumber = room->roomNumber;
    bool finished = false;
    for (int guard = 0; guard < 100000 && !finished; ++guard) {
        int acted = robots.run(table);
        Events events = table.takeEvents();
        for (const Event& event : events) {
            if (std::holds_alternative<MatchBegun>(event.body)) {
                stored.matchId = db.records().beginMatch(room->roomId, players).value_or(0);
            } else if (const RoundFinished* record = std::get_if<RoundFinished>(&event.body)) {
                const server::net::RoundToStore round = server::net::roundToStore(stored.matchId, *record);
                EXPECT_TRUE(db.records().recordRound(round.record, round.stats));
            } else if (const MatchFinished* done = std::get_if<MatchFinished>(&event.body)) {
                EXPECT_TRUE(db.records().finishMatch(stored.matchId, done->dismissed));
                finished = true;
            }
        }
        if (acted == 0 && events.empty()) {
            std::optional<int64_t> next = table.nextDeadlineMs();
            if (!next) {
                ADD_FAILURE() << "the table is stuck";
                break;
            }
            clock.setMs(*next);
            table.poll();
        }
    }
    EXPECT_TRUE(finished);
    stored.rounds = db.records().roundsOfMatch(stored.matchId);
    return stored;
}

inline server::game::TableRule fourRoundRule(uint16_t city) {
    server::game::TableRule rule;
    rule.wGameCity = city;
    rule.wPlayCount = 4;
    return rule;
}

}  // namespace webtest
