// Feeds arbitrary text to the URL reader and the percent coding of query items. A URL that reads
// must form again, and read again to the same parts; any text must survive encoding and decoding.
#include "platform/foundation/net/UrlComponents.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using platform::UrlComponents;

    auto decoded = UrlComponents::percentDecode(UrlComponents::percentEncodeQueryItemPart(text));
    if (!decoded || *decoded != text) std::abort();

    auto parts = UrlComponents::parse(text);
    if (!parts) return 0;
    auto formed = parts->url();
    if (!formed) return 0;
    auto again = UrlComponents::parse(*formed);
    if (!again || again->scheme != parts->scheme || again->host != parts->host ||
        again->percentEncodedQuery() != parts->percentEncodedQuery())
        std::abort();
    auto items = parts->queryItems();
    if (items) {
        UrlComponents rebuilt;
        rebuilt.setQueryItems(*items);
        if (rebuilt.queryItems() != items) std::abort();
    }
    return 0;
}
