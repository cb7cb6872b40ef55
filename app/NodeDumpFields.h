#pragma once
// Extra fields a node adds to the desktop runner's scene dump, for what its name, text and
// picture do not show (a hand's tile values, a seat's chair). A screen registers one provider
// for its node kinds, usually once at start-up; the provider checks the node's kind itself and
// adds nothing for the nodes it does not know:
//
//   addNodeDumpFieldsProvider([](const engine::Node& node, NodeDumpFields& fields) {
//       if (auto* hand = dynamic_cast<const SparrowHandNode*>(&node)) fields.add("tiles", hand->tileValues());
//   });
//
// Main thread only.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Node;
}

class NodeDumpFields {
public:
    using Value = std::variant<std::string, long long, bool, std::vector<long long>, std::vector<std::string>>;

    void add(const std::string& key, Value value) { fields_.emplace_back(key, std::move(value)); }
    void add(const std::string& key, const char* text) { add(key, Value(std::string(text))); }
    void add(const std::string& key, bool flag) { add(key, Value(flag)); }
    void add(const std::string& key, int number) { add(key, Value(static_cast<long long>(number))); }
    void add(const std::string& key, const std::vector<std::string>& texts) { add(key, Value(texts)); }
    template <typename Number>
    void add(const std::string& key, const std::vector<Number>& numbers) {
        add(key, Value(std::vector<long long>(numbers.begin(), numbers.end())));
    }
    const std::vector<std::pair<std::string, Value>>& entries() const { return fields_; }

private:
    std::vector<std::pair<std::string, Value>> fields_;
};

using NodeDumpFieldsProvider = std::function<void(const engine::Node&, NodeDumpFields&)>;

void addNodeDumpFieldsProvider(NodeDumpFieldsProvider provider);
// Every provider's fields for the node, in the order the providers were added.
NodeDumpFields collectNodeDumpFields(const engine::Node& node);
