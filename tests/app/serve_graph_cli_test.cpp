// `zarvello-author serve-graph`'s access tokens: each works for the time announced with it, then is
// refused like a token the service never granted.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/testing/child_process.h"

namespace {

TEST(ServeGraphCli, ATokenIsRefusedOnceTheExpiryItWasGrantedWithHasPassed) {
    engine::testing::BackgroundChild server(ZARVELLO_AUTHOR_EXE,
                                            {"serve-graph", "--port", "0", "--token-seconds", "1"});
    const std::string said = server.FirstLine(30);
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << said << server.err();
    // The prefix searched for is 17 characters long, so the text from at + 17 starts with the
    // port, and stoi stops at the first character that is not a digit. Port 0 leaves the choice to
    // the system, so the number has to be read from what the server prints.
    httplib::Client client("127.0.0.1", std::stoi(said.substr(at + 17)));

    auto grant = [&] {
        auto res = client.Post("/oauth/access_token?client_id=880123456789012", "",
                               "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    };
    // Gives -1 when no answer came at all, so a dropped connection matches neither the 200 nor the
    // 401 expected below.
    auto me = [&](const std::string& token) {
        auto res = client.Get("/me", {{"Authorization", "Bearer " + token}});
        return res ? res->status : -1;
    };

    const nlohmann::json first = grant();
    ASSERT_TRUE(first.contains("access_token")) << first.dump();
    EXPECT_EQ(first["expires_in"], 1);
    EXPECT_EQ(me(first["access_token"]), 200);

    // The token lives 1 s, so 1300 ms goes 300 ms past its expiry; the 200 above has to come
    // within that first second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(me(first["access_token"]), 401);
    // A later grant is good for its own second, whatever came before it.
    const nlohmann::json second = grant();
    EXPECT_EQ(me(second["access_token"]), 200);
    // The new grant must not revive the old token.
    EXPECT_EQ(me(first["access_token"]), 401);
}

TEST(ServeGraphCli, ATokenLifetimeThatIsNotAWholeNumberOfSecondsIsRefused) {
    for (const char* bad : {"0", "-5", "1.5", "abc", "", "5184001"}) {
        const auto run = engine::testing::RunChild(
            ZARVELLO_AUTHOR_EXE, {"serve-graph", "--port", "0", "--token-seconds", bad}, 30);
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("--token-seconds"), std::string::npos) << bad << run.err;
    }
}

}  // namespace
