/*
 * Maps a request path to a built-in page file by linear search.
 */
#include "preview/WebAssets.h"

namespace preview {

const WebAsset* findWebAsset(std::string_view path) {
    if (path == "/") path = "/index.html";
    for (const WebAsset& asset : webAssets())
        if (asset.path == path) return &asset;
    return nullptr;
}

} // namespace preview
