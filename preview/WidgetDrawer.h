#pragma once
#include "platform/ui/render/ThreadRenderers.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"
#include "preview/DrawnWidget.h"
#include "preview/RecentPictures.h"

#include <memory>

namespace preview {

// Lays out and draws widget content at its family's size, in the colour scheme and layout
// direction, as the host draws it on the desktop, with the calling thread's renderer. Safe to
// call from several threads.
class WidgetDrawer {
public:
    // The renderers outlive the drawer.
    explicit WidgetDrawer(const platform::ui::ThreadRenderers& renderers) : renderers_(renderers) {}

    // The picture with its regions and texts. The last pictures drawn are kept by what they show,
    // so that content that did not change is not drawn again.
    std::shared_ptr<const DrawnWidget> draw(const platform::ui::NodePtr& content,
                                            const platform::EnvironmentValues& environment);
    // The same without the picture (`png` empty): its regions and texts from the layout alone,
    // for the page, which takes its pictures elsewhere.
    std::shared_ptr<const DrawnWidget>
    describe(const platform::ui::NodePtr& content,
             const platform::EnvironmentValues& environment) const;

private:
    const platform::ui::ThreadRenderers& renderers_;
    RecentPictures recent_{32};
};

} // namespace preview
