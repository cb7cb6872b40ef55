/*
 * Gathers names from three kinds of source into one list that the caller passes in and that each
 * collector appends to. Code literals and JSON string values count only if looksLikeResourceName
 * accepts them; sound table rows are taken by their columns and flagged as exact paths. Each use
 * carries its file and line for the report, and a document or table that cannot be used adds a
 * problem while the remaining sources can still be read.
 */
#include "tools/namecheck/NameUses.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/namecheck/LiteralScanner.h"

namespace fs = std::filesystem;

namespace namecheck {
namespace {

// A file that cannot be opened gives an empty string. For a JSON document that is a parse error,
// and the sound table reader tests for it directly.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files below root/folder with one of the extensions, sorted so that reports keep one order.
std::vector<fs::path> filesBelow(const std::string& root, const std::string& folder,
                                 const std::vector<std::string>& extensions) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(fs::path(root) / folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string extension = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Entry i holds line i + 1, which collectCodeUses relies on when it looks up a literal's line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

int lineOf(const std::string& text, const std::string& quoted) {
    size_t at = text.find(quoted);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Goes down through arrays and objects to the strings at any depth. Member keys are not looked at,
// and numbers, booleans and nulls add nothing.
void walk(const rapidjson::Value& value, const std::string& where, const std::string& text, std::vector<NameUse>& uses) {
    if (value.IsString()) {
        // The length is passed along because a JSON string may contain a zero character.
        std::string s(value.GetString(), value.GetStringLength());
        if (looksLikeResourceName(s)) uses.push_back({where + ":" + std::to_string(lineOf(text, "\"" + s + "\"")), s});
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) walk(item, where, text, uses);
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) walk(member.value, where, text, uses);
    }
}

}  // namespace

// The first character must be a letter or digit, which turns away ".png" and "_1.png";
// "tile_%d.png" passes because '%' is allowed after it. Spaces are not, so a sentence ending in a
// file name does not count.
bool looksLikeResourceName(const std::string& text) {
    static const std::regex name(R"(^[A-Za-z0-9][A-Za-z0-9_./%\-]*\.(png|jpg|plist|csb|ExportJson|ogg|mp3|wav)$)");
    return text.find("..") == std::string::npos && text.find("//") == std::string::npos && std::regex_match(text, name);
}

void collectCodeUses(const std::string& root, const std::string& folder, std::vector<NameUse>& uses) {
    for (const auto& path : filesBelow(root, folder, {".cpp", ".h", ".hpp"})) {
        std::string text = readText(path);
        auto sourceLines = lines(text);
        std::string where = fs::relative(path, root).generic_string();
        for (const auto& literal : scanLiterals(text)) {
            if (!looksLikeResourceName(literal.text)) continue;
            NameUse use{where + ":" + std::to_string(literal.line), literal.text};
            // Literal lines start at 1 and the vector at 0. The marker is sought in the raw line
            // because the scanner drops comments, and it has to stand on the line where the
            // literal opens.
            size_t index = static_cast<size_t>(literal.line - 1);
            use.marked = index < sourceLines.size() && sourceLines[index].find("namecheck:") != std::string::npos;
            uses.push_back(use);
        }
    }
}

void collectDocumentUses(const std::string& root, const std::string& folder, std::vector<NameUse>& uses,
                         std::vector<std::string>& problems) {
    for (const auto& path : filesBelow(root, folder, {".json", ".ExportJson"})) {
        std::string text = readText(path);
        std::string where = fs::relative(path, root).generic_string();
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        // Goes on to the next document, so one run reports all that fail to parse.
        if (document.HasParseError()) {
            problems.push_back(where + ": not a JSON document");
            continue;
        }
        walk(document, where, text, uses);
    }
}

void collectSoundTableUses(const std::string& root, const std::string& table, const std::string& folder,
                           std::vector<NameUse>& uses, std::vector<std::string>& problems) {
    std::string text = readText(fs::path(root) / table);
    if (text.empty()) {
        problems.push_back(table + ": cannot read the sound table");
        return;
    }
    int nameColumn = -1, extensionColumn = -1, number = 0;
    for (const auto& line : lines(text)) {
        ++number;
        // Skipped lines are already counted, so the reported number is the line in the file.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        // A negative column means the header is still to come: the first line that is neither
        // empty nor a comment is taken as the header and yields no use.
        if (nameColumn < 0) {
            auto column = [&](const char* title) {
                auto it = std::find(fields.begin(), fields.end(), title);
                return it == fields.end() ? -1 : static_cast<int>(it - fields.begin());
            };
            nameColumn = column("szFileName");
            extensionColumn = column("szFileExt");
            if (nameColumn < 0 || extensionColumn < 0) {
                problems.push_back(table + ": the header names no szFileName and szFileExt columns");
                return;
            }
            continue;
        }
        // Both columns must exist in the row: with the columns at 1 and 2, a row needs at least
        // three fields.
        auto size = static_cast<size_t>(std::max(nameColumn, extensionColumn));
        if (fields.size() <= size || fields[static_cast<size_t>(nameColumn)].empty()) continue;
        // Nothing is put between name and extension, so the extension field brings its own dot:
        // "snd", "win" and ".ogg" give "snd/win.ogg".
        NameUse use{table + ":" + std::to_string(number),
                    folder + "/" + fields[static_cast<size_t>(nameColumn)] + fields[static_cast<size_t>(extensionColumn)]};
        use.exactPath = true;
        uses.push_back(use);
    }
}

}  // namespace namecheck
