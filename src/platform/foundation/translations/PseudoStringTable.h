#pragma once
#include "platform/foundation/translations/StringTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The pseudolocales that test a layout with the English texts made strange on purpose:
// `accented` (en_XA): every letter accented, the text about 40 % longer and in brackets, so that
// cut-off, hard-coded or doubly translated texts stand out; `bidi` (ar_XB): the English texts
// shown reversed, as a right-to-left language reads, in a right-to-left layout.
enum class Pseudolocale : std::uint8_t { accented, bidi };

// The pseudolocale a normalised locale name ("en_XA", "ar_XB") stands for, if any.
std::optional<Pseudolocale> pseudolocaleNamed(std::string_view name);

class PseudoStringTable final : public StringTable {
public:
    explicit PseudoStringTable(Pseudolocale kind) : kind_(kind) {}

    std::string localized(std::string_view english) const override;

private:
    Pseudolocale kind_;
};

// "Today" -> "[Ŧöðåý one two]". Format specifiers ("%lld", "%@") are kept as they are, and a text
// with no letters besides them is not a text to translate: it is returned unchanged.
std::string accentedPseudo(std::string_view english);
// "Take Notes" -> each word wrapped in a right-to-left override, so that the words and their
// letters show in reverse order.
std::string bidiPseudo(std::string_view english);

} // namespace platform
