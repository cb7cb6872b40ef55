/*
 * Keeps one process-wide list of providers, created on first use so that registration also works
 * during static initialisation, and runs all of them on a node.
 */
#include "app/NodeDumpFields.h"

namespace {

std::vector<NodeDumpFieldsProvider>& providers() {
    static std::vector<NodeDumpFieldsProvider> registered;
    return registered;
}

}  // namespace

void addNodeDumpFieldsProvider(NodeDumpFieldsProvider provider) { providers().push_back(std::move(provider)); }

NodeDumpFields collectNodeDumpFields(const engine::Node& node) {
    NodeDumpFields fields;
    for (const NodeDumpFieldsProvider& provider : providers()) provider(node, fields);
    return fields;
}
