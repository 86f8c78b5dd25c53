/*
 * Keeps named images and the SDL textures made from them. An id is an index into the entries,
 * which are never removed, so ids stay valid for good. Find turns a name into an id, EntryOf runs
 * a pending painter, and Texture uploads the pixels once per renderer and blend mode. Replacing an
 * image raises the entry's version, and Texture compares versions to know when to rebuild.
 */
#include "engine/render/TextureLibrary.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace engine::TextureLibrary {

namespace {

struct Entry {
    std::string name;
    Image image;
    std::function<Image()> paint; // until the first use
    int version = 0;              // bumped by Register, so cached SDL textures of old pixels are rebuilt
};

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    // Entry versions start at 0, so a new slot never matches and its first use uploads.
    int version = -1;
};

struct Library {
    std::vector<Entry> entries;
    std::map<std::string, int, std::less<>> byName;
    std::set<std::string, std::less<>> warned;
    // (renderer, id, additive) -> texture
    std::map<std::tuple<SDL_Renderer*, int, bool>, CachedTexture> cache;
};

Library& L() {
    static Library lib;
    static bool painted = false;
    if (!painted) {
        painted = true; // first: the painters register through L()
        ProceduralArt::RegisterAll();
    }
    return lib;
}

// Gives the entry with its pixels painted, or null for an id out of range. The pointer holds only
// until the next registration, which may move the entries.
Entry* EntryOf(int id) {
    Library& lib = L();
    if (id < 0 || id >= static_cast<int>(lib.entries.size())) return nullptr;
    Entry& e = lib.entries[id];
    // The painter is taken out of the entry before it runs, so later calls go straight to the
    // stored image.
    if (e.paint) e.image = std::exchange(e.paint, nullptr)();
    return &e;
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Image& image, bool additive, std::string& why) {
    // SDL reads width x height pixels from the buffer, whatever its real size.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        why = "its pixels do not fill " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        why = SDL_GetError();
        return nullptr;
    }
    // The last argument is the length of a row in bytes: 64 pixels make 256.
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

} // namespace

int Find(std::string_view name) {
    if (name.empty()) return None;
    Library& lib = L();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) return it->second;
    // The insert succeeds just the first time a name is missing, which limits the warning to one
    // per name.
    if (lib.warned.insert(std::string(name)).second)
        Log::Warning("TextureLibrary: no texture named '" + std::string(name) + "'");
    return None;
}

const Image* Get(int id) {
    Entry* e = EntryOf(id);
    return e ? &e->image : nullptr;
}

// Unlike Get, this does not go through EntryOf, so asking for a name never triggers painting.
const std::string& NameOf(int id) {
    static const std::string none;
    Library& lib = L();
    if (id < 0 || id >= static_cast<int>(lib.entries.size())) return none;
    return lib.entries[id].name;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : L().entries) out.push_back(e.name);
    return out;
}

int RegisterPainter(const std::string& name, std::function<Image()> paint) {
    Library& lib = L();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) {
        Entry& e = lib.entries[it->second];
        e.image = Image();
        e.paint = std::move(paint);
        // The id is kept, so callers that stored it get the new pixels; the raised version makes
        // each cached texture stale.
        ++e.version;
        return it->second;
    }
    int id = static_cast<int>(lib.entries.size());
    lib.entries.push_back({name, Image(), std::move(paint), 0});
    lib.byName.emplace(name, id);
    return id;
}

int Register(const std::string& name, Image image) {
    // Moving the image out leaves the painter empty after one call, which suffices because EntryOf
    // drops it on first use.
    return RegisterPainter(name, [image = std::move(image)]() mutable { return std::move(image); });
}

SDL_Texture* Texture(SDL_Renderer* renderer, int id, bool additive) {
    Entry* entry = renderer ? EntryOf(id) : nullptr;
    if (!entry) return nullptr;
    const Entry& e = *entry;
    CachedTexture& c = L().cache[{renderer, id, additive}];
    if (c.version == e.version) return c.texture; // made from these pixels, or refused once
    if (c.texture) SDL_DestroyTexture(c.texture);
    std::string why;
    c.texture = Upload(renderer, e.image, additive, why);
    // Stored after a failed upload too, so the error is logged once and null is returned until the
    // image is replaced or the renderer forgotten.
    c.version = e.version;
    if (!c.texture) Log::Error("TextureLibrary: cannot make texture '" + e.name + "': " + why);
    return c.texture;
}

void ForgetRenderer(SDL_Renderer* renderer) {
    Library& lib = L();
    for (auto it = lib.cache.begin(); it != lib.cache.end();) {
        if (std::get<0>(it->first) == renderer) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // The slot goes as well as the texture; otherwise a later renderer at the same address
            // would be handed freed textures.
            it = lib.cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::TextureLibrary
