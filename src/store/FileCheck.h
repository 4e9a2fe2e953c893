#pragma once
#include "model/Decoding.h"
#include "platform/foundation/files/Files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace larkspin {

// What the extension made of one shared file when it read it, and exactly why it does not use it.
struct FileCheck {
    enum class Status { Ok, Missing, Unusable };

    explicit FileCheck(std::string file, Status status = Status::Missing)
        : file(std::move(file)), status(status) {}

    std::string file; // "widgets.json"
    Status status = Status::Missing;
    std::optional<DecodeFault> fault;    // where the content broke a reading rule
    std::string reason;                  // one line for people when unusable
    std::optional<std::int64_t> version; // widgets.json's "v", once it decodes
    // The bytes whose content broke a rule, kept from the read that found it so, so that the
    // place of the fault can be shown without reading the file again.
    std::shared_ptr<const platform::Bytes> content;
};

} // namespace larkspin
