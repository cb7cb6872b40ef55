/*
 * Turns a scene dump into text that two dumps can be compared by. The node tree is walked from the
 * root, chosen fields of the table node and the seat nodes go into a map under "node.field", and
 * the map is printed one line per entry. Input that does not parse gives an empty text, as does a
 * dump without such nodes.
 */
#include "tests/integration/TableTableState.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <vector>

namespace integrationtest {

namespace {

// Only the fields in these two lists are compared; a difference in any other field goes unnoticed.
const char* const kTableFields[] = {"wallCount", "turn", "stage", "mayDiscard", "banker", "localChair", "magic",
                                    "shownDiscard", "roundInProgress"};
const char* const kSeatFields[] = {"handCount", "hand", "melds", "discards", "ting"};

// Sorting works on the items' text and only at the outermost array: 9, 10, 2 becomes "[10,2,9,]",
// which serves for equality but is not numeric order. Null, objects and fractions all become "?".
std::string valueText(const rapidjson::Value& value, bool sorted = false) {
    if (value.IsString()) return value.GetString();
    if (value.IsBool()) return value.GetBool() ? "true" : "false";
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsArray()) {
        std::vector<std::string> items;
        for (const auto& item : value.GetArray()) items.push_back(valueText(item));
        if (sorted) std::sort(items.begin(), items.end());
        std::string text = "[";
        for (const std::string& item : items) text += item + ",";
        return text + "]";
    }
    return "?";
}

void collect(const rapidjson::Value& node, std::map<std::string, std::string>& state) {
    if (!node.IsObject()) return;
    // A node without a text name matches neither test below, but its children are still visited.
    const std::string name = node.HasMember("name") && node["name"].IsString() ? node["name"].GetString() : "";
    auto take = [&](const std::string& prefix, const char* const* fields, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // A hand as the tiles it holds (which one sits apart may differ after the banker's deal).
            if (node.HasMember(fields[i])) state[prefix + "." + fields[i]] = valueText(node[fields[i]], std::string(fields[i]) == "hand");
        }
    };
    if (name == "NetworkProcessCenter") take(name, kTableFields, std::size(kTableFields));
    // A prefix test, so each numbered seat node gets keys of its own. Nodes with the same name
    // would share keys, the last one visited winning.
    if (name.rfind("SparrowCardControl", 0) == 0) take(name, kSeatFields, std::size(kSeatFields));
    if (node.HasMember("children") && node["children"].IsArray()) {
        for (const auto& child : node["children"].GetArray()) collect(child, state);
    }
}

}  // namespace

std::string tableStateOfDump(const std::string& dumpJson) {
    rapidjson::Document document;
    document.Parse(dumpJson.c_str());
    if (document.HasParseError()) return "";
    std::map<std::string, std::string> state;
    collect(document, state);
    std::string text;
    // The map iterates in key order, so the order of nodes in the dump does not affect the text.
    for (const auto& [key, value] : state) text += key + "=" + value + "\n";
    return text;
}

}  // namespace integrationtest
