// tblc: compiles one readable table source (CSV or JSON, named after its table, e.g.
// "ErrorCode_c.json") into the packaged DTBL file the client loads.
//   tblc SOURCE OUTPUT.tbl
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/TableCatalog.h"
#include "tools/tblc/CsvSource.h"
#include "tools/tblc/JsonSource.h"
#include "tools/tblc/TableImage.h"

namespace {

// Binary mode leaves line ends as they are, so byte offsets in JSON error messages match the file
// on disk.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes a sibling file and renames it over the target, so a failed write leaves an earlier output
// intact. Staying in the same folder keeps the rename within one file system.
void writeAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The block around the stream closes the file before the rename, which some platforms
        // refuse for an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes buffered bytes out before the state is tested; a failed open shows up
        // here as well.
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tblc SOURCE.{csv,json} OUTPUT.tbl\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    try {
        // The source's file name without extension selects the schema, so renaming a source
        // changes the table it is compiled as.
        const TableSchema* schema = findTableSchema(source.stem().string());
        if (schema == nullptr) throw std::runtime_error(source.filename().string() + ": no table of that name");
        const std::string text = readWhole(source);
        const std::string name = source.filename().string();
        std::vector<tblc::SourceRow> rows;
        // The comparison is case-sensitive: ".CSV" ends in the error below.
        if (source.extension() == ".csv") {
            rows = tblc::readCsvSource(text, *schema, name);
        } else if (source.extension() == ".json") {
            rows = tblc::readJsonSource(text, *schema, name);
        } else {
            throw std::runtime_error(name + ": sources are .csv or .json");
        }
        // The image is complete before the output is touched, so a bad row leaves the existing
        // file alone.
        writeAtomically(output, tblc::buildTableImage(*schema, rows));
    } catch (const std::exception& error) {
        // Errors from reading, parsing, building and the file system calls all end here with exit
        // code 1; code 2 is kept for wrong usage.
        std::cerr << "tblc: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
