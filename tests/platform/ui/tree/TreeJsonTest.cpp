#include "platform/ui/tree/TreeJson.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(TreeJson, WritesElementValuesModifiersAndChildrenInOrder) {
    View box =
        ZStack(Alignment::center(), {RoundedRectangle(4).strokeBorder(Color::secondary(), 1.5),
                                     Image("checkmark")
                                         .font(Font::system(8.7, Weight::heavy))
                                         .foregroundStyle(Color::white())})
            .frame(15, 15)
            .padding(Edges::only(Edges::top), -2);
    View tick = Button(IntentReference{"TickReminderIntent", {{"id", "r1"}}}, box)
                    .buttonStyle()
                    .contentShape()
                    .component("Tick");
    EXPECT_EQ(
        treeJson(*tick.node()),
        R"({"view":"Button","component":"Tick","intent":{"type":"TickReminderIntent","id":"r1"},)"
        R"("modifiers":[{"name":"buttonStyle","style":"PlainButtonStyle"},{"name":"contentShape","shape":"Rectangle"}],)"
        R"("children":[{"view":"ZStack","alignment":"center","modifiers":[)"
        R"({"name":"frame","width":15,"height":15,"alignment":"center"},)"
        R"({"name":"padding","edges":["top"],"amount":-2}],"children":[)"
        R"({"view":"RoundedRectangle","cornerRadius":4,"style":"continuous","modifiers":[)"
        R"({"name":"strokeBorder","style":{"color":"secondary","opacity":1},"lineWidth":1.5}],"children":[]},)"
        R"({"view":"Image","symbol":"checkmark","modifiers":[)"
        R"({"name":"font","size":8.7,"weight":"heavy","pointSize":8.7},)"
        R"({"name":"foregroundStyle","style":{"color":"white","opacity":1}}],"children":[]}]}]})");
}

TEST(TreeJson, WritesStylesTextsFramesAndTransitions) {
    View v =
        VStack(HorizontalAlignment::leading, std::nullopt,
               {LocalizedText("%lld", {"12"})
                    .monospacedDigit()
                    .foregroundStyle(ShapeStyle::secondary()),
                Text("a \"b\"\n").foregroundStyle(Color::sRGB(1, 0.5, 0, 0.5)), EmptyView(),
                Spacer(0).transition(transitions::opacityScale(0.4))})
            .frame(FlexibleFrame{
                .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
            .background(Color::primary().opacity(0.09), Capsule())
            .widgetURL("larkspin://widget/reminders?key=k");
    std::string json = treeJson(*v.node());
    EXPECT_NE(json.find(R"("view":"VStack","alignment":"leading","spacing":null)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("text":"12","verbatim":false,"format":"%lld","arguments":["12"])"),
              std::string::npos);
    EXPECT_NE(json.find(R"("style":"secondary")"), std::string::npos);
    EXPECT_NE(json.find(R"("text":"a \"b\"\n")"), std::string::npos);
    EXPECT_NE(json.find(R"({"color":"sRGB","red":1,"green":0.5,"blue":0,"opacity":0.5})"),
              std::string::npos);
    EXPECT_NE(json.find(R"("transition":"opacity+scale","scale":0.4,"anchor":"center")"),
              std::string::npos);
    EXPECT_NE(json.find(R"("maxWidth":"infinity","maxHeight":"infinity","alignment":"topLeading")"),
              std::string::npos);
    EXPECT_NE(json.find(R"("name":"background","alignment":"center","view":{"view":"Capsule")"),
              std::string::npos);
    EXPECT_NE(json.find(R"({"color":"primary","opacity":0.09})"), std::string::npos);
    EXPECT_EQ(json.find("EmptyView"), std::string::npos)
        << "an empty view is left out of its stack";
}

TEST(View, ModifiersLeaveTheOriginalUnchanged) {
    View base = Text("x");
    View framed = base.frame(10, 10);
    EXPECT_TRUE(base.node()->modifiers.empty());
    EXPECT_EQ(framed.node()->modifiers.size(), 1u);
    View chained = Text("y").lineLimit(1).font(Font::footnote().weight(Weight::medium));
    ASSERT_EQ(chained.node()->modifiers.size(), 2u);
    EXPECT_EQ(chained.node()->modifier<FontModifier>()->font.resolvedWeight(), Weight::medium);
}

TEST(LocalizedText, FillsTheFormatsViewsUse) {
    EXPECT_EQ(formatLocalized("%lld", {"12"}), "12");
    EXPECT_EQ(formatLocalized("%@ ", {"!!"}), "!! ");
    EXPECT_EQ(formatLocalized("100%% %d of %ld", {"3", "4"}), "100% 3 of 4");
    EXPECT_EQ(formatLocalized("%@ and %@", {"a"}), "a and ");
}

TEST(Font, TextStylesHaveTheMacSizesAndWeights) {
    EXPECT_EQ(Font::subheadline().pointSize(), 11);
    EXPECT_EQ(Font::footnote().pointSize(), 10);
    EXPECT_EQ(Font::headline().pointSize(), 13);
    EXPECT_EQ(Font::headline().resolvedWeight(), Weight::bold);
    EXPECT_EQ(Font::caption().pointSize(), 10);
    EXPECT_EQ(Font::caption2().resolvedWeight(), Weight::medium);
    EXPECT_EQ(Font::system(13).resolvedWeight(), Weight::regular);
}

} // namespace
} // namespace platform::ui
