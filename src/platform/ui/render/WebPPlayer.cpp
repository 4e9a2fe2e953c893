#include "platform/ui/render/WebPPlayer.h"

#include "platform/ui/render/CairoPlayer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace platform::ui {

namespace {

std::vector<std::uint8_t> rgbaBytes(const Raster& raster) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(raster.pixels.size() * 4);
    auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    for (const RGBA& p : raster.pixels) {
        bytes.push_back(byte(p.r));
        bytes.push_back(byte(p.g));
        bytes.push_back(byte(p.b));
        bytes.push_back(byte(p.a));
    }
    return bytes;
}

struct EncoderDelete {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

} // namespace

std::string playAnimatedWebP(const std::vector<std::pair<DisplayList, int>>& frames, double scale,
                             const PangoTextMeasurer& text) {
    if (frames.empty()) return {};
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return {};
    options.anim_params.loop_count = 0; // for ever
    WebPConfig config;
    if (!WebPConfigInit(&config)) return {};
    // Lossless: the frames are flat colours and text, which lossy coding smears.
    config.lossless = 1;
    config.method = 3;
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder;
    int width = 0, height = 0, timestamp = 0;
    for (const auto& [list, duration] : frames) {
        Raster raster = playRaster(list, scale, text);
        if (!encoder) {
            width = raster.width;
            height = raster.height;
            encoder.reset(WebPAnimEncoderNew(width, height, &options));
            if (!encoder) return {};
        }
        if (raster.width != width || raster.height != height) return {};
        std::vector<std::uint8_t> bytes = rgbaBytes(raster);
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return {};
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        const bool added = WebPPictureImportRGBA(&picture, bytes.data(), width * 4) &&
                           WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config);
        WebPPictureFree(&picture);
        if (!added) return {};
        timestamp += std::max(1, duration);
    }
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr)) return {};
    WebPData data;
    WebPDataInit(&data);
    std::string bytes;
    if (WebPAnimEncoderAssemble(encoder.get(), &data))
        bytes.assign(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
}

} // namespace platform::ui
