/*
 * Reads and writes the file of placed widgets. Its location comes from the XDG state folder or the
 * home folder. load parses the file into placements in file order, requiring a top-level "widgets"
 * array whose objects each have string "kind" and "family" and may have a "configuration" object
 * of strings; other keys are skipped. save writes the same shape back, indented, through
 * platform::replaceAll.
 */
#include "preview/PlacementFile.h"

#include "output/JsonWriter.h"
#include "platform/foundation/files/Files.h"
#include "platform/foundation/json/Json.h"

#include <cstdlib>

namespace preview {

std::optional<std::filesystem::path> PlacementFile::defaultLocation() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME is used only when it is an absolute path; an empty or relative value falls
    // through to HOME.
    if (state && *state == '/') return std::filesystem::path(state) / "larkspin" / "desktop.json";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "larkspin" / "desktop.json";
    return std::nullopt;
}

std::optional<std::vector<Placement>> PlacementFile::load(std::string& fault) const {
    std::optional<platform::Bytes> bytes = platform::readAll(file_);
    // A file that cannot be read gives none without setting `fault`, which is how a missing file
    // is told apart from a broken one.
    if (!bytes) return std::nullopt;
    platform::JsonDocument document(*bytes);
    std::vector<Placement> placements;
    auto readPlacement = [&](platform::JsonValue& value) {
        Placement placement;
        bool hasKind = false, hasFamily = false;
        bool ok = value.readObject([&](std::string_view key, platform::JsonValue& member) {
            std::string_view text;
            if (key == "kind") {
                hasKind = true;
                if (!member.readString(text)) return false;
                placement.kind = text;
            } else if (key == "family") {
                hasFamily = true;
                if (!member.readString(text)) return false;
                placement.family = text;
            } else if (key == "configuration") {
                // Every configuration value must be a string; a repeated name keeps the last
                // value, since insert_or_assign overwrites.
                return member.readObject([&](std::string_view name, platform::JsonValue& setting) {
                    if (!setting.readString(text)) return false;
                    placement.configuration.insert_or_assign(std::string(name), std::string(text));
                    return true;
                });
            } else {
                // Unknown keys are skipped rather than refused, so files with extra members still
                // load.
                return member.skip();
            }
            return true;
        });
        if (!ok) return false;
        // Presence is checked after the whole object is read, since kind and family may come in
        // any order.
        if (!hasKind) return value.missing("kind", "a string");
        if (!hasFamily) return value.missing("family", "a string");
        placements.push_back(std::move(placement));
        return true;
    };
    bool ok = document.read("an object", [&](platform::JsonValue& root) {
        bool hasWidgets = false;
        bool read = root.readObject([&](std::string_view key, platform::JsonValue& member) {
            // Only "widgets" is read at the root; a root without it is refused with a
            // missing-member fault.
            if (key != "widgets") return member.skip();
            hasWidgets = true;
            return member.readArray(readPlacement);
        });
        if (read && !hasWidgets) return root.missing("widgets", "an array");
        return read;
    });
    if (!ok) {
        // A fault anywhere refuses the whole file: no placements are returned, even those read
        // before it.
        fault = document.fault().text();
        return std::nullopt;
    }
    return placements;
}

bool PlacementFile::save(const std::vector<Placement>& placements, std::error_code* error) const {
    // Each placement's keys in byte order, as the file has always had them.
    std::string text =
        indentedJson([&](IndentedJson& w) {
            w.object([&] {
                w.array("widgets", [&] {
                    for (const Placement& placement : placements)
                        w.object([&] {
                            // Keys are written as configuration, family, kind, which is byte
                            // order; configuration names follow the map's sorted order.
                            w.object("configuration", [&] {
                                for (const auto& [name, value] : placement.configuration)
                                    w.member(name, value);
                            });
                            w.member("family", placement.family);
                            w.member("kind", placement.kind);
                        });
                });
            });
        }) +
        "\n";
    std::error_code ignored;
    // A failure to make the folder is ignored here; replaceAll then fails and reports through
    // `error`.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    return platform::replaceAll(file_, text, error);
}

} // namespace preview
