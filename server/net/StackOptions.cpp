/*
 * Reads the command line as pairs of an option name and a value and writes each value into
 * StackOptions. Numbers go through toInteger, which checks the whole text and a range per option,
 * so the narrowing casts after it cannot lose digits. Checks that involve several options or a
 * required one wait until the loop has seen all the arguments. The first problem ends the parsing
 * and is returned as text; options set before it stay set.
 */
#include "server/net/StackOptions.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace server::net {

const char* const kStackUsage =
    "usage: tavuan-server --data DIR [--host 127.0.0.1] [--login-port N] [--game-servers K]\n"
    "                     [--game-port N] [--web-port N] [--seed S] [--write-client-config FILE] [--wall FILE]\n"
    "                     [--features recharge,redpackets,share,voice|none] [--robot-wait-ms N]\n"
    "                     [--claim-timeout-ms N] [--turn-timeout-ms N] [--robot-think-ms N]\n"
    "                     [--vote-seconds N] [--close-delay-ms N] [--room-cards N] [--probe-interval-ms N]\n"
    "                     [--max-connections-per-peer N] [--max-connections N] [--frame-deadline-ms N]\n"
    "                     [--request-deadline-ms N] [--guest-registrations-per-minute N]\n"
    "                     [--wechat-accounts-per-minute N] [--voice-uploads-per-minute N] [--voice-quota-mb N]\n"
    "                     [--payment-completion on|off] [--order-secret-key-file FILE] [--notice-url URL]\n"
    "  ports 0 pick free ones; --robot-wait-ms -1 seats robots only when a table asks for them;\n"
    "  --turn-timeout-ms -1 lets a turn wait for ever\n"
    "  connection caps count per port (login, each game server, web); the per-minute caps count per\n"
    "  peer address (registrations, accounts) or per account (voice uploads)\n"
    "  --payment-completion on: POST /pay/complete with an order's secret credits its cards (sandbox only)\n"
    "  --order-secret-key-file: the key of the order secrets (64 hexadecimal characters) instead of a\n"
    "  fresh one per start, so that sandbox pages outlive a restart\n";

namespace {

// Accepts a decimal number only if the whole text is used up and the value lies in low..high, both
// included. out is left alone on failure.
bool toInteger(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    if (text.empty()) {
        return false;
    }
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // "12ms" stops at the m and is refused, and "0x10" stops at the x because the base is fixed at
    // 10.
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// The list replaces the defaults rather than adding to them: "share,voice" leaves recharge and red
// packets off. The switches are already cleared when an unknown name makes it fail.
bool parseFeatures(const std::string& text, FeatureSwitches& features) {
    features = FeatureSwitches{false, false, false, false};
    // Recognised only on its own; "none,share" goes to the loop below and fails there.
    if (text == "none") {
        return true;
    }
    std::stringstream list(text);
    std::string item;
    // An empty text yields no item and so switches everything off, like "none". An empty item in
    // the middle, as in "share,,voice", is refused.
    while (std::getline(list, item, ',')) {
        if (item == "recharge") {
            features.recharge = true;
        } else if (item == "redpackets") {
            features.redPackets = true;
        } else if (item == "share") {
            features.dingTalkAlipay = true;
        } else if (item == "voice") {
            features.voiceKit = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// When an option is repeated the last value wins, since each one simply overwrites its field.
std::optional<std::string> parseStackOptions(const std::vector<std::string>& args, StackOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Checked before the name is looked at, so an unknown option in last place is reported as
        // lacking a value.
        if (i + 1 >= args.size()) {
            return name + " needs a value";
        }
        // Steps over the value, so the loop's own ++i lands on the next name. A value that looks
        // like an option is still taken as the value.
        const std::string& value = args[++i];
        int64_t number = 0;
        // Leaves the parsed value in number, which the branches below read only after a true
        // result.
        auto integer = [&](int64_t low, int64_t high) {
            return toInteger(value, low, high, number);
        };
        const std::string bad = "bad value for " + name + ": " + value;
        if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--login-port") {
            if (!integer(0, 65535)) return bad;
            options.loginPort = static_cast<uint16_t>(number);
        } else if (name == "--game-port") {
            if (!integer(0, 65535)) return bad;
            options.firstGamePort = static_cast<uint16_t>(number);
        } else if (name == "--web-port") {
            if (!integer(0, 65535)) return bad;
            options.webPort = static_cast<uint16_t>(number);
        } else if (name == "--game-servers") {
            // 0: a login server listing no game server (no room can be opened).
            if (!integer(0, 16)) return bad;
            options.gameServers = static_cast<int>(number);
        } else if (name == "--seed") {
            if (!integer(0, std::numeric_limits<int64_t>::max())) return bad;
            options.seed = static_cast<uint64_t>(number);
        } else if (name == "--write-client-config") {
            options.clientConfigFile = value;
        } else if (name == "--wall") {
            options.wallFile = value;
        } else if (name == "--features") {
            if (!parseFeatures(value, options.features)) return bad;
        } else if (name == "--robot-wait-ms") {
            if (!integer(-1, 86400000)) return bad;
            options.table.robotFillAfterMs = number;
        } else if (name == "--claim-timeout-ms") {
            if (!integer(1, 3600000)) return bad;
            options.table.claimTimeoutMs = number;
        } else if (name == "--turn-timeout-ms") {
            // The range runs from -1 (wait for ever) upwards, so 0 has to be excluded separately.
            if (!integer(-1, 3600000) || number == 0) return bad;
            options.table.turnTimeoutMs = number;
        } else if (name == "--robot-think-ms") {
            if (!integer(0, 60000)) return bad;
            options.table.robotThinkMs = number;
        } else if (name == "--vote-seconds") {
            if (!integer(1, 3600)) return bad;
            // The option counts seconds and the table milliseconds: 30 becomes 30000.
            options.table.dismissVoteMs = number * 1000;
        } else if (name == "--close-delay-ms") {
            if (!integer(0, 86400000)) return bad;
            options.table.closeDelayMs = number;
        } else if (name == "--room-cards") {
            if (!integer(0, 1000000)) return bad;
            options.initialRoomCards = number;
        } else if (name == "--max-connections-per-peer") {
            // One option sets the cap for the login and game ports and for the web service, which
            // keep their limits in separate settings.
            if (!integer(1, 1000000)) return bad;
            options.tcp.connections.perPeer = static_cast<size_t>(number);
            options.web.connections.perPeer = static_cast<size_t>(number);
        } else if (name == "--max-connections") {
            if (!integer(1, 1000000)) return bad;
            options.tcp.connections.total = static_cast<size_t>(number);
            options.web.connections.total = static_cast<size_t>(number);
        } else if (name == "--frame-deadline-ms") {
            if (!integer(100, 600000)) return bad;
            options.tcp.frameDeadline = std::chrono::milliseconds(number);
        } else if (name == "--request-deadline-ms") {
            if (!integer(100, 600000)) return bad;
            options.web.requestDeadline = std::chrono::milliseconds(number);
        } else if (name == "--guest-registrations-per-minute") {
            if (!integer(0, 1000000)) return bad;
            options.guestRegistrationsPerPeerPerMinute = static_cast<int>(number);
        } else if (name == "--wechat-accounts-per-minute") {
            if (!integer(0, 1000000)) return bad;
            options.web.newWeChatAccountsPerPeerPerMinute = static_cast<int>(number);
        } else if (name == "--voice-uploads-per-minute") {
            if (!integer(0, 1000000)) return bad;
            options.web.voiceUploadsPerAccountPerMinute = static_cast<int>(number);
        } else if (name == "--voice-quota-mb") {
            if (!integer(1, 1000000)) return bad;
            // Shifting by 20 multiplies by 1048576, so 50 gives 52428800 bytes. The cast to 64
            // bits comes first because the largest allowed value, 1000000, gives about 10^12.
            options.web.voiceQuotaBytes = static_cast<uint64_t>(number) << 20;
        } else if (name == "--notice-url") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) return bad + " (an http or https address)";
            options.web.notice = {web::LoginNotice::Kind::Url, "", value};
        } else if (name == "--payment-completion") {
            if (value != "on" && value != "off") return bad;
            options.web.paymentCompletionHook = value == "on";
        } else if (name == "--order-secret-key-file") {
            std::ifstream file(value);
            std::string key;
            // Reading with >> skips leading white space and stops at the next one, so a line break
            // after the key does no harm. Text after the first word is not looked at.
            if (!(file >> key) || key.size() != 64 ||
                key.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                // The message names the file given on the command line, not what was read from it.
                return bad + " (a file holding 64 hexadecimal characters)";
            }
            options.web.orderSecretKey = key;
        } else if (name == "--probe-interval-ms") {
            // The client's watchdog gives up after 25 silent seconds: probes must come sooner.
            if (!integer(10, 20000)) return bad;
            options.keepAlive.probeInterval = std::chrono::milliseconds(number);
        } else {
            return "unknown option " + name;
        }
    }
    if (options.dataDir.empty()) {
        return std::string("--data DIR is required");
    }
    // Done after the loop because the two options may come in either order. From port 65530, six
    // servers end at 65535 and fit; seven would need 65536.
    if (options.firstGamePort != 0 && options.firstGamePort + options.gameServers - 1 > 65535) {
        return std::string("--game-port leaves no room for every game server");
    }
    return std::nullopt;
}

}  // namespace server::net
