#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One item of a URL's query: a name and, optionally, a value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// The parts of a URL, set one by one, and the URL they form. Stands in for the platform's URL
// components: the path is stored as given and encoded where it needs to be when the URL is formed;
// query items are percent-encoded as RFC 3986 allows in a query, except that "&" and "=" are
// always encoded inside names and values so that the items keep their structure; "+" stays as it
// is.
class UrlComponents {
public:
    std::string scheme;
    std::string host;
    std::string path;

    // Builds the query from the items, in order, as name=value pairs joined by "&".
    void setQueryItems(const std::vector<QueryItem>& items);
    // The items of the query, decoded; none when there is no query.
    std::optional<std::vector<QueryItem>> queryItems() const;

    // The query as it stands in the URL (encoded), and setting it verbatim.
    const std::optional<std::string>& percentEncodedQuery() const { return query_; }
    void setPercentEncodedQuery(std::optional<std::string> query) { query_ = std::move(query); }

    // "scheme://host/path?query", or none when the parts form no URL (a scheme that is not
    // letter, then letters, digits, "+", "-" or "."; a path not starting with "/" after a host;
    // a query that is not validly encoded).
    std::optional<std::string> url() const;

    // The parts of a URL text of that form; none when it is not one.
    static std::optional<UrlComponents> parse(std::string_view url);

    // A name or value encoded for a query item: everything but A-Z a-z 0-9 - . _ ~ ! $ ' ( ) * + ,
    // ; : @ / ? becomes %XX (upper-case hex of each UTF-8 byte).
    static std::string percentEncodeQueryItemPart(std::string_view text);
    // "%XX" turned back into bytes; none when a "%" is not followed by two hex digits.
    static std::optional<std::string> percentDecode(std::string_view text);

private:
    std::optional<std::string> query_;
};

} // namespace platform
