#include "timeline/LarkspinTimeline.h"

namespace larkspin {

namespace {

// Colour pairs of the sample's reminders: light, then dark appearance.
constexpr Text blue[] = {"#007aff", "#0a84ff"};
constexpr Text orange[] = {"#ff9500", "#ff9f0a"};
constexpr Text green[] = {"#34c759", "#30d158"};

} // namespace

SnapshotRef sampleSnapshot(platform::Instant now, const platform::Locality& locality) {
    auto sample = std::make_shared<WidgetSnapshot>();
    TextArena& arena = sample->arena;
    auto L = [&](std::string_view english) { return arena.keep(locality.L(english)); };
    const double at = now.seconds * 1000;
    const Text list = L("Reminders");

    sample->v = WidgetSnapshot::supportedVersion;
    sample->at = at;
    sample->reminders = {
        {"1", L("Send the invoice"), at + 3600000, true, list, blue, true, Text("!!"), {}},
        {"2", L("Book the dentist"), at + 10800000, true, list, orange, false, {}, {}},
        {"3", L("Call the landlord"), at + 18000000, true, list, green, false, {}, L("Weekly")},
    };
    const double firstStart = at + 300000;
    sample->meetings = std::vector<WidgetMeeting>{
        {"1", L("Weekly sync"), firstStart, firstStart + 1800000},
        {"2", L("Design review"), at + 10800000, at + 14400000},
    };
    return sample;
}

} // namespace larkspin
