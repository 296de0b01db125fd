#include "app/game/app_options.h"

#include <gtest/gtest.h>

namespace {

using app::AppOptions;
using app::ParseAppOptions;

TEST(AppOptionsTest, ReadsEveryOptionInBothSpellings) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--headless", "--seconds", "2.5", "--scene=MenuScene", "--song", "3", "--data-dir",
                                 "/tmp/d", "--cache-dir=/tmp/c", "--screenshot", "a.png", "--at", "1", "--set",
                                 "store.host=x", "--set=log.enabled=false"},
                                o, &error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scene, "MenuScene");
    EXPECT_EQ(o.song, 3);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.cacheDir, "/tmp/c");
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.screenshotAtSeconds, 1);
    EXPECT_EQ(o.settings, (std::vector<std::string>{"store.host=x", "log.enabled=false"}));
}

TEST(AppOptionsTest, DefaultsWithoutArguments) {
    AppOptions o;
    ASSERT_TRUE(ParseAppOptions({}, o, nullptr));
    EXPECT_EQ(o.scene, "IntroScene");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.song.has_value());
    EXPECT_EQ(o.seconds, 0);
}

TEST(AppOptionsTest, RefusesBadCommandLinesWithAMessageNamingTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"game.json"}, "unexpected argument \"game.json\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds: expected a number"},
        {{"--seconds", "-1"}, "--seconds: expected a number"},
        {{"--song", "-2"}, "--song: expected a level id"},
        {{"--song", "1x"}, "--song: expected a level id"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--set", "novalue"}, "--set: expected key=value"},
        {{"--at", "1"}, "--at needs --screenshot"},
        {{"--screenshot", "a.png", "--at", "5", "--seconds", "2"}, "--at is after the end"},
        {{"--scene="}, "--scene: expected a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseAppOptions(c.args, o, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AppOptionsTest, UsageListsEveryOption) {
    const std::string usage = app::Usage();
    for (const auto& spec : app::OptionTable()) EXPECT_NE(usage.find("--" + spec.name), std::string::npos) << spec.name;
}

}  // namespace
