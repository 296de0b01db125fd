/*
 * Tests web requests end to end against a real local server and real files. Most tests create a
 * request, adjust it while it is unsent, pass it through Finished, which sends it and polls until
 * it is done, and then read the result, status, text, bytes or clip. The server answers on its own
 * thread, so these tests wait in real time even where a HeadlessWorld is present. The routes cover
 * good answers, bad statuses, broken audio, redirects, oversized bodies and silence; later tests
 * cover file URLs, certificates, a routine that polls and POST.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/mp3/mp3_decoder.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "tests/engine/web/test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

// The build defines this macro as the path of the fixtures folder, without a slash at its end,
// since the uses below add one.
const std::string kFixtures = ZARVELLO_TEST_FIXTURES;

// A fixture that can't be read becomes an empty string, so the problem shows up later, in the
// checks of the test that uses it.
std::string ReadFixture(const std::string& name) {
    return ReadFile(kFixtures + "/" + name).value_or("");
}

// Polls as a routine would, once a millisecond; gives up after 15 s so a hung request fails the
// test instead of the run.
bool WaitUntilDone(const WebRequest& request, std::vector<float>* progress = nullptr) {
    for (int i = 0; i < 15000; ++i) {
        if (progress) progress->push_back(request.downloadProgress());
        if (request.isDone()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Takes the request over and hands the same one back, so callers can write request =
// Finished(std::move(request)). It uses EXPECT because the fatal ASSERT macros work only in
// functions that return void; after a time-out the caller's checks still run.
std::unique_ptr<WebRequest> Finished(std::unique_ptr<WebRequest> request) {
    request->SendWebRequest();
    EXPECT_TRUE(WaitUntilDone(*request)) << request->url();
    return request;
}

// Audio requests decode through the registered ".mp3" decoder, registered as the game does at
// start.
class Mp3DecoderRegistered : public ::testing::Environment {
  public:
    void SetUp() override { RegisterMp3Decoder(); }
};
// The variable exists so that the call runs during static initialisation, before the tests start.
// GoogleTest takes ownership of the environment and deletes it.
const auto* const kMp3Decoder = ::testing::AddGlobalTestEnvironment(new Mp3DecoderRegistered);

class WebRequestTest : public ::testing::Test {
  protected:
    // Routes are added before Start, so the server thread never looks up a handler while the table
    // is changing.
    void SetUp() override {
        auto& routes = server.routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("أهلاً Zarvello", "text/plain; charset=utf-8");
        });
        routes.Get("/bytes", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(allBytes, "application/octet-stream");
        });
        routes.Get("/songs/audio/tone.mp3", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(ReadFixture("tone.mp3"), "audio/mpeg");
        });
        routes.Get("/not-audio.mp3", [](const httplib::Request&, httplib::Response& res) {
            // Says it is audio but holds none: the type header alone must not produce a clip.
            res.set_content(std::string(4096, 'x'), "audio/mpeg");
        });
        routes.Get("/truncated.mp3", [](const httplib::Request&, httplib::Response& res) {
            // Begins like a real file but breaks off after 40 bytes, so a decoder may recognise
            // the start and still find nothing to play.
            res.set_content(ReadFixture("tone.mp3").substr(0, 40), "audio/mpeg");
        });
        routes.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks this server thread until the server stops or Hold's own limit runs out, so a
            // client that gives up sooner sees no answer at all.
            server.Hold();
            res.set_content("late", "text/plain");
        });
        routes.Get("/to-local-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        routes.Get("/redirected", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // 256 KiB with a known length, sent in 64 slices with pauses, so the client sees it arrive.
        routes.Get("/slow-large", [](const httplib::Request&, httplib::Response& res) {
            // Static constants can be used in the inner lambda without being captured, which
            // matters because it runs after this handler has returned.
            static constexpr size_t kSize = 256 * 1024, kSlice = 4096;
            res.set_content_provider(kSize, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // With 64 slices, the pauses alone stretch the transfer
                                         // to at least 192 ms, plenty for a client that polls once
                                         // a millisecond.
                                         std::this_thread::sleep_for(3ms);
                                         const std::string slice(std::min(kSlice, kSize - offset),
                                                                 'z');
                                         // A failed write returns false, which ends the sending
                                         // once the client has gone.
                                         return sink.write(slice.data(), slice.size());
                                     });
        });
        // A server that never stops sending, with no length announced.
        routes.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // Chunked transfer carries no total length, so the client can find out that the body
            // is too big only by counting what arrives.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t, httplib::DataSink& sink) {
                                                 const std::string slice(64 * 1024, 'e');
                                                 return sink.write(slice.data(), slice.size());
                                             });
        });
        // 3 MB announced before the body.
        routes.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3'000'000, 'l'), "application/octet-stream");
        });
        ASSERT_TRUE(server.Start());
        // The "/bytes" handler reads this when a request comes in, and no test sends one before
        // SetUp has returned, so filling it after Start is early enough.
        for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    }

    engine::testing::TestServer server;
    std::string allBytes;
};

TEST_F(WebRequestTest, TextArrivesWithStatusAndFullProgress) {
    auto request = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    // The Arabic letters take two bytes each in UTF-8, so this also shows that multi-byte text
    // comes through whole.
    EXPECT_EQ(request->text(), "أهلاً Zarvello");
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->audioClip(), nullptr);
}

TEST_F(WebRequestTest, BinaryBodyKeepsEveryByte) {
    auto request = Finished(WebRequest::Get(server.Url("/bytes")));
    ASSERT_EQ(request->result(), Result::Success);
    ASSERT_EQ(request->bytes().size(), 256u);
    // The first byte is 0 and half of them are above 127, so a body treated as a C string or as
    // signed numbers would fail here.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(request->bytes()[i], i);
}

TEST_F(WebRequestTest, RedirectIsFollowed) {
    auto request = Finished(WebRequest::Get(server.Url("/redirected")));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->text(), "أهلاً Zarvello");
}

TEST_F(WebRequestTest, Mp3BodyBecomesAClip) {
    auto request = Finished(WebRequest::GetAudioClip(server.Url("/songs/audio/tone.mp3")));
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    AudioClipPtr clip = request->audioClip();
    ASSERT_NE(clip, nullptr);
    // The clip is named after the last part of the URL's path, without its extension.
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->channels, 2);
    // Half a second of tone: decoded gapless, without the encoder's padding.
    EXPECT_EQ(clip->samples, 22050);
    EXPECT_EQ(clip->data.size(), 22050u * 2);
    // The bytes stay available, so the game can write them to its cache.
    EXPECT_EQ(request->bytes().size(), ReadFixture("tone.mp3").size());
}

TEST_F(WebRequestTest, MissingPageIsAProtocolError) {
    // Run for both kinds because an audio request must report the bad status itself rather than
    // try to decode the error page and call it broken data.
    for (bool audio : {false, true}) {
        SCOPED_TRACE(audio ? "audio clip" : "text");
        const std::string url = server.Url(audio ? "/missing.mp3" : "/missing");
        auto request = Finished(audio ? WebRequest::GetAudioClip(url) : WebRequest::Get(url));
        EXPECT_EQ(request->result(), Result::ProtocolError);
        EXPECT_EQ(request->responseCode(), 404);
        EXPECT_NE(request->error().find("404"), std::string::npos) << request->error();
        EXPECT_EQ(request->audioClip(), nullptr);
    }
}

TEST_F(WebRequestTest, BrokenMp3IsADataErrorWithoutAClip) {
    for (const char* path : {"/not-audio.mp3", "/truncated.mp3"}) {
        SCOPED_TRACE(path);
        auto request = Finished(WebRequest::GetAudioClip(server.Url(path)));
        EXPECT_EQ(request->result(), Result::DataProcessingError);
        // The transfer itself succeeded, so the status stays 200; the result is what tells the
        // caller that the content was unusable.
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->audioClip(), nullptr);
    }
}

// A body past the request's limit ends the request as a failure and keeps none of it, whether
// its length was announced or it just never stops.
TEST_F(WebRequestTest, BodyPastTheLimitFailsAndIsDropped) {
    engine::testing::HeadlessWorld headless;  // the shipped settings
    for (const char* path : {"/endless", "/large"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::GetAudioClip(server.Url(path));
        // The default is 32 * 1024 * 1024 bytes and is already in the request before it is sent,
        // so a caller can replace it, as the next line does.
        EXPECT_EQ(request->maxBodyBytes, 33554432) << "from the setting web.maxBodyBytes";
        request->maxBodyBytes = 1'000'000;
        request = Finished(std::move(request));
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error().find("larger than 1000000 bytes"), std::string::npos)
            << request->error();
        EXPECT_TRUE(request->text().empty());
        EXPECT_EQ(request->audioClip(), nullptr);
    }
    auto fits = WebRequest::Get(server.Url("/large"));
    // The limit equals the body's size: a body of exactly the limit is accepted, and only a longer
    // one fails.
    fits->maxBodyBytes = 3'000'000;
    fits = Finished(std::move(fits));
    EXPECT_EQ(fits->result(), Result::Success) << fits->error();
    EXPECT_EQ(fits->text().size(), 3'000'000u);
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
    engine::testing::TestServer closed;
    // Starting and stopping a server yields a port that was free a moment ago and has no listener
    // now, so the connection is refused quickly instead of timing out.
    ASSERT_TRUE(closed.Start());
    const std::string url = closed.Url("/hello");
    closed.Stop();
    auto request = Finished(WebRequest::Get(url));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // No HTTP answer came back, so there is no status to report.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
    auto request = WebRequest::Get(server.Url("/hang"));
    // Far shorter than the time the handler holds on, so the request's own limit has to end the
    // wait.
    request->timeout = 0.2;
    request = Finished(std::move(request));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_NE(request->error().find("timeout"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, ProgressRisesToOne) {
    auto request = WebRequest::Get(server.Url("/slow-large"));
    // Progress can be read before sending and is 0 then.
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    request->SendWebRequest();
    std::vector<float> progress;
    ASSERT_TRUE(WaitUntilDone(*request, &progress));
    ASSERT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->text().size(), 256u * 1024);
    int between = 0;
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0.0f);
        EXPECT_LE(progress[i], 1.0f);
        if (i > 0) {
            // A progress bar fed from these values must never jump back, so each sample is
            // compared with the one before.
            EXPECT_GE(progress[i], progress[i - 1]) << "at poll " << i;
        }
        // Counts samples strictly between the ends. Without this check, a request that jumped
        // straight from 0 to 1 would pass the test.
        if (progress[i] > 0.0f && progress[i] < 1.0f) ++between;
    }
    EXPECT_GT(between, 0) << "no partial progress seen";
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(WebRequestTest, RequestDestroyedInFlightIsDropped) {
    // Each hanging handler keeps one of the server's threads (at least 8) until the server stops,
    // so fewer hang than there are threads to answer the last request.
    for (int i = 0; i < 4; ++i) {
        auto request = WebRequest::Get(server.Url("/hang"));
        request->SendWebRequest();
        // Every second request gets time to reach the server before its destructor runs at the end
        // of the pass; the others are destroyed straight after sending. Both stages must end
        // cleanly.
        if (i % 2 == 1) std::this_thread::sleep_for(20ms);
    }
    // Never sent at all.
    WebRequest::Get(server.Url("/hang"));
    // An ordinary request still gets through, so the dropped ones left neither the client nor the
    // server stuck.
    auto after = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(after->result(), Result::Success);
}

TEST_F(WebRequestTest, ServerCannotRedirectToALocalFile) {
    auto request = Finished(WebRequest::Get(server.Url("/to-local-file")));
    // The first answer is a normal redirect, but following it would let a remote server choose a
    // file on the player's machine. The request fails instead and no file content appears as text.
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->text(), "");
}

class FileUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the fixture's address go into the name so that test runs at the same
        // time are unlikely to share a folder.
        folder =
            std::filesystem::temp_directory_path() /
            ("zarvello web " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder / "Downloads" / "Audio");
    }
    // Removes the folder with everything the test wrote into it.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;  // has a space in its name, as a player's folder may
};

TEST_F(FileUrlTest, LocalFilesAreReadByPath) {
    const std::string chart = (folder / "أغنية 100%.json").string();
    ASSERT_TRUE(WriteFileAtomic(chart, "{\"list\":[]}"));
    auto text = Finished(WebRequest::Get("file://" + chart));
    EXPECT_EQ(text->result(), Result::Success) << text->error();
    EXPECT_EQ(text->text(), "{\"list\":[]}");

    const std::string audio = (folder / "Downloads" / "Audio" / "tone.mp3").string();
    ASSERT_TRUE(WriteFileAtomic(audio, ReadFixture("tone.mp3")));
    auto clip = Finished(WebRequest::GetAudioClip("file://" + audio));
    ASSERT_EQ(clip->result(), Result::Success) << clip->error();
    ASSERT_NE(clip->audioClip(), nullptr);
    EXPECT_EQ(clip->audioClip()->samples, 22050);
}

// A name that reads as an escape ("%41" is "A") is read as itself through FileUrl.
TEST_F(FileUrlTest, FileUrlEncodesEveryByteOfANameButTheUnreserved) {
    // The percent sign is encoded too, so "%41" becomes "%2541" and decodes back to "%41" rather
    // than to "A". Slashes stay as separators, and ü turns into two escapes because it is two
    // bytes in UTF-8.
    EXPECT_EQ(engine::FileUrl("/a b/%41/x-y_z.~#?ü"), "file:///a%20b/%2541/x-y_z.~%23%3F%C3%BC");
    std::filesystem::create_directories(folder / "%41");
    // A second folder sits where a wrongly decoded name would lead. Reading "letter" instead of
    // "percent" would show that the name had been decoded once too often.
    std::filesystem::create_directories(folder / "A");
    ASSERT_TRUE(WriteFileAtomic((folder / "%41" / "song.json").string(), "percent"));
    ASSERT_TRUE(WriteFileAtomic((folder / "A" / "song.json").string(), "letter"));
    auto text = Finished(WebRequest::Get(engine::FileUrl((folder / "%41" / "song.json").string())));
    EXPECT_EQ(text->result(), Result::Success) << text->error();
    EXPECT_EQ(text->text(), "percent");
}

TEST_F(FileUrlTest, MissingFileIsAConnectionError) {
    auto request = Finished(WebRequest::Get("file://" + (folder / "nothing.json").string()));
    // Files share the result values of the network: one that can't be opened counts as a failed
    // connection, not as a protocol error such as 404.
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_FALSE(request->error().empty());
}

TEST(HttpsTest, CertificateIsVerifiedAgainstTheConfiguredAuthorities) {
    engine::testing::HeadlessWorld headless;  // the shipped settings: "content.caFile" is empty
    // Giving the server a certificate and key makes it speak HTTPS, and Url() then returns an
    // https address.
    engine::testing::TestServer server(kFixtures + "/localhost.pem", kFixtures + "/localhost.key");
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    // Our own certificate is in no system store: curl must refuse it.
    auto untrusted = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(untrusted->result(), Result::ConnectionError);
    EXPECT_EQ(untrusted->text(), "");

    ASSERT_TRUE(Settings::Set("content.caFile", kFixtures + "/localhost.pem", nullptr));
    // The same server and address as before; only the setting has changed, so the success comes
    // from the authority file. A new request picks up the setting without a restart.
    auto trusted = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(trusted->result(), Result::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secure");

    // Trusting one file means trusting only it: a certificate it did not sign is still refused.
    ASSERT_TRUE(Settings::Set("content.caFile", "/etc/ssl/certs/ca-certificates.crt", nullptr));
    auto other = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(other->result(), Result::ConnectionError);
    // Settings are reached through static calls and not through an object of this test, so the
    // value is put back for whatever runs next.
    Settings::Set("content.caFile", "", nullptr);
}

// The game waits for a download in a routine, showing its progress on a slider each frame.
class DownloadScreen : public Component {
  public:
    std::string url;
    Slider* slider = nullptr;
    std::shared_ptr<WebRequest> request;  // components are copyable
    std::vector<float> shown;

    // Start runs with the first frame, not inside AddComponent, so the test can still set url and
    // slider after adding the component.
    void Start() override { StartCoroutine(Download()); }

    Routine Download() {
        // The returned unique pointer converts to the shared one. Keeping it in a field lets the
        // test watch the request from outside the routine.
        request = WebRequest::GetAudioClip(url);
        request->SendWebRequest();
        while (!request->isDone()) {
            slider->SetValue(request->downloadProgress());
            shown.push_back(slider->value());
            co_await NextFrame{};
        }
        // The loop ends without showing the final value, so it is shown once more here; otherwise
        // the slider would stay at the last partial progress.
        slider->SetValue(request->downloadProgress());
        shown.push_back(slider->value());
    }
};

TEST_F(WebRequestTest, RoutinePollsADownloadFrameByFrame) {
    engine::testing::HeadlessWorld headless;
    GameObject& panel = headless.world().CreateObject("Loading");
    auto* screen = panel.AddComponent<DownloadScreen>();
    screen->url = server.Url("/songs/audio/tone.mp3");
    screen->slider = panel.AddComponent<Slider>();
    // Frames of the headless world take no real time; the transfer does.
    ASSERT_TRUE(headless.StepUntil([&] {
        std::this_thread::sleep_for(1ms);
        // The request is null until Start has run, so the pointer is tested first.
        return screen->request && screen->request->isDone();
    }));
    // The download may finish after the routine has polled in that frame. One more frame lets the
    // routine leave its loop and record the final 1.0.
    headless.Step();
    ASSERT_EQ(screen->request->result(), Result::Success) << screen->request->error();
    EXPECT_EQ(screen->request->audioClip()->samples, 22050);
    ASSERT_FALSE(screen->shown.empty());
    EXPECT_EQ(screen->shown.back(), 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A POST carries its body and headers; an answer past the request's limit fails without being
// kept; a header that would smuggle a line of its own is not sent.
TEST(WebRequestPost, BodyHeadersAndTheAnswerLimit) {
    testing::TestServer server;
    // Filled on the server's thread and compared only after the first request has finished, when
    // the handler is done with them.
    std::string seenBody, seenAuth, seenType, seenSmuggled;
    server.routes().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenAuth = req.get_header_value("Authorization");
        seenType = req.get_header_value("Content-Type");
        seenSmuggled = req.get_header_value("X-Evil");
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    ASSERT_TRUE(server.Start());

    auto ok = WebRequest::Post(server.Url("/echo"), "a=1&b=2", "application/x-www-form-urlencoded");
    ok->SetRequestHeader("Authorization", "Bearer secret");
    // The value contains a line break. Sent as it is, the second half would reach the server as a
    // header named X-Evil, which the handler looks for.
    ok->SetRequestHeader("X-Note", "one\r\nX-Evil: two");
    ok = Finished(std::move(ok));
    EXPECT_EQ(ok->result(), WebRequest::Result::Success);
    EXPECT_EQ(seenBody, "a=1&b=2");
    EXPECT_EQ(seenAuth, "Bearer secret");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    // The library returns an empty string for a header that isn't there.
    EXPECT_EQ(seenSmuggled, "");
    EXPECT_EQ(ok->text().size(), 5000u);

    auto capped = WebRequest::Post(server.Url("/echo"), "", "text/plain");
    // The answer has 5000 bytes, 904 more than this limit allows, while the same answer fitted
    // under the default above. The limit concerns the answer, not the posted body, which is empty
    // here.
    capped->maxBodyBytes = 4096;
    capped = Finished(std::move(capped));
    EXPECT_EQ(capped->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(capped->error().find("larger than 4096 bytes"), std::string::npos) << capped->error();
    EXPECT_TRUE(capped->text().empty());
}

}  // namespace
}  // namespace engine
