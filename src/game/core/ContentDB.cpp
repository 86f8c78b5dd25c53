/*
 * Loads a database document and passes it to the caller's visitor, turning each failure into a
 * false result with a message in `why`. The checks run from the outside in: document found, object
 * at the top, matching kind, then the fields.
 */
#include "game/core/ContentDB.hpp"

#include "engine/io/JsonLimits.hpp"
#include "engine/io/Resources.hpp"

#include <exception>

namespace Zelvorn::content_db {

namespace {

// Databases name object templates ({"prefab": "towers/Cannon"}) and nothing inside themselves.
class TemplateResolver : public engine::RefResolver {
public:
    engine::GameObject* ResolvePath(const engine::Json&) override { return nullptr; }
};

} // namespace

bool Read(const std::string& path, const char* kind, const std::function<void(engine::JsonReader&)>& visit,
          std::string& why) {
    const engine::Json* doc = engine::Resources::LoadJson(path, &why);
    if (!doc) return false;
    const std::string file = engine::Resources::DocumentFile(path);
    if (!doc->is_object()) {
        why = file + ": a database file holds an object, got " + engine::detail::JsonKind(*doc);
        return false;
    }
    // A document without a "kind" key is accepted; only a differing one is refused.
    if (auto k = doc->find("kind"); k != doc->end() && *k != kind) {
        why = file + ": not a " + std::string(kind) + " database (kind " + engine::JsonLimits::Preview(*k) +
              ")";
        return false;
    }
    TemplateResolver resolver;
    engine::ReadContext ctx;
    ctx.file = file;
    ctx.resolver = &resolver;
    engine::JsonReader reader(*doc, ctx);
    try {
        // A throw can leave the visited record half filled, so the caller must drop it on false,
        // as LoadDB does.
        visit(reader);
    } catch (const engine::SerializeError& e) {
        why = e.what();
        return false;
    } catch (const std::exception& e) {
        why = file + ": " + e.what();
        return false;
    }
    return true;
}

std::string Label(int index, const std::string& name) { return std::to_string(index) + " - " + name; }

} // namespace Zelvorn::content_db
