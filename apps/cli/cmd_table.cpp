// tavuan-cli table FILE.tbl: prints the records of a packaged data table, one line each, for
// people checking the data. The row layout is chosen by the file's name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <vector>

#include "app/DataTableFile.h"
#include "app/TableCatalog.h"
#include "apps/cli/CliCommand.h"

namespace {

// Reads the file as raw bytes; istreambuf_iterator skips no white space. An empty file is not an
// error here: it gives true with no bytes, and judging the content is left to dtbl::parseImage.
bool readBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Words for the summary line of runTable. The code comes from dtbl::parseImage, except that
// runTable itself may turn kLoaded into kDuplicateKey.
const char* resultText(int result) {
    switch (result) {
        case dtbl::kLoaded: return "loaded";
        case dtbl::kUnreadable: return "cannot be read";
        case dtbl::kBadSignature: return "not a DTBL file";
        case dtbl::kDuplicateKey: return "a key occurs twice";
        default: return "unknown result";
    }
}

// Finds the file, picks the row layout, prints each record from parseImage's callback and ends
// with a summary line. Returns 2 for wrong usage and 0 only for a table that loaded, has no
// repeated key and holds all the records it announces; everything else gives 1.
int runTable(cli::CliContext& context) {
    if (context.args.size() != 1) {
        context.err << "usage: tavuan-cli table FILE.tbl\n";
        return 2;
    }
    std::filesystem::path path = context.args[0];
    // A packaged name such as "table/ErrorCode_c.tbl" is looked up under the packaged resources.
    if (!std::filesystem::exists(path) && path.is_relative()) {
        // Reached only when the relative path does not exist as given, so a file below the current
        // directory wins over a packaged one of the same name.
        path = std::filesystem::path(cli::packagedResourceRoot()) / path;
    }
    // Only the file name counts, not its folder, so a copy of a table elsewhere can be checked as
    // long as it keeps its name. The lookup comes before reading, so an unknown name is reported
    // even if no such file exists.
    const TableSchema* schema = findTableSchema(path.filename().string());
    if (schema == nullptr) {
        context.err << "table: " << path.filename().string() << " is not a table of the client; known:";
        for (const auto& known : tableSchemas()) context.err << " " << known.baseName() << ".tbl";
        context.err << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes)) {
        context.err << "table: " << context.args[0] << " cannot be read\n";
        return 1;
    }
    context.out << schema->file << " (" << schema->rowType << ", " << schema->recordSize
                << "-byte records)\n";
    // Every record is shown, repeats included (marked), although the client stops at a repeat.
    std::set<uint32_t> seen;
    bool repeated = false;
    size_t printed = 0;
    // The callback returns true for repeats too, so that parsing goes on to the next record. That
    // is why repeats are remembered in repeated instead of being reported by the parser.
    int result = dtbl::parseImage(bytes.data(), bytes.size(), schema->recordSize, path.string(),
                                  [&](uint32_t key, const uint8_t* record) {
                                      // insert gives false in second when the key was already in
                                      // the set, so the first record with a key stays unmarked and
                                      // each later one is marked.
                                      if (!seen.insert(key).second) {
                                          context.out << "(repeated key) ";
                                          repeated = true;
                                      }
                                      context.out << describeRecord(*schema, record) << "\n";
                                      ++printed;
                                      return true;
                                  });
    // Applied only to kLoaded, so a more basic failure such as a bad signature keeps its own text.
    if (result == dtbl::kLoaded && repeated) result = dtbl::kDuplicateKey;
    context.out << printed << " records, " << resultText(result);
    bool shortFile = false;
    if (result == dtbl::kLoaded) {
        // The record count stored at offset 4 of the header. It is read only after a successful
        // load, because a rejected image may be too short to hold it.
        const uint32_t announced = dtbl::readUint32(bytes.data() + 4);
        // Whole records only: 100 bytes after the header with 24-byte records give 4, and the 4
        // bytes left over are ignored.
        const size_t present = (bytes.size() - dtbl::kHeaderSize) / schema->recordSize;
        // A file announcing 10 records but holding 8 is still called loaded in the summary, yet
        // makes the command return 1. Holding more than announced does not.
        shortFile = announced > present;
        if (announced != printed) context.out << " (" << announced << " announced, " << present << " present)";
    }
    context.out << "\n";
    // The conditional binds last: 0 needs both a clean load and a complete file.
    return result == dtbl::kLoaded && !shortFile ? 0 : 1;
}

const cli::CliRegistrar registrar({"table", "FILE.tbl", "print the records of a data table (key and fields)",
                                   runTable});

}  // namespace
