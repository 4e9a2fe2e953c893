/*
 * Reads a JSON object into a map of named text or number members, using the schema given to the
 * call. Members the schema does not name are skipped. A null member leaves nothing in the map. A
 * member of the wrong kind, or a body that is not an object, makes parse return none and fill in
 * the fault.
 */
#include "preview/JsonBody.h"

#include "platform/foundation/json/Json.h"

#include <algorithm>

namespace preview {

std::optional<JsonBody> JsonBody::parse(std::string_view text, Schema schema, std::string& fault) {
    platform::Bytes bytes(text);
    platform::JsonDocument document(bytes);
    JsonBody body;
    bool ok = document.read("an object", [&](platform::JsonValue& root) {
        return root.readObject([&](std::string_view key, platform::JsonValue& value) {
            // The schema is searched linearly for each member, which suits its short initializer
            // lists.
            auto named = std::find_if(schema.begin(), schema.end(),
                                      [&](const auto& member) { return member.first == key; });
            if (named == schema.end()) return value.skip();
            // A null value returns before anything is stored, so a later null leaves an earlier
            // value of the same key in place.
            if (value.isNull()) return true;
            if (named->second == Kind::text) {
                std::string_view string;
                if (!value.readString(string)) return false;
                // insert_or_assign lets the last occurrence of a repeated key win.
                body.members_.insert_or_assign(std::string(key), std::string(string));
            } else {
                double number = 0;
                if (!value.readNumber(number)) return false;
                body.members_.insert_or_assign(std::string(key), number);
            }
            return true;
        });
    });
    if (!ok) {
        // The fault text comes from the document that failed the read.
        fault = document.fault().text();
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> JsonBody::text(std::string_view key) const {
    auto found = members_.find(key);
    if (found == members_.end()) return std::nullopt;
    // get_if tells the two kinds apart, so asking text() for a number member gives none.
    if (auto* value = std::get_if<std::string>(&found->second)) return *value;
    return std::nullopt;
}

std::optional<double> JsonBody::number(std::string_view key) const {
    auto found = members_.find(key);
    if (found == members_.end()) return std::nullopt;
    if (auto* value = std::get_if<double>(&found->second)) return *value;
    return std::nullopt;
}

} // namespace preview
