// tavuan-server: the local server stack in one process. Prints the ports it bound as one JSON
// line, optionally writes the client configuration for them, and stops on SIGINT or SIGTERM.
#include <asio/signal_set.hpp>

#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "server/net/ClientConfigFile.h"
#include "server/net/ServerStack.h"
#include "server/net/StackOptions.h"

// Parses the options, opens the stack, publishes its ports and then runs its event loop until a
// signal stops it. The order matters: ports are known only after open(), and the signal handlers
// must be waiting before run() takes over the thread. Returns 2 for bad options, 1 when opening or
// writing the configuration fails, and 0 after a requested stop.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << server::net::kStackUsage;
        return 0;
    }
    server::net::StackOptions options;
    if (std::optional<std::string> problem = server::net::parseStackOptions(args, options)) {
        std::cerr << "tavuan-server: " << *problem << "\n" << server::net::kStackUsage;
        return 2;
    }
    engine::setMinimumLogLevel(engine::LogLevel::Info);

    server::net::ServerStack stack(options);
    if (std::optional<std::string> problem = stack.open()) {
        std::cerr << "tavuan-server: " << *problem << "\n";
        return 1;
    }
    // Written before the ports line is printed, so a program that waits for that line finds the
    // file ready. The ports come from the opened stack rather than from the options.
    if (!options.clientConfigFile.empty()) {
        server::net::ClientConfigValues values;
        values.host = options.host;
        values.loginPort = stack.loginPort();
        values.webPort = stack.webPort();
        std::string error;
        if (!server::net::writeClientConfig(options.clientConfigFile, values, &error)) {
            std::cerr << "tavuan-server: " << error << "\n";
            return 1;
        }
    }
    // std::endl flushes, which matters when the output is a pipe: the reader gets the line now and
    // not when the server ends.
    std::cout << stack.portsJson() << std::endl;

    // The signals are delivered through the stack's own event loop, so the handler is an ordinary
    // callback that may log and call stop(), which a raw signal handler could not do freely.
    asio::signal_set signals(stack.io(), SIGINT, SIGTERM);
    signals.async_wait([&stack](const asio::error_code& error, int signal) {
        // An error means the wait was cancelled, not that a signal came.
        if (!error) {
            ENGINE_LOG_INFO("tavuan-server: signal %d, stopping", signal);
            stack.stop();
        }
    });
    // SIGUSR1 closes every game-server connection, as a network failure would (tests of reconnecting).
    asio::signal_set drops(stack.io(), SIGUSR1);
    // One async_wait answers one signal, so the handler has to start the next wait itself. It is a
    // named std::function so that it can pass itself on; it captures itself and drops by
    // reference, and both must live until run() has returned.
    std::function<void(const asio::error_code&, int)> onDrop = [&](const asio::error_code& error, int) {
        if (error) return;
        ENGINE_LOG_INFO("tavuan-server: SIGUSR1, dropping every game connection");
        stack.dropGameConnections();
        drops.async_wait(onDrop);
    };
    drops.async_wait(onDrop);
    stack.run();
    return 0;
}
