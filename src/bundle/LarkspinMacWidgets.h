#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/host/WidgetConfiguration.h"
#include "store/WidgetStore.h"

#include <vector>

namespace larkspin {

// Each widget: its configuration with kind, gallery name and description (through the string
// table), families, provider and content. They read the shared folder through `store`, which
// must outlive the configurations.
struct QuickActionsWidget {
    const WidgetStore& store;
    platform::Locality locality;
    platform::WidgetConfiguration body() const;
};

struct TodayWidget {
    const WidgetStore& store;
    platform::Locality locality;
    platform::WidgetConfiguration body() const;
};

struct ComingUpWidget {
    const WidgetStore& store;
    platform::Locality locality;
    platform::WidgetConfiguration body() const;
};

// The extension's widgets, in the order the host presents them: Quick Actions, Today, Coming Up.
struct LarkspinMacWidgets {
    const WidgetStore& store;
    platform::Locality locality;
    std::vector<platform::WidgetConfiguration> body() const;
};

} // namespace larkspin
