// Every widget at every family, light and dark, on a few shared folders: the view tree, the layout
// and the display list as text, compared with the files under tests/golden/expected. A change to
// any widget shows here as a readable diff; when the change is meant, `scripts/rebaseline`
// rewrites the files and the diff goes into the commit for review.
#include "bundle/LarkspinMacWidgets.h"
#include "platform/ui/render/TextPlayer.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/TreeJson.h"

#include "support/ManualClock.h"
#include "support/TemporaryFolder.h"
#include "support/TextDiff.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace larkspin {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using testing::ManualClock;
using testing::TemporaryFolder;

// Every fixture is seen at this moment, in UTC and American English: 2026-12-12 10:00, a Saturday.
constexpr double now = 1797069600;
const char* const nowText = "2026-12-12T10:00:00Z";

const fs::path golden = fs::path(LARKSPIN_SOURCE_DIR) / "tests" / "golden";

bool rebaselining() {
    const char* value = std::getenv("LARKSPIN_REBASELINE");
    return value && *value && std::string(value) != "0";
}

std::string suffixOf(const std::string& kind) {
    return kind.substr(kind.rfind('.') + 1);
}

// The shared folder of a fixture: the demo as `demo-folder` writes it, or the files kept under
// tests/golden/fixtures/NAME (none at all for "empty").
void fill(const fs::path& folder, const std::string& fixture) {
    if (fixture == "demo") {
        std::string command = std::string("'") + LARKSPIN_PROGRAM + "' --now " + nowText +
                              " --tz UTC --locale en_US demo-folder '" + folder.string() +
                              "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The demo's link key is made at random; the goldens need one that stays.
        testing::writeText(folder / "key.txt", "golden-demo-key");
        return;
    }
    fs::path kept = golden / "fixtures" / fixture;
    if (fs::is_directory(kept))
        fs::copy(kept, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every text the fixture's pictures produce, by file name under expected/FIXTURE.
std::map<std::string, std::string> dumps(const fs::path& folder) {
    ManualClock clock{now};
    platform::FixedGroupContainer containers{folder};
    WidgetStore store{containers, clock};
    LarkspinMacWidgets bundle{store, platform::Locality::make("UTC", "en_US")};
    ui::WidgetRenderer renderer;
    std::map<std::string, std::string> files;
    for (const platform::WidgetConfiguration& widget : bundle.body()) {
        for (ui::WidgetFamily family : widget.families) {
            auto timeline = widget.timeline({}, {false, family});
            if (!timeline || timeline->entries.empty()) {
                ADD_FAILURE() << widget.kind << " gave no entry";
                continue;
            }
            for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
                ui::Environment environment{family, scheme};
                ui::NodePtr tree = widget.content(timeline->entries.front(), environment).node();
                ui::WidgetPicture picture = renderer.render(tree, environment);
                std::string stem =
                    suffixOf(widget.kind) + "-" + shortName(family) + "-" + ui::name(scheme);
                files[stem + ".tree.json"] = ui::treeJson(*tree, true) + "\n";
                files[stem + ".layout.txt"] = ui::dumpLayout(picture.layout);
                files[stem + ".display.txt"] = ui::playText(picture.displayList);
            }
        }
    }
    return files;
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, TreesLayoutsAndDisplayListsAreAsKept) {
    const std::string fixture = GetParam();
    TemporaryFolder folder("larkspin-golden");
    ASSERT_NO_FATAL_FAILURE(fill(folder.path(), fixture));
    const std::map<std::string, std::string> actual = dumps(folder.path());
    ASSERT_FALSE(actual.empty());
    const fs::path expected = golden / "expected" / fixture;

    std::set<std::string> kept;
    if (fs::is_directory(expected))
        for (const auto& file : fs::directory_iterator(expected))
            kept.insert(file.path().filename().string());

    if (rebaselining()) {
        fs::create_directories(expected);
        for (const std::string& name : kept)
            if (!actual.count(name)) fs::remove(expected / name);
        for (const auto& [name, text] : actual)
            if (testing::readText(expected / name) != text)
                testing::writeText(expected / name, text);
        return;
    }

    const std::string hint =
        "\nIf the change is meant, run scripts/rebaseline and commit the files.";
    for (const auto& [name, text] : actual) {
        std::optional<std::string> old = testing::readText(expected / name);
        if (!old)
            ADD_FAILURE() << "no golden file " << (expected / name).string() << hint;
        else if (*old != text)
            ADD_FAILURE() << (fixture + "/" + name) << " changed:\n"
                          << testing::unifiedDiff(*old, text, "expected/" + fixture + "/" + name,
                                                  "now")
                          << hint;
    }
    for (const std::string& name : kept)
        if (!actual.count(name))
            ADD_FAILURE() << "golden file of no picture: " << (expected / name).string() << hint;
}

// The demo folder; one with no files at all; a day of many reminders and meetings; a reminder
// ticked a second ago, still shown; titles and names longer than any row; titles that mix
// scripts and directions (Arabic, Hebrew, Devanagari, Thai, Greek, Cyrillic) with emoji, which
// the kept fonts lack and so show as missing glyphs.
INSTANTIATE_TEST_SUITE_P(Fixtures, Golden,
                         ::testing::Values("demo", "empty", "busy-day", "lingering-tick",
                                           "long-titles", "many-scripts"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace larkspin
