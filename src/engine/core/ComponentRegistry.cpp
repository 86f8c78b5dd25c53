/*
 * Keeps one process-wide table from type name to factory function, filled by Add and read by the
 * other functions.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <map>

namespace engine::ComponentRegistry {

namespace {
std::map<std::string, Factory>& Table() {
    // Built on first use, so Add also works during static initialisation.
    static std::map<std::string, Factory> table;
    return table;
}
} // namespace

// Adding a name again replaces its factory.
void Add(const std::string& typeName, Factory factory) { Table()[typeName] = factory; }

std::unique_ptr<Component> Create(const std::string& typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second();
}

bool Has(const std::string& typeName) { return Table().count(typeName) > 0; }

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : Table()) out.push_back(name);
    return out;
}

} // namespace engine::ComponentRegistry
