#pragma once
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace preview {

// A request body of the page's API: one JSON object whose members the endpoint names with their
// kind. Named members must be of that kind (null counts as missing); other members are read and
// ignored. A body that breaks this, or is no JSON object, is refused whole.
class JsonBody {
public:
    enum class Kind { text, number };
    using Schema = std::initializer_list<std::pair<std::string_view, Kind>>;

    // The body, or none with `fault` saying where and why.
    static std::optional<JsonBody> parse(std::string_view text, Schema schema, std::string& fault);

    bool has(std::string_view key) const { return members_.contains(key); }
    // The member; none when missing, null, or named with the other kind.
    std::optional<std::string> text(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;

private:
    std::map<std::string, std::variant<std::string, double>, std::less<>> members_;
};

} // namespace preview
