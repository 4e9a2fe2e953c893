#include "cli/Command.h"
#include "output/Output.h"
#include "output/PeopleTable.h"

#include "intents/ReminderPlaceQuery.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// "A,B,C" -> A, B, C; an empty text is one empty id, which matches nothing.
std::vector<std::string> splitIds(const std::string& list) {
    std::vector<std::string> ids;
    std::string::size_type start = 0;
    while (true) {
        auto comma = list.find(',', start);
        ids.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return ids;
        start = comma + 1;
    }
}

} // namespace

// The choices of the Today widget's list picker, as the configuration sheet gets them: every
// choice, or with --ids the entities for those ids, as the host turns stored ids back into them.
std::function<Exit(Context&)> setupPlaces(CLI::App& sub) {
    auto ids = std::make_shared<std::optional<std::string>>();
    sub.add_option("--ids", *ids, "Comma-separated entity ids, answered in request order")
        ->type_name("ID,ID,...");
    return [ids](Context& context) {
        const larkspin::ReminderPlaceQuery query(*context.store, context.locality);
        const auto entities = *ids ? query.entities(splitIds(**ids)) : query.suggestedEntities();
        if (forPeople()) {
            PeopleTable table({"id", "name"});
            for (const larkspin::ReminderPlaceEntity& entity : entities)
                table.add({entity.id, entity.displayRepresentation().title});
            table.print(std::cout, terminalWidth());
            return Exit::Done;
        }
        std::cout << jsonText([&](auto& w) {
            w.array([&] {
                for (const larkspin::ReminderPlaceEntity& entity : entities)
                    w.object([&] {
                        w.member("id", entity.id);
                        w.member("name", entity.displayRepresentation().title);
                    });
            });
        }) << "\n";
        return Exit::Done;
    };
}
