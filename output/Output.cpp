#include "output/Output.h"

#include <unistd.h>

namespace {

bool& asked() {
    static bool json = false;
    return json;
}

bool terminal() {
    static const bool is = ::isatty(STDOUT_FILENO) == 1;
    return is;
}

} // namespace

void askForJson(bool json) {
    asked() = json;
}

bool jsonAsked() {
    return asked();
}

bool forPeople() {
    return terminal() && !asked();
}

bool outputIsTerminal() {
    return terminal();
}

bool prettyJson() {
    return terminal();
}

std::string jsonText(const nlohmann::ordered_json& json) {
    return json.dump(prettyJson() ? 2 : -1, ' ', false,
                     nlohmann::ordered_json::error_handler_t::replace);
}
