#pragma once
#include <string_view>
#include <vector>

namespace preview {

// One file of the preview page (preview/web/), built into the program.
struct WebAsset {
    std::string_view path; // "/index.html"
    std::string_view type; // its Content-Type
    std::string_view body;
};

// Every file of preview/web/, generated at build time.
const std::vector<WebAsset>& webAssets();

// The page file a request path names ("/" is "/index.html"), or null. Paths are only ever
// compared with the built-in table; none of them reaches the file system.
const WebAsset* findWebAsset(std::string_view path);

} // namespace preview
