// Feeds arbitrary bytes to the reader of the preview server's request bodies. A body is taken
// whole or refused with a reason; a member it took has the kind the schema names.
#include "preview/JsonBody.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using Kind = preview::JsonBody::Kind;
    std::string fault;
    auto body = preview::JsonBody::parse(text, {{"kind", Kind::text}, {"at", Kind::number}}, fault);
    if (!body) {
        if (fault.empty()) std::abort();
        return 0;
    }
    if (body->has("kind") && (!body->text("kind") || body->number("kind"))) std::abort();
    if (body->has("at") && (!body->number("at") || body->text("at"))) std::abort();
    return 0;
}
