// Texts in every script the widgets meet: the fonts they fall back to, emoji in colour, cuts that
// stay inside their frame, right-to-left runs inside a left-to-right widget, and the audit of what
// did not come out whole.
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace platform::ui {
namespace {

struct Script {
    const char* name;
    const char* locale;
    const char* text;
    const char* font; // of every run that is not blank
};

// The locale matters for Han characters only (which shapes); the others are set without one.
const Script scripts[] = {
    {"Latin", "", "Überweisung prüfen", "Inter"},
    {"Greek", "", "Αγορά αυγών", "Inter"},
    {"Cyrillic", "", "Купить овсяное молоко", "Inter"},
    {"Arabic", "", "دفع الإيجار", "Noto Sans Arabic"},
    {"Hebrew", "", "לשלם שכר דירה", "Noto Sans Hebrew"},
    {"Devanagari", "", "किराया भरें", "Noto Sans Devanagari"},
    {"Thai", "", "จ่ายค่าเช่า", "Noto Sans Thai"},
    {"Japanese", "ja_JP", "日本語のリマインダー", "Noto Sans CJK JP"},
    {"Japanese in English", "en_US", "日本語のリマインダー", "Noto Sans CJK JP"},
    {"Simplified Chinese", "zh_Hans_CN", "交房租", "Noto Sans CJK SC"},
    {"Traditional Chinese", "zh_TW", "繳房租", "Noto Sans CJK TC"},
    {"Korean", "ko_KR", "월세 내기", "Noto Sans CJK KR"},
    {"Emoji", "", "🎉", "Noto Color Emoji"},
};

TEST(TextScripts, EveryScriptHasItsFontAndNoMissingGlyph) {
    std::map<std::string, PangoTextMeasurer> measurers;
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        const PangoTextMeasurer& measurer =
            measurers.try_emplace(script.locale, script.locale).first->second;
        EXPECT_EQ(measurer.missingGlyphs(script.text, 13, Weight::regular), 0);
        EXPECT_EQ(measurer.missingGlyphs(script.text, 11, Weight::semibold), 0);
        for (const TextRun& run : measurer.runs({script.text, 13})) {
            std::string_view part = std::string_view(script.text).substr(run.start, run.length);
            if (part.find_first_not_of(' ') != std::string_view::npos) {
                EXPECT_EQ(run.font, script.font) << part;
            }
        }
    }
}

TEST(TextScripts, EmojiSequencesAreOneColourGlyphEach) {
    const struct {
        const char* name;
        const char* emoji;
    } sequences[] = {
        {"party popper", "🎉"},     {"family joined by ZWJ", "👩‍👩‍👧‍👦"},
        {"flag of Germany", "🇩🇪"}, {"flag of Japan", "🇯🇵"},
        {"keycap", "1️⃣"},     {"heart with variation selector", "♥️"},
    };
    PangoTextMeasurer measurer;
    for (auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        std::vector<TextRun> runs = measurer.runs({sequence.emoji, 13});
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(runs[0].colour);
        EXPECT_EQ(runs[0].glyphs, 1);
        EXPECT_EQ(runs[0].missing, 0);
        // Scaled to the size asked for: the face's bitmaps are of one size, 109 pixels.
        EXPECT_NEAR(measurer.measureText({sequence.emoji, 13}).width, 13 * 2550 / 2048.0, 0.5)
            << "the face's advance of 2550 units in 2048";
    }
    // Digits and signs that have emoji forms stay in the text font unless asked for as emoji.
    for (const TextRun& run : measurer.runs({"8:00 © 2026", 13, Weight::regular, true}))
        EXPECT_EQ(run.font, "Inter");
}

TEST(TextScripts, CharactersNoTextFontHasAreCountedAsMissing) {
    const struct {
        const char* text;
        int missing;
    } cases[] = {
        {"\U00100000", 1}, // private use, plane 16: no font has it
        {"\U0010FFFD", 1}, // only the icon font has it, and that is no text font
        {"Pay \U00100001 rent \U00100002", 2},
        {"Pay rent", 0},
    };
    PangoTextMeasurer measurer;
    for (auto& c : cases)
        EXPECT_EQ(measurer.missingGlyphs(c.text, 13, Weight::regular), c.missing) << c.text;
}

TEST(TextScripts, RightToLeftRunsInsideALeftToRightLine) {
    PangoTextMeasurer measurer;
    const std::string text = "Call דנה about the flat";
    std::vector<TextRun> runs = measurer.runs({text, 13});
    auto hebrew = std::find_if(runs.begin(), runs.end(), [](auto& r) { return r.rightToLeft; });
    ASSERT_NE(hebrew, runs.end());
    EXPECT_EQ(text.substr(hebrew->start, hebrew->length), "דנה");
    EXPECT_EQ(hebrew->font, "Noto Sans Hebrew");
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](auto& r) { return r.rightToLeft; }), 1);
    EXPECT_EQ(runs.front().start, 0u) << "the line reads from the left: English first";
}

// A colour that is not a shade of grey.
bool coloured(RGBA c) {
    return c.a > 0.5 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3;
}

TEST(TextScripts, EmojiAreDrawnInColourInBothAppearancesAndInSvg) {
    WidgetRenderer renderer;
    View content = VStack(HorizontalAlignment::leading, 0, {Text("Party 🎉"), Spacer()})
                       .frame(FlexibleFrame::filling(Alignment::topLeading()));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        WidgetPicture picture =
            renderer.render(content.node(), {WidgetFamily::systemSmall, scheme});
        Raster raster = renderer.raster(picture, 2);
        int colouredPixels = 0;
        for (const RGBA& pixel : raster.pixels)
            colouredPixels += coloured(pixel);
        EXPECT_GT(colouredPixels, 40) << name(scheme) << ": the text itself is grey";
        // In SVG the emoji is a colour bitmap, sharp at four pixels per point (about 13 points
        // wide), not the font's own small bitmap.
        const std::string svg = renderer.svg(picture);
        const std::size_t image = svg.find("<image");
        ASSERT_NE(image, std::string::npos) << "the emoji's colour bitmap";
        const std::size_t width = svg.find("width=\"", image);
        ASSERT_NE(width, std::string::npos);
        EXPECT_GE(std::stoi(svg.substr(width + 7)), 40);
        EXPECT_EQ(svg.find("<image", image + 1), std::string::npos) << "one emoji, one bitmap";
    }
}

TEST(TextScripts, ACutTitleInFallbackFontsStaysInsideItsFrame) {
    WidgetRenderer renderer;
    const double width = 90;
    for (const char* title : {"日本語のリマインダーを長く書いてみる",
                              "👩‍👩‍👧‍👦 Family dinner 🎉🎉🎉",
                              "دفع الإيجار قبل نهاية الشهر", "किराया भरें और बिजली का बिल"}) {
        SCOPED_TRACE(title);
        View content =
            VStack(HorizontalAlignment::leading, 0,
                   {Text(title).lineLimit(1).frame(width, std::nullopt, Alignment::leading()),
                    Spacer()})
                .frame(FlexibleFrame::filling(Alignment::topLeading()));
        WidgetPicture picture =
            renderer.render(content.node(), {WidgetFamily::systemSmall, ColorScheme::light});
        const LayoutBox* text = picture.layout.findText(title);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text->truncated);
        const RGBA background = renderer.raster(picture, 2).at(150, 150, 2);
        Raster raster = renderer.raster(picture, 2);
        const double right = 12 + text->content.maxX();
        EXPECT_LE(right, 12 + width + 0.01);
        int inkInside = 0, inkBeyond = 0;
        for (double y = 12; y < 12 + text->content.height; y += 0.5)
            for (double x = 12; x < 12 + width + 20; x += 0.5) {
                RGBA pixel = raster.at(x, y, 2);
                if (pixel == background) continue;
                (x < right + 0.5 ? inkInside : inkBeyond)++;
            }
        EXPECT_GT(inkInside, 0);
        EXPECT_EQ(inkBeyond, 0) << "drawn past the frame the text was measured into";
    }
}

TEST(TextScripts, AHebrewParagraphStartsAtTheLeadingEdgeOfALeftToRightWidget) {
    WidgetRenderer renderer;
    // Two lines; the second, short one shows where the paragraph is aligned.
    const std::string text = "לשלם שכר דירה ולקנות חלב ולחם לפני";
    View content = VStack(HorizontalAlignment::leading, 0, {Text(text).lineLimit(2), Spacer()})
                       .frame(FlexibleFrame::filling(Alignment::topLeading()));
    WidgetPicture picture =
        renderer.render(content.node(), {WidgetFamily::systemSmall, ColorScheme::light});
    const LayoutBox* box = picture.layout.findText(text);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->text->lines, 2);
    ASSERT_FALSE(box->text->truncated);
    Raster raster = renderer.raster(picture, 2);
    const RGBA background = raster.at(150, 150, 2);
    const double line = renderer.measurer().lineHeight(13, Weight::regular);
    double leftmost = 1e9;
    for (double y = 12 + line + 2; y < 12 + 2 * line - 2; y += 0.5)
        for (double x = 12; x < 152; x += 0.5)
            if (raster.at(x, y, 2) != background) leftmost = std::min(leftmost, x);
    EXPECT_LT(leftmost, 12 + 3) << "the short second line hangs at the right edge";
}

// A cut after a word leaves no blank before the ellipsis; where not even the ellipsis fits, nothing
// is drawn rather than an ellipsis past the text's frame.
TEST(TextScripts, ACutEndsInAnEllipsisInsideItsWidthOrShowsNothing) {
    WidgetRenderer renderer;
    const PangoTextMeasurer& measurer = renderer.measurer();
    const std::string title = "\u00DCberpr\u00FCfung \U0001F469\u200D\U0001F469\u200D\U0001F467 "
                              "\U0001F1EF\U0001F1F5";
    const double word = measurer.measureText({"\u00DCberpr\u00FCfung\u2026", 13}).width;
    const TextMetrics cut = measurer.measureText({title, 13, Weight::regular, false, word + 3, 1});
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.shown, "\u00DCberpr\u00FCfung\u2026");
    EXPECT_LE(cut.width, word + 3);

    const TextMetrics none = measurer.measureText({"Monthly", 11, Weight::regular, false, 2.0, 1});
    EXPECT_TRUE(none.truncated);
    EXPECT_EQ(none.width, 0);
}

TEST(TextScripts, TheAuditNamesCutAndClippedTextsWithTheirWidths) {
    WidgetRenderer renderer;
    std::vector<View> rows{Text("A reminder with a title far too long for the widget").lineLimit(1),
                           Text("Fits")};
    for (int i = 0; i < 12; ++i)
        rows.push_back(Text("Row " + std::to_string(i)));
    rows.push_back(Text("Below the edge \U00100000"));
    View content = VStack(HorizontalAlignment::leading, 0, rows).component("Rows");
    WidgetPicture picture =
        renderer.render(content.node(), {WidgetFamily::systemSmall, ColorScheme::light});
    std::vector<AuditedText> found = renderer.auditTexts(picture);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0].path, "Rows/Text[0]");
    EXPECT_TRUE(found[0].truncated);
    EXPECT_FALSE(found[0].clipped);
    // Cut where a character ends: the line takes at most the width offered.
    EXPECT_LE(found[0].had, 140);
    EXPECT_GT(found[0].had, 130);
    EXPECT_GT(found[0].needed, 200);
    EXPECT_EQ(found[0].lines, 1);

    // The rows that do not fit run past the widget's bottom edge, the last with a box.
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_TRUE(found[i].clipped) << found[i].path;
        EXPECT_FALSE(found[i].truncated) << found[i].path;
        EXPECT_NE(found[i].text, "Fits");
    }
    EXPECT_EQ(found.back().path, "Rows/Text[14]");
    EXPECT_EQ(found.back().missingGlyphs, 1);
    EXPECT_EQ(found.back().needed, found.back().had);
}

} // namespace
} // namespace platform::ui
