#include "cli/ZoneNames.h"

#include "platform/foundation/time/ZoneCalendar.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// A compiled zone file starts with these four bytes; the database's folder also holds tables
// (zone.tab, tzdata.zi) and, on some systems, whole copies of itself (posix/, right/).
bool compiledZone(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

} // namespace

std::vector<std::string> zoneNames() {
    const std::filesystem::path root = platform::ZoneCalendar::databaseFolder();
    std::vector<std::string> names;
    std::error_code error;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(root, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string name = it->path().lexically_relative(root).generic_string();
        if (it->is_directory(error)) {
            if (name == "posix" || name == "right") it.disable_recursion_pending();
            continue;
        }
        if (name.find('.') != std::string::npos || !compiledZone(it->path())) continue;
        if (name == "localtime" || name == "posixrules" || name == "Factory") continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
