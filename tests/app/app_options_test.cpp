/*
 * Checks how a command line or a page's query string turns into AppOptions. Command-line cases go
 * straight to ParseAppOptions; the page address first passes through AddressArguments, whose
 * output is fed to the same parser. Refusals are matched on a piece of the error text, so
 * rewording a message can fail these tests.
 */
#include "app/game/app_options.h"

#include <gtest/gtest.h>

namespace {

using app::AppOptions;
using app::ParseAppOptions;

TEST(AppOptionsTest, ReadsEveryOptionInBothSpellings) {
    AppOptions o;
    std::string error;
    // Mixes "--name value" with "--name=value". In "--set=log.enabled=false" only the first '='
    // ends the option's name, and the repeated --set has to add to the list in order.
    ASSERT_TRUE(
        ParseAppOptions({"--headless", "--seconds", "2.5", "--scene=MenuScene", "--song", "3",
                         "--data-dir", "/tmp/d", "--cache-dir=/tmp/c", "--screenshot", "a.png",
                         "--at", "1", "--set", "store.host=x", "--set=log.enabled=false"},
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
    // A null error pointer is allowed here, where parsing succeeds.
    ASSERT_TRUE(ParseAppOptions({}, o, nullptr));
    EXPECT_EQ(o.scene, "IntroScene");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.song.has_value());
    EXPECT_EQ(o.seconds, 0);
}

TEST(AppOptionsTest, RefusesBadCommandLinesWithAMessageNamingTheProblem) {
    // Some rows are wrong only in combination: --at 5 is a fine number but lies past --seconds 2,
    // and --at alone has no screenshot to time. "-1" and "-2" must be read as bad values, not as
    // unknown options.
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
        // Names the row by its first argument, as several rows share one loop.
        SCOPED_TRACE(c.args[0]);
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseAppOptions(c.args, o, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AppOptionsTest, UsageListsEveryOption) {
    const std::string usage = app::Usage();
    // Walks the option table itself, so an option added there but left out of the usage text fails
    // without a change here.
    for (const auto& spec : app::OptionTable())
        EXPECT_NE(usage.find("--" + spec.name), std::string::npos) << spec.name;
}

// A page's address carries the same options: each part of the query is one option, decoded.
TEST(AppOptionsTest, ReadsTheOptionsOfAPageAddress) {
    std::vector<std::string> args;
    std::string error;
    // Splitting comes before decoding: "b%26c" stays inside one value and ends as "b&c", while the
    // bare "&&" yields an empty part that is skipped. '+' becomes a space and "%25" a percent
    // sign.
    ASSERT_TRUE(
        app::AddressArguments("?scene=GameScene&song=3&autoplay=miss:4&&seconds=30&set=content.url="
                              "http%3A%2F%2Fh%3A8%2F%3Fa%3Db%26c"
                              "&set=name=two+words%25&tap=0,-700@2.5",
                              args, &error))
        << error;
    AppOptions o;
    ASSERT_TRUE(ParseAppOptions(args, o, &error)) << error;
    EXPECT_EQ(o.scene, "GameScene");
    EXPECT_EQ(o.song, 3);
    EXPECT_EQ(o.autoplay, "miss:4");
    EXPECT_EQ(o.seconds, 30);
    EXPECT_EQ(o.settings,
              (std::vector<std::string>{"content.url=http://h:8/?a=b&c", "name=two words%"}));
    // Asserted, since the next line indexes the first tap.
    ASSERT_EQ(o.taps.size(), 1u);
    EXPECT_EQ(o.taps[0].y, -700);

    // Without '?', and a bare flag: the same as on the command line.
    args.clear();
    ASSERT_TRUE(app::AddressArguments("autoplay&scene=MenuScene", args, &error));
    EXPECT_EQ(args, (std::vector<std::string>{"--autoplay", "--scene=MenuScene"}));
    EXPECT_TRUE(app::AddressArguments("", args, &error));

    // An escape cut short, one with letters that are not hex digits, and a lone '%' at the end.
    for (const char* broken : {"?song=%4", "?song=%zz1", "?set=a=%"}) {
        args.clear();
        error.clear();
        EXPECT_FALSE(app::AddressArguments(broken, args, &error)) << broken;
        EXPECT_NE(error.find("%-escape"), std::string::npos) << error;
    }
    // A part that is no option is refused by the parser, as on the command line.
    args.clear();
    ASSERT_TRUE(app::AddressArguments("?fullscreen", args, &error));
    EXPECT_FALSE(ParseAppOptions(args, o, &error));
    EXPECT_NE(error.find("unknown option --fullscreen"), std::string::npos) << error;
}
}  // namespace
