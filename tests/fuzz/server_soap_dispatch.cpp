// Every method of the web service with any argument values, over a store that holds accounts,
// a played match and its replay code: the service must answer each call with a SOAP response whose
// result is a JSON object carrying an integer "Retcode", or with a fault, and never crash.
//
// Input: the first byte picks the method; the rest are the argument values in the method's order,
// separated by line feeds. The values "$U", "$P", "$G", "$R" and "$C" stand for a player's user
// id, that player's password, the match number, the room number and a replay code, so that the
// fuzzer reaches past the sign-in checks. A first byte of 0xFF sends the rest as the raw body.
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/XmlText.h"
#include "engine/core/Log.h"
#include "server/store/Store.h"
#include "server/web/ServiceContext.h"
#include "server/web/ServiceMethods.h"
#include "server/web/SoapEndpoint.h"

namespace {

struct World {
    server::store::Store store;
    server::web::WebSettings settings;
    std::unique_ptr<server::web::ServiceContext> context;
    std::string userId, password, matchId, roomNumber, replayCode;
};

World& world() {
    static World* instance = [] {
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        auto* w = new World;
        if (!w->store.open(":memory:")) {
            std::abort();
        }
        std::array<server::store::SeatedPlayer, 4> seated;
        for (auto& seat : seated) {
            server::store::IssuedAccount account = *w->store.accounts().registerGuest("fuzz");
            seat = {account.account.userId, account.account.nickname};
            w->userId = std::to_string(account.account.userId);
            w->password = account.secret;
        }
        server::store::RuleWords rule{0, 4, 0, 0, 0, 0, 0, 0};
        server::store::Room room = *w->store.rooms().createRoom(seated[0].userId, rule, 1);
        int64_t match = *w->store.records().beginMatch(room.roomId, seated);
        server::store::RoundRecord round;
        round.matchId = match;
        round.roundIndex = 1;
        round.dealText = "A:0:1:2:3,A:1:4,M:0:0:0:0,P:0:1:0";
        round.stepText = "0:O:1,1:P:1,1:H:1:0,0:F:-2:2:0:0";
        int64_t roundId = *w->store.records().recordRound(round, {});
        w->matchId = std::to_string(match);
        w->roomNumber = std::to_string(room.roomNumber);
        w->replayCode = *w->store.service().replayCodeFor(roundId);
        w->settings.dataDir = "unused";
        w->context = std::make_unique<server::web::ServiceContext>(w->store, w->settings, "http://127.0.0.1:1");
        return w;
    }();
    return *instance;
}

std::string substituted(const std::string& value, const World& w) {
    if (value == "$U") return w.userId;
    if (value == "$P") return w.password;
    if (value == "$G") return w.matchId;
    if (value == "$R") return w.roomNumber;
    if (value == "$C") return w.replayCode;
    return value;
}

std::string envelopeFor(const server::web::MethodSpec& method, const std::vector<std::string>& values,
                        const World& w) {
    std::string out = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header>"
                      "<CustomSOAPHeader><name>" + w.settings.serviceUser + "</name><password>" +
                      w.settings.servicePassword + "</password></CustomSOAPHeader></soap:Header><soap:Body><" +
                      method.name + ">";
    for (size_t i = 0; i < method.params.size(); ++i) {
        std::string value = i < values.size() ? substituted(values[i], w) : std::string();
        out += std::string("<") + method.params[i] + ">" + xmlEscaped(value) + "</" + method.params[i] + ">";
    }
    return out + "</" + method.name + "></soap:Body></soap:Envelope>";
}

void checkAnswer(const server::web::HttpResponse& answer, bool mustSucceed) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(answer.body.data(), answer.body.size()) != tinyxml2::XML_SUCCESS) {
        std::abort();
    }
    if (answer.status == 500 && !mustSucceed) {
        return;
    }
    if (answer.status != 200) {
        std::abort();
    }
    const tinyxml2::XMLElement* node = doc.FirstChildElement();
    for (int depth = 0; depth < 3 && node != nullptr; ++depth) {
        node = node->FirstChildElement();
    }
    if (node == nullptr || node->GetText() == nullptr) {
        std::abort();
    }
    rapidjson::Document json;
    json.Parse(node->GetText());
    if (json.HasParseError() || !json.IsObject() || !json.HasMember("Retcode") || !json["Retcode"].IsInt()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    World& w = world();
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 0xFF) {
        for (server::web::Endpoint endpoint : {server::web::Endpoint::Service, server::web::Endpoint::Payment}) {
            checkAnswer(server::web::answerSoapCall(*w.context, endpoint, rest), false);
        }
        return 0;
    }
    const std::vector<server::web::MethodSpec>& table = server::web::methodTable();
    const server::web::MethodSpec& method = table[data[0] % table.size()];
    std::vector<std::string> values;
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find('\n', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        values.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    checkAnswer(server::web::answerSoapCall(*w.context, method.endpoint, envelopeFor(method, values, w)), true);
    return 0;
}
