#include "platform/intents/IntentRunner.h"
#include "platform/intents/AppIntent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::IntentResult;
using platform::IntentRunner;
using platform::StoredIntent;
using platform::StoredParameters;

// An intent with two text parameters; performing it records what it was rebuilt with.
struct GreetIntent {
    static constexpr std::string_view typeName = "GreetIntent";
    static constexpr std::string_view title = "Greet";
    static constexpr bool isDiscoverable = false;
    static std::vector<platform::ParameterDeclaration> parameters() {
        return {{"who", "Person"}, {"how", "Manner"}};
    }

    std::string who;
    std::string how = "warmly";

    StoredParameters parameterValues() const { return {{"who", who}, {"how", how}}; }
    static GreetIntent fromParameters(const StoredParameters& values) {
        GreetIntent intent;
        if (auto found = values.find("who"); found != values.end()) intent.who = found->second;
        if (auto found = values.find("how"); found != values.end()) intent.how = found->second;
        return intent;
    }
};
static_assert(platform::SelfContainedIntent<GreetIntent>);

TEST(IntentRunner, RebuildsTheIntentFromItsStoredFormAndPerformsItOnce) {
    std::vector<std::string> performed;
    IntentRunner runner;
    runner.add(platform::intentType<GreetIntent>([&](const GreetIntent& intent) {
        performed.push_back(intent.who + "/" + intent.how);
        return IntentResult::result();
    }));

    const StoredIntent stored = platform::storedIntent(GreetIntent{"ada", "briefly"});
    EXPECT_EQ(stored.type, "GreetIntent");
    EXPECT_TRUE(runner.run(stored).has_value());
    // Made with no arguments: the missing values take the intent's defaults.
    EXPECT_TRUE(runner.run({"GreetIntent", {}}).has_value());
    EXPECT_EQ(performed, (std::vector<std::string>{"ada/briefly", "/warmly"}));
}

TEST(IntentRunner, KnowsTypesByNameWithTheirDeclarations) {
    IntentRunner runner;
    runner.add(
        platform::intentType<GreetIntent>([](const GreetIntent&) { return IntentResult{}; }));
    auto type = runner.type("GreetIntent");
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->title, "Greet");
    EXPECT_FALSE(type->isDiscoverable);
    ASSERT_EQ(type->parameters.size(), 2u);
    EXPECT_EQ(type->parameters[0].name, "who");
    EXPECT_EQ(type->parameters[0].title, "Person");
    EXPECT_FALSE(runner.knows("Nope"));
    EXPECT_FALSE(runner.run({"Nope", {}}).has_value());
}

TEST(IntentRunner, ReplacesATypeRegisteredTwiceAndLetsPerformUseTheRunner) {
    IntentRunner runner;
    int first = 0, second = 0;
    runner.add(platform::intentType<GreetIntent>([&](const GreetIntent&) {
        ++first;
        return IntentResult{};
    }));
    runner.add(platform::intentType<GreetIntent>([&](const GreetIntent&) {
        ++second;
        // perform() runs without the runner's lock: asking the runner again must not block.
        EXPECT_TRUE(runner.knows("GreetIntent"));
        return IntentResult{};
    }));
    runner.run({"GreetIntent", {}});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(runner.names(), std::vector<std::string>{"GreetIntent"});
}

} // namespace
