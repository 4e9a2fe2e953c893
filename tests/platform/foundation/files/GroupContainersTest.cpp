/*
 * Checks how group container folders are found. EnvironmentGroupContainers looks under the first
 * root that is set among LARKSPIN_GROUP_CONTAINERS, XDG_DATA_HOME and HOME, and answers a group
 * only when its folder already exists. FixedGroupContainer answers one existing folder for any
 * group. The fixture clears the three variables before each test and restores them afterwards, so
 * a test sees only what it sets.
 */
#include "platform/foundation/files/GroupContainers.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvironmentTest : public ::testing::Test {
protected:
    // Saves each variable's value, or nullopt when it is unset, then unsets it so the container
    // starts with no root.
    void SetUp() override {
        for (const char* name : {"LARKSPIN_GROUP_CONTAINERS", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    // A variable that was unset before the test is unset again, not set to an empty string.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    larkspin::testing::TemporaryFolder temporary{"larkspin-groups"};
    const fs::path root = temporary.path();
    // The names point at string literals, which live for the whole program.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(EnvironmentTest, GroupFolderUnderTheFirstRootThatIsSet) {
    const std::string group = "TEAM.com.example.widgets";
    EnvironmentGroupContainers containers;
    // With no variable set there is no root, so there is no folder.
    EXPECT_FALSE(containers.containerURL(group));

    ::setenv("HOME", (root / "home").c_str(), 1);
    // Under HOME the folder is .local/share/larkspin/group-containers/<group>.
    fs::path home = root / "home/.local/share/larkspin/group-containers" / group;
    EXPECT_FALSE(containers.containerURL(group)) << "a missing folder is none, and is not created";
    EXPECT_FALSE(fs::exists(home));
    fs::create_directories(home);
    EXPECT_EQ(containers.containerURL(group), home);

    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // Once set, XDG_DATA_HOME wins over HOME although the HOME folder exists, so the answer is
    // none until its own folder is made.
    fs::path xdg = root / "data/larkspin/group-containers" / group;
    EXPECT_FALSE(containers.containerURL(group));
    fs::create_directories(xdg);
    EXPECT_EQ(containers.containerURL(group), xdg);

    ::setenv("LARKSPIN_GROUP_CONTAINERS", (root / "groups").c_str(), 1);
    // LARKSPIN_GROUP_CONTAINERS wins over both and holds the group directly under it.
    EXPECT_FALSE(containers.containerURL(group));
    fs::create_directories(root / "groups" / group);
    EXPECT_EQ(containers.containerURL(group), root / "groups" / group);
    EXPECT_FALSE(containers.containerURL("other.group"));
    // Both ".." and the empty name are refused, though joined to the root they would name existing
    // folders: its parent and the root itself.
    EXPECT_FALSE(containers.containerURL(".."));
    EXPECT_FALSE(containers.containerURL(""));
}

TEST_F(EnvironmentTest, FixedFolder) {
    // Without a folder there is no answer; with an existing one, that folder is returned whatever
    // the group; with a missing one there is no answer.
    EXPECT_FALSE(FixedGroupContainer(std::nullopt).containerURL("any"));
    EXPECT_EQ(FixedGroupContainer(root).containerURL("any"), root);
    EXPECT_FALSE(FixedGroupContainer(root / "missing").containerURL("any"));
}

} // namespace
} // namespace platform
