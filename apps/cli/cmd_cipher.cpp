// tavuan-cli cipher --constants: the packet cipher's constants as JSON, for checking another
// implementation of the protocol against this one.
#include <ostream>

#include "apps/cli/CliCommand.h"
#include "net/CipherConstantsJson.h"

namespace {

int runCipher(cli::CliContext& context) {
    if (context.args.size() != 1 || context.args[0] != "--constants") {
        context.err << "usage: tavuan-cli cipher --constants\n";
        return 2;
    }
    context.out << net::cipherConstantsJson() << "\n";
    return 0;
}

const cli::CliRegistrar registrar({"cipher", "--constants", "print the packet cipher's constants as JSON",
                                   runCipher});

}  // namespace
