#include "platform/foundation/text/Graphemes.h"

#include "platform/foundation/locale/IcuData.h"
#include "platform/foundation/text/UnicodeText.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace platform {

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (!isUtf8(utf8)) return utf8.size();
    needIcuData();

    UErrorCode status = U_ZERO_ERROR;
    // A break iterator per call: they are not safe to share between threads, and the texts
    // counted here are a few characters long.
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status) || !breaks) {
        utext_close(text);
        return utf8.size();
    }
    breaks->setText(text, status);
    std::size_t count = 0;
    if (U_SUCCESS(status))
        for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next())
            ++count;
    utext_close(text);
    return U_SUCCESS(status) ? count : utf8.size();
}

} // namespace platform
