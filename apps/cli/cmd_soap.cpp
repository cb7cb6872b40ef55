// tavuan-cli soap METHOD key=value ...: calls one method of the configured web service through the
// client's request operations and prints the result dictionary as one JSON object. Side effects
// are the real client's (the WeChat sign-in stores its account in the data folder).
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppData.h"
#include "app/GameCfg.h"
#include "apps/cli/CliCommand.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallMethodTable.h"
#include "services/MallNetModule.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Longer than the HTTP client's own connect and transfer limits, which end every call first.
constexpr auto kCallLimit = std::chrono::seconds(60);

// Decides which values writeDictionary masks. Case does not matter: "OldPassword" matches because
// "password" may stand anywhere in the key, while "pwd" must be the whole key, so "PWD" matches
// and "pwdHint" does not.
bool isSecretKey(const std::string& key) {
    std::string lower = key;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("password") != std::string::npos || lower == "pwd";
}

// The length is passed explicitly, so text with a zero byte inside is written whole instead of
// ending there.
void writeText(JsonWriter& json, const std::string& text) {
    json.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// Writes the entries in the order entries() yields them and calls itself for nested dictionaries,
// so masking applies at every depth. Each key written must be followed by exactly one value; a new
// value type in the dictionary needs its own branch here, or the JSON object comes out malformed.
void writeDictionary(JsonWriter& json, const ResultDictionary& dictionary) {
    json.StartObject();
    for (const auto& [key, value] : dictionary.entries()) {
        writeText(json, key);
        // Tested before the value's type, so a secret is masked whether it is text, a number, a
        // flag or a whole nested dictionary.
        if (isSecretKey(key)) {
            json.String("***");
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            writeText(json, *text);
        } else if (const auto* number = std::get_if<int32_t>(&value)) {
            json.Int(*number);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            json.Bool(*flag);
        } else if (const auto* nested = std::get_if<ResultDictionaryPtr>(&value)) {
            writeDictionary(json, **nested);
        }
    }
    json.EndObject();
}

// Prints {"error": message} to the normal output, so a caller reading one JSON line gets one for a
// failed call too. The fixed result 1 lets runSoap return this call directly; mistakes in the
// command line go to context.err with status 2 instead.
int printError(cli::CliContext& context, const std::string& message) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("error");
    writeText(json, message);
    json.EndObject();
    context.out << buffer.GetString() << "\n";
    return 1;
}

// Fills the GameCfg singleton, either from the packaged resources or from the file given with
// --config. Success is judged only by whether a service URL is present afterwards, so a
// configuration that loads but names no service also counts as a failure.
bool loadConfiguration(cli::CliContext& context) {
    if (context.configFile.empty()) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(cli::packagedResourceRoot());
        GameCfg::GetInstance()->readCfg();
    } else {
        std::ifstream in(context.configFile, std::ios::binary);
        if (!in) return false;
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function named bytes.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameCfg::GetInstance()->readCfgFromData(context.configFile, bytes.data(), bytes.size());
    }
    return !GameCfg::GetInstance()->getUrl().empty();
}

// Builds the usage text for one method: parameters a and b give "a=... b=...". Shared by the
// method list and the messages of collectValues.
std::string parameterNames(const MallMethod& method) {
    std::string names;
    for (const std::string& name : method.params) names += (names.empty() ? "" : " ") + name + "=...";
    return names.empty() ? "(no parameters)" : names;
}

// The values in the method's parameter order; false (with a message) when they do not match it.
bool collectValues(cli::CliContext& context, const MallMethod& method, std::vector<std::string>& values) {
    // One slot for each parameter from the start, so values[i] belongs to method.params[i]
    // whatever order the user typed them in.
    values.assign(method.params.size(), std::string());
    // Kept apart from values because "key=" is a legal way to give an empty value; an empty string
    // alone cannot tell that from a missing parameter.
    std::vector<bool> given(method.params.size(), false);
    // args[0] is the method name, so the pairs start at 1.
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        const size_t equals = arg.find('=');
        // Without an equals sign, equals is npos and key becomes the whole word; the test below
        // rejects it even if it happens to be a parameter name.
        const std::string key = arg.substr(0, equals);
        auto found = std::find(method.params.begin(), method.params.end(), key);
        if (equals == std::string::npos || found == method.params.end()) {
            context.err << "tavuan-cli soap: " << method.name << " takes " << parameterNames(method) << "; not "
                        << arg << "\n";
            return false;
        }
        const size_t index = static_cast<size_t>(found - method.params.begin());
        // Only the first equals sign splits the word, so "token=a=b" gives the value "a=b". When a
        // key is given twice, the later value replaces the earlier one.
        values[index] = arg.substr(equals + 1);
        given[index] = true;
    }
    for (size_t i = 0; i < given.size(); ++i) {
        if (!given[i]) {
            context.err << "tavuan-cli soap: missing " << method.params[i] << "=...; " << method.name << " takes "
                        << parameterNames(method) << "\n";
            return false;
        }
    }
    return true;
}

// The client's method table in two groups: what the client's screens call (and the local server
// answers), and what the table only lists (the local server answers none of those).
void listMethods(std::ostream& out) {
    // Two passes over the same table, one for each value of issuedByScreens, keep the table's own
    // order within each group.
    for (bool issued : {true, false}) {
        out << (issued ? "methods the client calls (the local server answers them):\n"
                       : "methods only in the client's table, never called by it (the local server does not "
                         "answer them):\n");
        for (const MallMethod& method : mallMethods()) {
            if (method.issuedByScreens == issued) out << "  " << method.name << " " << parameterNames(method) << "\n";
        }
    }
}

// Checks the method and its parameters, prepares the data folder and configuration, sends the
// request and waits for its callback. Returns 2 for a wrong command line, 1 for a configuration or
// call failure (reported as JSON by printError) and 0 once a dictionary has been printed.
int runSoap(cli::CliContext& context) {
    if (context.args.empty()) {
        context.err << "usage: tavuan-cli soap METHOD key=value ...\n";
        listMethods(context.err);
        return 2;
    }
    const MallMethod* method = findMallMethod(context.args[0]);
    if (method == nullptr) {
        context.err << "tavuan-cli soap: unknown method " << context.args[0] << "\n";
        listMethods(context.err);
        return 2;
    }
    std::vector<std::string> values;
    if (!collectValues(context, *method, values)) return 2;

    // The three stores are pointed at the data folder before the configuration is read and the
    // request is made, so whatever those steps keep through them lands there.
    engine::FileUtils::getInstance()->setWritablePath(context.dataDir);
    engine::UserDefault::getInstance()->setDirectory(context.dataDir);
    engine::ProtectedStore::getInstance()->setDirectory(context.dataDir);
    if (!loadConfiguration(context)) return printError(context, "no service address in the client configuration");

    // Built from GameCfg, so loadConfiguration must have succeeded first.
    auto module = engine::makeRef<MallNetModule>(MallServiceConfig::fromGameCfg());
    // Separate from result because a call may complete with a null dictionary. That is reported as
    // a failed call, not as a time-out.
    bool completed = false;
    ResultDictionaryPtr result;
    auto callback = engine::RefPtr<MallNetCallback>::adopt(MallNetCallback::createWithNoAutoRelease(
        AppData::GetInstance(), [&](engine::Ref*, ResultDictionary* dictionary) {
            completed = true;
            result = dictionary;
        }));
    if (!module->requestMethod(method->name, callback.get(), values)) return printError(context, "not sent");

    // A steady clock keeps the limit right even if the system time is changed during the call.
    const auto deadline = std::chrono::steady_clock::now() + kCallLimit;
    while (!completed && std::chrono::steady_clock::now() < deadline) {
        // This command has no frame loop, so the wait drains the main-thread queue itself; work
        // posted there would otherwise stay undone while it waits. The short sleep keeps the loop
        // from taking a whole processor core and is skipped once the callback has run.
        engine::MainThreadQueue::instance().drain();
        if (!completed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!completed) return printError(context, "no completion within the time limit");
    // Completed, but without data. For a method the client's screens do not issue, the message
    // adds that hint, since the local server is then the likely reason.
    if (!result) {
        return printError(context, method->name + ": the call failed or brought no usable data" +
                                       (method->issuedByScreens ? std::string()
                                                                : " (the client never calls this method; the local "
                                                                  "server does not answer it)"));
    }

    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    writeDictionary(json, *result);
    context.out << buffer.GetString() << "\n";
    return 0;
}

// Constructing this object is what makes the command known; main finds runSoap only through the
// registered list, by the name "soap".
const cli::CliRegistrar registrar({"soap", "METHOD key=value ...",
                                   "calls one web-service method and prints its result dictionary as JSON",
                                   runSoap});

}  // namespace
