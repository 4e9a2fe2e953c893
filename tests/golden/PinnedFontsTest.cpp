// The goldens are drawn with the fonts kept under tests/fonts and with no other: a font the system
// adds, updates or removes must not reach them. CTest points fontconfig there (FONTCONFIG_FILE);
// this checks what fontconfig then offers the renderer, file by file.
#include "platform/ui/render/PangoTextMeasurer.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>

namespace larkspin {
namespace {

namespace fs = std::filesystem;

const fs::path pinned = fs::path(LARKSPIN_SOURCE_DIR) / "tests" / "fonts";

TEST(PinnedFonts, FontconfigOffersTheKeptFontsAndNoOther) {
    const char* file = std::getenv("FONTCONFIG_FILE");
    std::error_code noSuchFile;
    ASSERT_TRUE(file && fs::equivalent(file, pinned / "fonts.conf", noSuchFile))
        << "run through ctest or scripts/rebaseline, which set FONTCONFIG_FILE to "
        << (pinned / "fonts.conf").string();

    // The renderer loads fontconfig's current configuration on its first text; so does this.
    platform::ui::PangoTextMeasurer().measureText({"Ag", 13});
    ASSERT_TRUE(FcInit());
    FcConfig* config = FcConfigGetCurrent();
    std::set<fs::path> offered;
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* fonts = FcConfigGetFonts(config, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
                offered.insert(fs::weakly_canonical(reinterpret_cast<const char*>(path)));
        }
    }
    std::set<fs::path> kept;
    for (const auto& entry : fs::recursive_directory_iterator(pinned)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".otf" || extension == ".ttf")
            kept.insert(fs::weakly_canonical(entry.path()));
    }
    ASSERT_FALSE(kept.empty());
    for (const fs::path& path : offered)
        EXPECT_TRUE(kept.count(path)) << "a font from outside tests/fonts: " << path.string();
    for (const fs::path& path : kept)
        EXPECT_TRUE(offered.count(path))
            << "a kept font fontconfig does not offer: " << path.string();
}

// Only the Inter weights the widgets draw with are kept. A text in another weight would be drawn in
// the nearest kept one here and in its own face on a user's machine: each weight the goldens show
// has its own face.
TEST(PinnedFonts, EveryWeightTheGoldensDrawHasItsOwnInterFace) {
    // The renderer's weights as OpenType weights (heavy and black as Pango's ultrabold and heavy).
    const std::map<std::string, int> openType = {
        {"thin", 100},     {"ultraLight", 200}, {"light", 300}, {"regular", 400}, {"medium", 500},
        {"semibold", 600}, {"bold", 700},       {"heavy", 800}, {"black", 900}};
    std::set<std::string> drawn;
    const std::regex textWeight(R"(^text .* [0-9.]+pt ([A-Za-z]+) )");
    for (const auto& entry :
         fs::recursive_directory_iterator(pinned.parent_path() / "golden" / "expected")) {
        if (!entry.path().string().ends_with(".display.txt")) continue;
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, match, textWeight)) drawn.insert(match[1]);
    }
    ASSERT_TRUE(drawn.count("regular"));

    ASSERT_TRUE(FcInit());
    for (const std::string& weight : drawn) {
        SCOPED_TRACE(weight);
        ASSERT_TRUE(openType.count(weight)) << "a weight this test does not know";
        const int asked = FcWeightFromOpenType(openType.at(weight));
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Inter", FC_WEIGHT,
                                            FcTypeInteger, asked, nullptr);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        ASSERT_NE(font, nullptr);
        FcChar8* family = nullptr;
        int got = -1;
        FcPatternGetString(font, FC_FAMILY, 0, &family);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &got);
        EXPECT_STREQ(reinterpret_cast<const char*>(family), "Inter");
        EXPECT_EQ(got, asked) << "no Inter face of this weight in tests/fonts/inter";
        FcPatternDestroy(font);
        FcPatternDestroy(pattern);
    }
}

} // namespace
} // namespace larkspin
