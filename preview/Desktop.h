#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/SettableClock.h"
#include "platform/host/Screen.h"
#include "platform/host/WidgetHost.h"
#include "platform/ui/render/ThreadRenderers.h"
#include "preview/ChangeFeed.h"
#include "preview/DemoScenarios.h"
#include "preview/DesktopSchedule.h"
#include "preview/DrawnWidget.h"
#include "preview/MemoryBudget.h"
#include "preview/MotionPictures.h"
#include "preview/PageJson.h"
#include "preview/PictureCache.h"
#include "preview/PlacementFile.h"
#include "preview/RecentStrips.h"
#include "preview/SharedFileCache.h"
#include "preview/WidgetDrawer.h"
#include "store/WidgetStore.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <variant>

namespace preview {

// An answer of the page's API: status, body and its type. The server only copies it out.
struct Reply {
    int status = 200;
    std::string body;
    std::string type = "application/json";
    // Seconds after which a refused request may be sent again (0: not said).
    int retryAfter = 0;

    static Reply json(int status, std::string body) { return {status, std::move(body)}; }
    static Reply error(int status, std::string_view reason);
    // A change that was not stored: 507 for a full disk, 503 to come back later for a busy
    // folder, else 500; the reason with the system's word for the cause.
    static Reply notStored(std::string_view reason, std::error_code cause);
};

// How the desktop is set up: what it runs on (all of which outlives it) and its options.
struct DesktopSetup {
    platform::SettableClock& clock;
    platform::WidgetHost& host;
    // The host's widgets as laid out on the screen, where taps are routed.
    platform::Screen& screen;
    // What lays out and draws on each thread; the screen's layouter too.
    const platform::ui::ThreadRenderers& renderers;
    const larkspin::WidgetStore& store;
    platform::Locality locality;
    // The shared folder the host app writes (none: the platform gave none).
    std::optional<std::filesystem::path> folder;
    // Where the desktop keeps its widgets between runs (none: nowhere, start afresh each time).
    std::optional<PlacementFile> placements;
    // With --demo: rewrites the folder as the host app might leave it.
    std::optional<DemoScenarios> scenarios;
    // With --open-links: opened links go to the desktop's opener too.
    bool openLinks = false;
    // The decoded shared files that `store` reads through (none: it reads the disk each time).
    std::shared_ptr<const SharedFileCache> files;
    // Past this resident memory, costly requests are refused for a moment.
    std::size_t memoryBudget = MemoryBudget::defaultBytes;
};

// The preview desktop: the widgets placed in the widget host, kept between runs, brought up to
// the clock as their entries' dates come, reloaded when the host app rewrites the shared folder,
// and described to the page. Every member is safe to call from the server's threads at once.
class Desktop {
public:
    explicit Desktop(DesktopSetup setup);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Places the widgets of the last run (or each widget once at each family), then starts to
    // follow the clock and the shared folder.
    void start();
    // Stops following; wakes every waiting event stream.
    void stop();

    ChangeFeed& feed() { return feed_; }

    // The page's API. `id` is a placed widget's id as the page has it; entries are indexes into
    // the widget's current timeline (none: the one shown now).
    Reply state();
    Reply view(std::string_view id, std::optional<long> entry, std::string_view scheme);
    Reply image(std::string_view id, std::optional<long> entry, std::string_view scheme);
    // The widget gallery's picture of a kind: the provider's preview snapshot, or its placeholder.
    Reply galleryImage(std::string_view kind, std::string_view family, std::string_view scheme,
                       bool placeholder);
    Reply add(std::string_view kind, std::string_view family);
    Reply remove(std::string_view id);
    Reply choices(std::string_view id);
    Reply configure(std::string_view id, std::string_view place);
    Reply tap(std::string_view id, std::optional<long> entry, double x, double y);
    Reply followRealClock();
    Reply setClock(std::optional<double> atMilliseconds, std::optional<double> rate);
    Reply scenario(std::string_view name);
    // An entry's picture in a rendering mode ("" is full colour); with `generation`, of that
    // timeline, while its picture is kept.
    Reply modeImage(std::string_view id, std::optional<long> entry,
                    std::optional<std::uint64_t> generation, std::string_view scheme,
                    std::string_view mode);
    // The entry's picture in a rendering mode as a tap on each of its ticks would leave it: the
    // page shows a tapped tick's box from it at once, the box the next entry draws.
    Reply tappedImage(std::string_view id, std::optional<long> entry,
                      std::optional<std::uint64_t> generation, std::string_view scheme,
                      std::string_view mode);
    // The move from an earlier picture the page showed to an entry's, as a strip of frames.
    Reply transitionStrip(std::string_view id, long fromEntry, std::uint64_t fromGeneration,
                          std::optional<long> entry, std::optional<std::uint64_t> generation,
                          std::string_view scheme, std::string_view mode, int frames,
                          int pixelsPerPoint);

private:
    // What a request for one of the widget's entries resolves to.
    struct Shown {
        platform::PlacedWidget widget;
        platform::HostedTimeline timeline;
        std::size_t entry;
        std::uint64_t generation;
    };
    struct ShownPicture {
        Shown shown;
        std::shared_ptr<const DrawnWidget> drawn;
    };

    // The refusal of a costly request while the server is past its memory budget.
    std::optional<Reply> overBudget();
    // Run at every wake of the schedule: after a quiet while, lets go of what only a busy page
    // needs, and hands unused memory back.
    void settleMemory();
    void placeDefaults();
    void restore();
    // Writes the desktop as `widgets` would leave it; the error reply when that fails. A change
    // is made to the host only after this stored it, so nothing is confirmed that would be lost.
    std::optional<Reply> keep(const std::vector<platform::PlacedWidget>& widgets);
    void onHostEvent(const platform::HostEvent& event);
    void folderChanged();
    void sharedFilesChanged(const std::set<std::string>& names);
    DesktopBookkeeping bookkeeping() const;

    // The error reply for a tap whose tick was not written; none for any other tap.
    std::optional<Reply> unrecordedTick(const platform::TapTarget& target,
                                        platform::TapOutcome outcome) const;
    std::optional<platform::WidgetId> parseId(std::string_view id) const;
    // The placed widget whose configuration intent the page may set, or the error reply saying
    // why there is none.
    std::variant<platform::PlacedWidget, Reply> configurable(std::string_view id);
    std::optional<Shown> resolve(std::string_view id, std::optional<long> entry);
    // The shown entry's regions and texts, with its picture when `drawn` (else `png` may be empty).
    std::shared_ptr<const DrawnWidget> picture(const Shown& shown, platform::ColorScheme scheme,
                                               bool drawn = true);
    // The entry's picture in the scheme ("light" or "dark") the page asked for, or the error
    // reply saying why there is none; its regions and texts only unless `drawn`.
    std::variant<ShownPicture, Reply> shownPicture(std::string_view id, std::optional<long> entry,
                                                   std::string_view scheme, bool drawn);
    std::uint64_t generationOf(platform::WidgetId widget) const;
    struct ModeShown {
        Shown shown;
        platform::ui::Environment environment;
    };
    // The entry asked for, drawn in the scheme and mode asked for; a refusal when any is wrong.
    std::variant<ModeShown, Reply> modeShown(std::string_view id, std::optional<long> entry,
                                             std::optional<std::uint64_t> generation,
                                             platform::ui::ColorScheme scheme,
                                             platform::ui::WidgetRenderingMode mode);
    std::variant<MotionPictures::Picture, Reply>
    motionPicture(std::string_view id, std::optional<long> entry,
                  std::optional<std::uint64_t> generation, std::string_view scheme,
                  std::string_view mode);

    DesktopSetup setup_;
    WidgetDrawer drawer_;
    ChangeFeed feed_;
    platform::WidgetHost::ListenerId listener_ = 0;
    DesktopSchedule schedule_;
    PictureCache pictures_;

    std::mutex saveMutex_;     // one change of the placements (written, then made) at a time
    std::mutex tapMutex_;      // one tap at a time, so the store's last toggle is this tap's
    std::mutex scenarioMutex_; // one demo scenario at a time
    mutable std::mutex mutex_; // guards everything below
    std::map<platform::WidgetId, std::uint64_t> generations_;
    std::uint64_t nextGeneration_ = 1;
    std::deque<OpenedLink> links_;
    std::string scenario_;
    std::uint64_t folderVersion_ = 1; // grows whenever the host app rewrote the shared folder
    bool stopped_ = false;
    MotionPictures motion_;
    RecentStrips strips_;
    MemoryBudget budget_;
    std::atomic<std::int64_t> lastAsked_{0}; // steady clock, ns: the last costly request
    std::atomic<bool> released_{false};      // the caches were let go since then
};

} // namespace preview
