#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A locale's short time ("h:mm a") or day and month ("MMM d") pattern with the texts and digits it
// needs, read straight from ICU's locale data and formatted here, as ICU's SimpleDateFormat would.
//
// Why by hand: a SimpleDateFormat brings in a Gregorian calendar with its week data, a number
// format, all of the locale's date symbols and, for the day and month, a pattern generator with
// every skeleton the locale has: about 2 MiB more of ICU's pages than these few resources, for
// two texts. Only the fields these two patterns use are formatted; a pattern with any other field
// (a flexible day period, say), digits that are not ten plain ones, or a locale whose time
// pattern ICU would rebuild for its hour cycle, is left to SimpleDateFormat (`make` answers
// nullopt). A test holds the texts equal to SimpleDateFormat's for every locale ICU has.
class CldrDatePattern {
public:
    enum class Kind { shortTime, dayAndMonth };

    // `locale` is an ICU base name such as "de_DE".
    static std::optional<CldrDatePattern> make(Kind kind, const std::string& locale);

    // The text for a wall-clock time, given as seconds since 1970-01-01 00:00 local time; nullopt
    // outside the years this formats (1583 to 9999) or for a time that is no number, where ICU
    // counts its own way (in Julian dates before 1583, say).
    std::optional<std::string> format(double localSeconds) const;

private:
    struct Piece {
        char field = 0; // 0: `text` is literal
        int width = 0;
        std::string text;
    };
    std::vector<Piece> pieces_;
    std::array<std::string, 10> digits_;
    std::array<std::string, 12> months_;           // abbreviated, for MMM
    std::array<std::string, 12> standaloneMonths_; // abbreviated, for LLL
    std::array<std::string, 2> amPm_;

    static std::optional<std::vector<Piece>> pieces(const std::string& pattern);
    void appendNumber(std::string& out, int value, int width) const;
};

} // namespace platform
