/*
 * Follows user data through the life of the global object: settings load in its constructor,
 * saveUserData writes on request, and the destructor saves once more. Fresh ProfileManager and
 * GameConfiguration objects read the files back.
 */
#include "app/MyGlobal.h"
#include "support/GameTestSupport.h"

#include <filesystem>
#include <memory>

namespace {

using GlobalUserDataTest = GameTest;

TEST_F(GlobalUserDataTest, UserDataLoadWithTheObjectAndSaveOnRequestAndAtTheEnd) {
    {
        GameConfiguration settings{GameConfiguration::DefaultsOnly{}};
        settings.playTime = 100;
        settings.musicVolume = 3;
        ASSERT_TRUE(settings.save());
    }
    auto application = std::make_unique<MyGlobal>();
    global = application.get();
    EXPECT_EQ(application->configuration.musicVolume, 3);
    EXPECT_EQ(application->highlightedHighScore, -1);
    application->highlightedHighScore = 4;
    application->profiles.addProfile(u"Ann");
    // Adding a profile drops the highlighted score, since 4 was set just before.
    EXPECT_EQ(application->highlightedHighScore, -1);

    application->saveUserData();
    EXPECT_NE(log().find("Global::saveUserData(): Saving."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dataFile("FVL.pro")));
    EXPECT_EQ(ProfileManager().getProfileName(0), u"Ann");

    application->profiles.addProfile(u"Bo");
    // The 42 seconds the object lived are added to the stored 100 as it is destroyed, giving 142.
    now += 42;
    application.reset();
    global = nullptr;
    const GameConfiguration saved;
    EXPECT_EQ(saved.playTime, 142);
    EXPECT_EQ(ProfileManager().getProfileName(1), u"Bo");
}

} // namespace
