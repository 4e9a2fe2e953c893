// larkspin-request DIR [NOW_MS]: one timeline request for the Today widget on the shared folder
// DIR, in a process that holds nothing else, as the widget extension would; prints the entry count
// and the process's peak resident memory. The program larkspin-widgets also maps the renderer's and
// the preview server's libraries, which a request never uses; this shows the request's own share.
#include "platform/foundation/files/GroupContainers.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Clock.h"
#include "store/WidgetStore.h"
#include "timeline/LarkspinTimeline.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: larkspin-request DIR|--no-folder [NOW_MS]\n");
        return 2;
    }
    const double now = argc >= 3 ? std::atof(argv[2]) : 1797069600000.0;
    platform::FixedClock clock(platform::Instant::fromMilliseconds(now));
    std::optional<std::filesystem::path> folder;
    if (std::string_view(argv[1]) != "--no-folder") folder = argv[1];
    platform::FixedGroupContainer containers(folder);
    larkspin::WidgetStore store(containers, clock);
    auto entries = larkspin::LarkspinTimeline(store, platform::Locality::make("UTC", "en_US"))
                       .timeline("today");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%zu entries, peak resident %ld KiB\n", entries.size(), usage.ru_maxrss);
    return 0;
}
