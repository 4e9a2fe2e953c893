#include "cli/Command.h"
#include "cli/DemoFolder.h"
#include "cli/Say.h"

#include "bundle/LarkspinMacWidgets.h"
#include "intents/RegisterIntents.h"
#include "model/Configuration.h"
#include "platform/host/Screen.h"
#include "platform/host/WidgetHost.h"
#include "platform/ui/render/ThreadRenderers.h"
#include "preview/DemoScenarios.h"
#include "preview/Desktop.h"
#include "preview/PreviewServer.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <random>
#include <thread>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
    interrupted = true;
}

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    bool demo = false;
    bool openLinks = false;
    std::string maxMemory = "1GiB";
};

// "512MB", "2GiB", "1073741824": a number of bytes, a suffix counted by 1024 as memory is; none
// when the text is not one.
std::optional<std::size_t> memorySize(std::string text) {
    try {
        if (!CLI::AsSizeValue(false)(text).empty()) return std::nullopt;
    } catch (const CLI::ValidationError&) {
        return std::nullopt;
    }
    std::size_t bytes = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (error != std::errc() || end != text.data() + text.size() || bytes == 0) return std::nullopt;
    return bytes;
}

// A folder of our own under the system's temporary folder, removed with everything in it when
// the preview ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::path base = fs::temp_directory_path(error);
        if (error) base = "/tmp";
        std::random_device random;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "larkspin-demo-%08x", unsigned(random()));
            // create_directory is false when the name is taken: try another.
            if (fs::create_directory(base / name, error)) {
                path_ = base / name;
                fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, error);
            }
        }
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string addressOf(const std::string& host, int port) {
    std::string name = host;
    if (host == "0.0.0.0" || host.empty())
        name = "127.0.0.1";
    else if (host == "::")
        name = "[::1]";
    else if (host.find(':') != std::string::npos)
        name = "[" + host + "]";
    return "http://" + name + ":" + std::to_string(port) + "/";
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" ||
           host.rfind("127.", 0) == 0;
}

Exit runPreview(Context& context, const ServeOptions& options, std::size_t maxMemory) {
    // The server's many threads would each get an allocator arena of their own, and memory freed
    // in one is not reused by the others: a few shared arenas keep the memory flat under load.
    ::mallopt(M_ARENA_MAX, 2);
    // Pictures and strips are large and short-lived. By default the allocator raises its mmap
    // threshold each time one is freed, so later ones come from an arena's top, which only shrinks
    // past a threshold raised along with it and which trimming does not reach: a peak of drawing
    // would stay resident for good. Fixed thresholds hand such buffers back as soon as they go.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 10);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 20);
    platform::SystemClock realClock;
    platform::SettableClock clock(realClock);
    // --now starts the preview's clock at that moment, running on from there.
    if (dynamic_cast<const platform::FixedClock*>(context.clock.get()))
        clock.set(context.clock->now(), 1);

    std::unique_ptr<TemporaryFolder> temporary;
    std::unique_ptr<platform::GroupContainers> demoContainers;
    std::optional<preview::DemoScenarios> scenarios;
    const platform::GroupContainers* containers = context.containers.get();
    if (options.demo) {
        temporary = std::make_unique<TemporaryFolder>();
        if (temporary->path().empty()) {
            std::cerr << "error: cannot make a temporary folder for the demo\n"
                         "hint: check that the temporary folder ($TMPDIR or /tmp) is writable\n";
            return Exit::Failed;
        }
        // The shared folder sits inside our own folder, so that the "no folder" scenario can
        // remove it and a later one make it again.
        std::filesystem::path shared = temporary->path() / "group";
        std::filesystem::create_directory(shared);
        demoContainers = std::make_unique<platform::FixedGroupContainer>(shared);
        containers = demoContainers.get();
        scenarios.emplace(
            shared, clock, context.locality,
            [](const std::filesystem::path& dir, platform::Instant now,
               const platform::Locality& locality) { return writeDemoFolder(dir, now, locality); });
        scenarios->apply(preview::DemoScenarios::all().front().id, {});
    }
    larkspin::WidgetStore store(*containers, clock);
    // Each version of a shared file is decoded once and shared by every request and widget.
    auto files = std::make_shared<preview::SharedFileCache>(store);
    store.keepReadsIn(files);
    std::optional<std::filesystem::path> folder =
        containers->containerURL(larkspin::config::groupIdentifier());

    platform::WidgetHost host(clock, larkspin::LarkspinMacWidgets{store, context.locality});
    host.setLayoutDirection(context.direction);
    larkspin::registerIntents(host.intents(), store, host, context.locality);

    std::optional<preview::PlacementFile> placements;
    if (auto location = preview::PlacementFile::defaultLocation()) placements.emplace(*location);
    // The renderers lay out and draw for the page on each thread, and size the widgets and tell
    // what a tap hits for the screen.
    platform::ui::ThreadRenderers renderers(context.locality.formats->locale());
    platform::Screen screen(host, renderers);
    preview::Desktop desktop({clock, host, screen, renderers, store, context.locality, folder,
                              placements, std::move(scenarios), options.openLinks, files,
                              maxMemory});
    preview::PreviewServer server(desktop);
    std::string error;
    std::optional<int> port = server.bind(options.host, options.port, error);
    if (!port) {
        std::cerr << "error: " << error
                  << "\nhint: --port PORT picks another port, --port 0 any "
                     "free one\n";
        return Exit::Failed;
    }
    desktop.start();

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    std::atomic<bool> stopped{false};
    std::thread watchman([&server, &stopped, &temporary] {
        while (!interrupted)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.stop();
        // Every wait of the server ends within a tenth of a second of stop(); a request stuck
        // elsewhere must not keep the program alive. Placements and ticks are replaced whole,
        // so ending here loses nothing.
        for (int i = 0; i < 16 && !stopped; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stopped) return;
        std::cerr << "Stopped without waiting for a busy request.\n";
        if (temporary) {
            std::error_code error;
            std::filesystem::remove_all(temporary->path(), error);
        }
        std::_Exit(int(Exit::Done));
    });

    const std::string address = addressOf(options.host, *port);
    std::cout << address << std::endl;
    std::cerr << "The live widgets are at " << address << " (open it in a browser).\n";
    if (folder)
        std::cerr << "Shared folder: " << folder->string() << (options.demo ? " (demo)" : "")
                  << "\n";
    else
        std::cerr << "No shared folder: the widgets show their empty states.\n";
    if (placements) std::cerr << "Desktop kept in " << placements->path().string() << "\n";
    if (!isLoopback(options.host))
        std::cerr << "warning: listening on " << options.host
                  << ": other machines can reach this preview\n";
    std::cerr << "Press Ctrl-C to stop." << std::endl;

    server.run();
    desktop.stop();
    stopped = true;
    interrupted = true;
    watchman.join();
    std::cerr << "Stopped.\n";
    return Exit::Done;
}

} // namespace

std::function<Exit(Context&)> setupServe(CLI::App& sub) {
    auto options = std::make_shared<ServeOptions>();
    sub.add_option("--host", options->host,
                   "Address to listen on (default 127.0.0.1: this machine only)");
    // The range is said in the description: CLI11 would add its own words to the value's name.
    sub.add_option("--port", options->port,
                   "Port to listen on, 0 to 65535 (default 8787; 0: any free port)")
        ->check(CLI::Range(0, 65535).description(""));
    sub.add_flag("--demo", options->demo,
                 "Use a fresh temporary shared folder filled with the demo first");
    sub.add_flag("--open-links", options->openLinks, "Hand opened deep links to xdg-open as well");
    sub.add_option("--max-memory", options->maxMemory,
                   "Memory the preview may grow to before it asks pages to wait (default 1GiB; "
                   "KB, MB and GB count by 1024)")
        ->type_name("SIZE");
    return [options](Context& context) {
        std::optional<std::size_t> maxMemory = memorySize(options->maxMemory);
        if (!maxMemory)
            return usageError("serve", "--max-memory: not a size: " + inQuotes(options->maxMemory),
                              "--max-memory SIZE, e.g. 512MB or 2GB");
        return runPreview(context, *options, *maxMemory);
    };
}
