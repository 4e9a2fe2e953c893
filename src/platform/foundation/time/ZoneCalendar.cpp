#include "platform/foundation/time/ZoneCalendar.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <cctz/zone_info_source.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// cctz keeps every zone it has loaded for the life of the process, by the name it was asked for.
// Asking by file and file version (see `versionedName`) makes an updated database, or another
// TZDIR, load afresh; this hook takes the version back off before cctz opens the file.
constexpr char versionMark = '\x1f';

std::unique_ptr<cctz::ZoneInfoSource> openVersionedFile(
    const std::string& name,
    const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>& open) {
    return open(name.substr(0, name.rfind(versionMark)));
}

} // namespace

namespace cctz_extension {
ZoneInfoSourceFactory zone_info_source_factory = openVersionedFile;
} // namespace cctz_extension

namespace platform {

namespace {

using Seconds = cctz::time_point<cctz::seconds>;

// Instants further out than this (about 5.8 million years, as far as ICU's calendar reached) are no
// calendar's business; the rules treat them as they treated a calendar that could not answer.
constexpr double farthestSeconds = 183882168921600.0;

bool inRange(Instant at) {
    return std::isfinite(at.seconds) && std::fabs(at.seconds) <= farthestSeconds;
}

// Whole seconds, and the fraction left over in [0, 1).
std::pair<Seconds, double> split(Instant at) {
    double whole = std::floor(at.seconds);
    return {Seconds(cctz::seconds(static_cast<std::int64_t>(whole))), at.seconds - whole};
}

Instant instant(Seconds at, double fraction = 0) {
    return Instant{double(at.time_since_epoch().count()) + fraction};
}

// A relative path of plain name parts ("America/Argentina/Buenos_Aires", "Etc/GMT+5"): no way out
// of the database's folder, nothing a user could use to name another file.
bool wellFormedName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/')
        return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string_view part(name.data() + partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        char c = name[i];
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-' || c == '+' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// The zone file's path with its identity and modification time: a file that zic or the system's
// update has replaced has another name to cctz than the one it loaded before.
std::optional<std::string> versionedName(const fs::path& file) {
    struct stat status {};
    // Only a regular file: a fifo or a device named like a zone would block or never end.
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return file.string() + versionMark + std::to_string(status.st_dev) + ':' +
           std::to_string(status.st_ino) + ':' + std::to_string(status.st_size) + ':' +
           std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec);
}

std::optional<cctz::time_zone> loadZone(const std::string& name) {
    // UTC is built in: it needs no file, also where TZDIR names a folder without one.
    if (name == "UTC") return cctz::utc_time_zone();
    if (!wellFormedName(name)) return std::nullopt;
    std::optional<std::string> file = versionedName(ZoneCalendar::databaseFolder() / name);
    if (!file) return std::nullopt;
    cctz::time_zone zone;
    if (!cctz::load_time_zone(*file, &zone)) return std::nullopt;
    return zone;
}

// The zone name in a path into the database ("/usr/share/zoneinfo/Europe/Berlin"), if it is one.
std::string nameInDatabase(const fs::path& path) {
    fs::path relative = path.lexically_relative(ZoneCalendar::databaseFolder());
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.string();
}

// What the system is set to: the zone /etc/localtime links to, else the one /etc/timezone names.
std::string systemZone() {
    std::error_code error;
    fs::path target = fs::read_symlink("/etc/localtime", error);
    if (!error) {
        if (target.is_relative()) target = fs::path("/etc") / target;
        std::string full = target.lexically_normal().string();
        // The link may point into another copy of the database than TZDIR names.
        std::size_t at = full.rfind("zoneinfo/");
        std::string name = at == std::string::npos
                               ? nameInDatabase(target)
                               : full.substr(at + std::string("zoneinfo/").size());
        if (ZoneCalendar::known(name)) return name;
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && ZoneCalendar::known(name)) return name;
    return "UTC";
}

} // namespace

struct ZoneCalendar::Impl {
    cctz::time_zone rules;
    std::string zone;
};

ZoneCalendar::ZoneCalendar(const std::string& zone) : impl_(std::make_unique<Impl>()) {
    if (std::optional<cctz::time_zone> rules = loadZone(zone)) {
        impl_->rules = *rules;
        impl_->zone = zone;
    } else {
        impl_->rules = cctz::utc_time_zone();
        impl_->zone = "UTC";
    }
}

ZoneCalendar::~ZoneCalendar() = default;

// The first instant of a calendar day: midnight, the first of two when the clocks went back over
// it, or the end of the gap when they skipped it (America/Sao_Paulo on 2018-11-04 starts at 01:00,
// and Pacific/Apia's skipped 2011-12-30 "starts" where 2011-12-31 does).
static Instant firstInstant(const cctz::time_zone& rules, cctz::civil_day day) {
    cctz::time_zone::civil_lookup midnight = rules.lookup(cctz::civil_second(day));
    if (midnight.kind == cctz::time_zone::civil_lookup::SKIPPED) return instant(midnight.trans);
    return instant(midnight.pre);
}

Instant ZoneCalendar::startOfDay(Instant at) const {
    if (!inRange(at)) return at;
    return firstInstant(impl_->rules, cctz::civil_day(impl_->rules.lookup(split(at).first).cs));
}

std::optional<Instant> ZoneCalendar::addingDays(int days, Instant at) const {
    if (!inRange(at)) return std::nullopt;
    auto [whole, fraction] = split(at);
    cctz::civil_second wall = impl_->rules.lookup(whole).cs;
    cctz::civil_day day = cctz::civil_day(wall) + days;
    cctz::civil_second later(day.year(), day.month(), day.day(), wall.hour(), wall.minute(),
                             wall.second());
    // The same wall-clock time that many days on. Read with the offset in force before any change
    // there: a time the clocks skipped moves forward by the gap, a repeated one is its first.
    return instant(impl_->rules.lookup(later).pre, fraction);
}

bool ZoneCalendar::isSameDay(Instant a, Instant b) const {
    if (!inRange(a) || !inRange(b)) return false;
    return cctz::civil_day(impl_->rules.lookup(split(a).first).cs) ==
           cctz::civil_day(impl_->rules.lookup(split(b).first).cs);
}

std::optional<DateInterval> ZoneCalendar::dayInterval(Instant at) const {
    if (!inRange(at)) return std::nullopt;
    cctz::civil_day day(impl_->rules.lookup(split(at).first).cs);
    return DateInterval{firstInstant(impl_->rules, day), firstInstant(impl_->rules, day + 1)};
}

int ZoneCalendar::utcOffset(Instant at) const {
    if (!inRange(at)) return 0;
    return impl_->rules.lookup(split(at).first).offset;
}

std::string ZoneCalendar::zone() const {
    return impl_->zone;
}

fs::path ZoneCalendar::databaseFolder() {
    if (const char* folder = std::getenv("TZDIR"); folder && *folder) return folder;
    return "/usr/share/zoneinfo";
}

bool ZoneCalendar::known(const std::string& zone) {
    return loadZone(zone).has_value();
}

ZoneCalendar::EnvironmentZone ZoneCalendar::environmentZone() {
    const char* tz = std::getenv("TZ");
    if (!tz) return {systemZone(), {}};
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (!name.empty() && name.front() == '/') name = nameInDatabase(name);
    if (known(name)) return {name, {}};
    std::string zone = systemZone();
    return {zone, std::string("TZ=") + tz + " names no zone of the time-zone database in " +
                      databaseFolder().string() + "; the system's zone " + zone + " is used"};
}

} // namespace platform
