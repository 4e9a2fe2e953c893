#include "Command.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// Ticks a reminder in ticks.json, or undoes a tick made less than 3 seconds ago; says which.
std::function<Exit(Context&)> setupTick(CLI::App& sub) {
    auto id = std::make_shared<std::string>();
    sub.add_option("ID", *id, "The reminder's id")->required();
    return [id](Context& context) {
        const larkspin::WidgetStore& store = *context.store;
        if (!store.folder()) {
            std::cerr << "no shared folder: nothing was recorded\n";
            return Exit::Done;
        }
        auto before = store.ticks();
        store.toggle(*id);
        auto after = store.ticks();
        auto was = before->find(*id);
        auto is = after->find(*id);
        nlohmann::ordered_json answer = {{"id", *id}};
        if (is != after->end() && (was == before->end() || was->second != is->second)) {
            answer["ticked"] = true;
            answer["at"] = is->second;
        } else if (is == after->end() && was != before->end()) {
            answer["ticked"] = false;
        } else {
            std::cerr << (id->empty() ? "an empty id: nothing was recorded\n"
                                      : "ticks.json could not be written: nothing changed\n");
            answer["ticked"] = is != after->end();
        }
        std::cout << answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
        return Exit::Done;
    };
}
