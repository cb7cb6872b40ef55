/*
 * Walks the tree depth first and streams each node straight into one string buffer, with no JSON
 * document built in between. Each node's fixed fields come from the SceneQuery functions, followed
 * by the extra fields collected for it and then its children. Visibility is handed down the
 * recursion, so each level needs only its own flag and its parent's result.
 */
#include "apps/tavuan/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <type_traits>

#include "app/NodeDumpFields.h"
#include "apps/tavuan/SceneQuery.h"
#include "engine/scene/Node.h"

namespace runner {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The last branch takes what the others leave, a list of strings, so a new alternative in
// NodeDumpFields::Value needs a branch of its own before it.
void writeValue(Writer& writer, const NodeDumpFields::Value& value) {
    std::visit(
        [&writer](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                writer.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
            } else if constexpr (std::is_same_v<T, long long>) {
                writer.Int64(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                writer.Bool(v);
            } else if constexpr (std::is_same_v<T, std::vector<long long>>) {
                writer.StartArray();
                for (long long n : v) writer.Int64(n);
                writer.EndArray();
            } else {
                writer.StartArray();
                for (const std::string& s : v) writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
                writer.EndArray();
            }
        },
        value);
}

void writeText(Writer& writer, const char* key, const std::string& text) {
    writer.Key(key);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeNode(Writer& writer, const engine::Node& node, bool parentShown) {
    // A node whose own flag is set still counts as not visible under a hidden parent. Hidden nodes
    // are written too, with "visible": false.
    const bool shown = parentShown && node.isVisible();
    writer.StartObject();
    writeText(writer, "name", node.getName());
    writeText(writer, "kind", nodeKind(node));
    writer.Key("visible");
    writer.Bool(shown);
    const engine::Rect rect = screenRect(node);
    writer.Key("rect");
    writer.StartObject();
    writer.Key("x");
    writer.Double(rect.origin.x);
    writer.Key("y");
    writer.Double(rect.origin.y);
    writer.Key("width");
    writer.Double(rect.size.width);
    writer.Key("height");
    writer.Double(rect.size.height);
    writer.EndObject();
    // The key is left out when the query returns nothing: an empty label still gets "text": "",
    // while a plain node has no such key.
    if (auto text = nodeText(node)) writeText(writer, "text", *text);
    if (auto picture = nodePicture(node)) writeText(writer, "frame", *picture);
    const NodeDumpFields extra = collectNodeDumpFields(node);
    for (const auto& [key, value] : extra.entries()) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writeValue(writer, value);
    }
    writer.Key("children");
    writer.StartArray();
    for (const engine::Node* child : node.getChildren()) writeNode(writer, *child, shown);
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

std::string dumpSceneJson(const engine::Node& root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 1);
    bool ancestorsShown = true;
    // The dump may start below a hidden node that the recursion never visits, so the ancestors of
    // root are checked first.
    for (const engine::Node* up = root.getParent(); up != nullptr; up = up->getParent()) {
        ancestorsShown = ancestorsShown && up->isVisible();
    }
    writeNode(writer, root, ancestorsShown);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace runner
