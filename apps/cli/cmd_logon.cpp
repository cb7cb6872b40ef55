// tavuan-cli logon: runs the real login-server client headless against a login server and
// prints one line per event, then one JSON line per game server of the list.
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "apps/cli/CliCommand.h"
#include "engine/core/Clock.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/ConnectionEvents.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaClientRequest.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "net/protocol/plaza/ServerListStore.h"

namespace {

constexpr double kDefaultTimeOutSeconds = 20.0;
// These numbers are repeated in the command's summary text at the end, so the two must change
// together. They start at 0 because runLogon uses a negative value for "not finished yet".
constexpr int kExitFinished = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTimedOut = 3;

enum class Mode { Guest, WeChat, WeChatStored };

// An empty host or a port of 0 means the option was not given, and parse refuses both. The data
// directory is filled in from the context before parsing, so --data replaces it.
struct Options {
    std::string host;
    int port = 0;
    Mode mode = Mode::Guest;
    protocol::WeChatAccount account;
    std::string passwordFile;  // "-" for standard input
    bool passwordGiven = false;  // the old USERID:PASSWORD form
    double timeOutSeconds = kDefaultTimeOutSeconds;
    std::string dataDir;
};

// Shared by the usage message in parse and by the registration at the end.
const char* const kArguments =
    "--host H --port P [--wechat USERID [--password-file FILE] | --wechat-stored | --guest] [--timeout SECONDS] "
    "[--data DIR]";

// The first line of the stream, without its line end.
std::string firstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The password from the file, or from standard input ("-" or no file): asked for with the echo
// off when standard input is a terminal.
bool readPassword(const std::string& file, std::string& password, std::ostream& err) {
    if (!file.empty() && file != "-") {
        std::ifstream in(file);
        if (!in) {
            err << "tavuan-cli logon: cannot read the password file " << file << "\n";
            return false;
        }
        password = firstLine(in);
    } else if (isatty(STDIN_FILENO)) {
        termios saved{};
        // If the terminal settings cannot be read, the password is still asked for, but with the
        // echo left as it is. The saved copy stays unmodified because it is what restores the
        // terminal afterwards.
        const bool quiet = tcgetattr(STDIN_FILENO, &saved) == 0;
        if (quiet) {
            termios silent = saved;
            silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
            // TCSAFLUSH also discards input typed before the prompt, so stray earlier keys do not
            // become part of the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        }
        // The prompt goes to the error stream, which keeps the output stream to event and server
        // lines.
        err << "password: " << std::flush;
        password = firstLine(std::cin);
        if (quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << "\n";
    } else {
        password = firstLine(std::cin);
    }
    // This also catches an empty file and an end of input, since firstLine returns an empty string
    // for both.
    if (password.empty()) {
        err << "tavuan-cli logon: no password given (first line of " << (file.empty() ? "-" : file) << ")\n";
        return false;
    }
    return true;
}

// Fills the options from left to right, so a later mode option replaces an earlier one: "--wechat
// 5 --guest" ends as a guest logon. Checks that involve several options wait until the loop is
// over, which makes them independent of argument order. Every false return has already written its
// reason to err.
bool parse(const std::vector<std::string>& args, Options& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but stands last matches no branch below and is reported as
        // an unexpected argument.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--host" && hasValue) {
            options.host = args[++i];
        } else if (arg == "--port" && hasValue) {
            char* end = nullptr;
            long port = std::strtol(args[++i].c_str(), &end, 10);
            // The end check refuses trailing text such as "80x". An empty value passes that check
            // but parses as 0, which the range check refuses.
            if (*end != '\0' || port <= 0 || port > 65535) {
                err << "tavuan-cli logon: bad port " << args[i] << "\n";
                return false;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--wechat" && hasValue) {
            const std::string& value = args[++i];
            const size_t colon = value.find(':');
            const std::string idText = value.substr(0, colon);
            char* end = nullptr;
            unsigned long id = std::strtoul(idText.c_str(), &end, 10);
            // The text is split at the first colon, so "12:ab:c" gives user 12 and password
            // "ab:c". A colon with nothing after it, as in "12:", is refused, while "12" alone is
            // accepted and leaves the password to be read later. The upper bound keeps the id
            // within a positive 32-bit signed integer.
            if (idText.empty() || *end != '\0' || id == 0 || id > 0x7FFFFFFFul ||
                (colon != std::string::npos && colon + 1 == value.size())) {
                err << "tavuan-cli logon: --wechat takes a user id (the password comes from --password-file or "
                       "standard input)\n";
                return false;
            }
            options.mode = Mode::WeChat;
            options.account.userID = static_cast<uint32_t>(id);
            if (colon != std::string::npos) {
                err << "tavuan-cli logon: warning: a password on the command line shows in the process list; "
                       "give --wechat USERID and the password in --password-file FILE or on standard input\n";
                options.account.password = value.substr(colon + 1);
                options.passwordGiven = true;
            }
        } else if (arg == "--password-file" && hasValue) {
            options.passwordFile = args[++i];
        } else if (arg == "--timeout" && hasValue) {
            char* end = nullptr;
            double seconds = std::strtod(args[++i].c_str(), &end);
            // Written as a negated comparison so that "nan", which strtod accepts, is refused too:
            // it compares false with everything.
            if (*end != '\0' || !(seconds > 0) || seconds > 3600) {
                err << "tavuan-cli logon: bad time-out " << args[i] << " (seconds, above 0)\n";
                return false;
            }
            options.timeOutSeconds = seconds;
        } else if (arg == "--wechat-stored") {
            options.mode = Mode::WeChatStored;
        } else if (arg == "--guest") {
            options.mode = Mode::Guest;
        } else if (arg == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else {
            err << "tavuan-cli logon: unexpected argument " << arg << "\n";
            return false;
        }
    }
    if (options.host.empty() || options.port == 0) {
        err << "usage: tavuan-cli logon " << kArguments << "\n";
        return false;
    }
    // A password file is refused together with the USERID:PASSWORD form as well, because there
    // would then be two sources for one password.
    if (!options.passwordFile.empty() && (options.mode != Mode::WeChat || options.passwordGiven)) {
        err << "tavuan-cli logon: --password-file goes with --wechat USERID\n";
        return false;
    }
    // Reading the password comes last, so a faulty command line is reported before the user is
    // asked to type anything.
    if (options.mode == Mode::WeChat && !options.passwordGiven) {
        return readPassword(options.passwordFile, options.account.password, err);
    }
    return true;
}

// What a failure event means when it carries no text of its own.
std::string failureMeaning(const std::string& event) {
    // The events are told apart by their names. What matches none of the four, such as
    // EVENT_INIT_LOGON_ERROR, gets the general wording of the last line.
    if (event == net::EVENT_SERVER_CONNECT_ERROR) return "no connection could be made";
    if (event == net::EVENT_SERVER_DROPPED) return "the connection dropped";
    if (event == net::EVENT_SERVER_TIMEOUT) return "the server stopped answering";
    if (event == protocol::WECHAT_EVENT_SERVER_FAIL) return "the account was refused";
    return "the logon was refused";
}

// A JSON string: UTF-8 passes through, quotes, backslashes and control characters are escaped.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Host and name go through jsonString because they are free text; a quote in a server name would
// otherwise end the JSON string early.
std::string serverJson(const GameServerInfo& server) {
    return "{\"serverId\": " + std::to_string(server.wServerID) + ", \"kindId\": " + std::to_string(server.wKindID) +
           ", \"host\": " + jsonString(server.getHost()) + ", \"port\": " + std::to_string(server.wServerPort) +
           ", \"online\": " + std::to_string(server.getOnlineCount()) + ", \"name\": " +
           jsonString(server.getServerName()) + "}";
}

// Prepares the stores, registers the event listeners, sends the request and then drives the
// director's main loop by hand until an exit code is set. That code can come from a listener, from
// the request closing or from the deadline; the first one to set it wins.
int runLogon(cli::CliContext& context) {
    Options options;
    options.dataDir = context.dataDir;
    if (!parse(context.args, options, context.err)) {
        return kExitUsage;
    }
    // Both directories have to be set before the account is stored or looked up below, so that
    // this happens in the chosen data directory.
    engine::UserDefault::getInstance()->setDirectory(options.dataDir);
    engine::ProtectedStore::getInstance()->setDirectory(options.dataDir);
    if (options.mode == Mode::WeChat) {
        // The login call further down is given no account, so a typed account goes into the store
        // first, and both WeChat modes continue the same way from there.
        protocol::storeWeChatAccount(options.account);  // as the web sign-in would
    }
    if (options.mode == Mode::WeChatStored && !protocol::storedWeChatAccount().usable()) {
        context.err << "tavuan-cli logon: no usable WeChat account stored in " << options.dataDir << "\n";
        return kExitUsage;
    }

    engine::Director* director = engine::Director::getInstance();
    director->setClock(std::make_unique<engine::WallClock>());
    // A negative value means the attempt is still running.
    int exitCode = -1;
    auto* dispatcher = director->getEventDispatcher();
    const std::string peer = options.host + ":" + std::to_string(options.port);
    auto listen = [&](const char* name, int exitOn) {
        // The name and exitOn are copied because they are parameters of listen and end with its
        // call, while the listener runs later. The rest is captured by reference, so that the
        // listener can set the exitCode the loop below is watching.
        dispatcher->addCustomEventListener(name, [&, name, exitOn](engine::EventCustom* event) {
            // std::endl flushes, so a program reading through a pipe sees the event at once.
            context.out << "event " << name << std::endl;
            auto* text = static_cast<StringObject*>(event->getUserData());
            // Tested before exitCode is set at the end of the listener, so the first failure
            // prints its message and later ones add just their event line.
            if (exitOn == kExitRefused && exitCode < 0) {
                context.err << "tavuan-cli logon: logon to " << peer << " failed: "
                            << (text && !text->getString().empty() ? text->getString() : failureMeaning(name))
                            << " (" << name << ")\n";
            }
            if (std::string(name) == protocol::EVENT_GET_ROOMLIST) {
                for (const auto& server : ServerListStore::instance().getServers()) {
                    context.out << serverJson(*server) << std::endl;
                }
            }
            // Events registered with -1 report progress and leave the loop running. Once a result
            // stands it is kept: a drop after EVENT_PLAZA_LOGON_FINISH still exits with 0.
            if (exitOn >= 0 && exitCode < 0) exitCode = exitOn;
        });
    };
    // The listeners are registered before the request is created, so that events raised while it
    // starts are not missed.
    listen(protocol::EVENT_SERVER_SUCCESS, -1);
    listen(protocol::WECHAT_EVENT_SERVER_SUCCESS, -1);
    listen(protocol::EVENT_GET_ROOMLIST, -1);
    listen(protocol::EVENT_PLAZA_LOGON_FINISH, kExitFinished);
    listen(protocol::EVENT_INIT_LOGON_ERROR, kExitRefused);
    listen(protocol::WECHAT_EVENT_SERVER_FAIL, kExitRefused);
    listen(net::EVENT_SERVER_CONNECT_ERROR, kExitRefused);
    listen(net::EVENT_SERVER_DROPPED, kExitRefused);
    listen(net::EVENT_SERVER_TIMEOUT, kExitRefused);

    auto request = engine::RefPtr<PlazaClientRequest>::adopt(
        PlazaClientRequest::createWithNoAutoRelease(options.host, options.port));
    if (options.mode == Mode::Guest) {
        request->sendVisitorRegisterPacker();
    } else {
        request->sendUserWeChatLoginPacker();
    }

    // The steady clock keeps the time-out right even when the system time is changed during the
    // attempt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.timeOutSeconds);
    while (exitCode < 0) {
        director->mainLoop();
        // Checked after mainLoop, whose listeners may have set the exit code in this same round. A
        // closed request counts as a refusal just when none of them did, so a finished logon is
        // not reported as failed.
        if (exitCode < 0 && !request->isOpen()) {
            // A refusal without a text posts nothing; the attempt has ended all the same.
            context.err << "tavuan-cli logon: logon to " << peer << " failed: the login server ended the attempt\n";
            exitCode = kExitRefused;
        }
        if (exitCode < 0 && std::chrono::steady_clock::now() >= deadline) {
            context.err << "tavuan-cli logon: logon to " << peer << " failed: no answer within "
                        << options.timeOutSeconds << " s\n";
            exitCode = kExitTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(director->secondsUntilNextFrame()));
    }
    // The response singleton outlives this function, so its request is cleared before the local
    // reference is given up.
    PlazaClientResponse::GetInstance()->setRequest(nullptr);
    request.reset();
    director->mainLoop();  // lets a closed connection go
    return exitCode;
}

const cli::CliRegistrar registrar({"logon", kArguments,
                                   "log on to a login server headless; prints its events and the game servers as "
                                   "JSON. Exit 0 logged on, 1 refused or failed, 2 usage, 3 no answer in time",
                                   runLogon});

}  // namespace
