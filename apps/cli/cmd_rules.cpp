// tavuan-cli rules: one hand case per line on standard input, one JSON object per line out, so
// that the hand analysis can be compared with other implementations.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "apps/cli/CliCommand.h"
#include "rules/HandCase.h"

namespace {

std::string hexTile(uint8_t value) {
    // Two hex digits and the terminator: a uint8_t is at most ff, so three bytes are enough.
    char text[3];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The backslash added just before makes a quote or a backslash part of the string
            // instead of its end.
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // Control characters and bytes from 0x7F up are escaped one byte at a time, which
            // keeps the output line plain ASCII. The six characters and the terminator fill the
            // buffer exactly.
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string tileList(const std::vector<uint8_t>& values) {
    std::string list = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator comes before every entry but the first: the values 0x01 and 0x12 give
        // ["01", "12"], and an empty list gives [].
        list += (i ? ", \"" : "\"") + hexTile(values[i]) + "\"";
    }
    return list + "]";
}

std::string reportJson(const rules::HandCaseReport& report) {
    std::ostringstream json;
    // The int casts make the stream print numbers; a byte-sized value would otherwise come out as
    // a character.
    json << "{\"hu\": " << int(report.hu) << ", \"kind\": " << report.kind
         << ", \"ting3\": " << int(report.ting3) << ", \"tingex\": " << int(report.tingEx)
         << ", \"tingexFlags\": " << tileList(report.tingExTiles)
         << ", \"ting2Flags\": " << tileList(report.ting2Tiles) << ", \"gang\": " << int(report.gang)
         << ", \"gangCards\": [";
    // Reads just the first cbCardCount entries and pairs each card with the type at the same
    // index.
    for (int i = 0; i < report.gangCards.cbCardCount; ++i) {
        json << (i ? ", " : "") << "[\"" << hexTile(report.gangCards.cbCardData[i]) << "\", "
             << int(report.gangCards.cbGangType[i]) << "]";
    }
    json << "]}";
    return json.str();
}

int runRules(cli::CliContext& context) {
    if (!context.args.empty()) {
        context.err << "tavuan-cli rules: takes no arguments, reads cases from standard input\n";
        return 2;
    }
    std::string line;
    // Three refused lines and one good one exit with 0, three refused and no good one with 1, and
    // empty input with 0.
    int evaluated = 0;
    int refused = 0;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Created anew for each line, so nothing from one case carries over into the next.
        rules::HandCase handCase;
        std::string error;
        if (rules::ParseHandCase(line, handCase, error)) {
            context.out << reportJson(rules::EvaluateHandCase(handCase)) << "\n";
            ++evaluated;
        } else {
            // A refused line still produces one output line, so output line N belongs to input
            // line N.
            context.out << "{\"error\": " << jsonString(error) << "}\n";
            ++refused;
        }
    }
    context.out.flush();
    // Some refused lines among good ones are reported in place; input with no good line at all
    // is a failure of the run.
    return refused > 0 && evaluated == 0 ? 1 : 0;
}

const cli::CliRegistrar registrar{cli::CliCommand{
    "rules", "< CASES",
    "hand analysis per input line: city=0|1 quemen=0|1 dajiang=0|1 magic=HH hand=HH,... "
    "melds=KK/HH,... cur=HH noconcealed=0|1; one JSON object per line; exit 1 when no line was a case",
    runRules}};

}  // namespace
