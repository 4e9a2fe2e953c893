#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How the host shows one entity: a title; no subtitle or image unless given.
struct DisplayRepresentation {
    std::string title;
    std::optional<std::string> subtitle;

    friend bool operator==(const DisplayRepresentation&, const DisplayRepresentation&) = default;
};

// An app entity: identified by its text `id`, shown by its display representation, with the
// name of its type (as the user reads it) and the query that finds entities of the type.
template <class E>
concept AppEntity = requires(const E& entity) {
    { entity.id } -> std::convertible_to<std::string>;
    { entity.displayRepresentation() } -> std::convertible_to<DisplayRepresentation>;
    { E::typeDisplayRepresentation } -> std::convertible_to<std::string_view>;
    typename E::DefaultQuery;
};

// The query of an entity type: the host turns stored ids back into entities with
// entities(for:), lists suggestedEntities() as the options, and starts from defaultResult().
template <class Q, class E>
concept EntityQuery = requires(const Q& query, const std::vector<std::string>& ids) {
    { query.entities(ids) } -> std::convertible_to<std::vector<E>>;
    { query.suggestedEntities() } -> std::convertible_to<std::vector<E>>;
    { query.defaultResult() } -> std::convertible_to<std::optional<E>>;
};

} // namespace platform
