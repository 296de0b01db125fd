#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct WebTransfer;

// A GET request that runs in the background while the game polls it from a routine:
//
//     auto request = engine::WebRequest::GetAudioClip(url);
//     request->SendWebRequest();
//     while (!request->isDone()) {
//         slider->value = request->downloadProgress();
//         co_await engine::WaitForSeconds{0.01};
//     }
//     if (request->result() != engine::WebRequest::Result::Success) { ... request->error() ... }
//
// Addresses may be http, https (certificates verified) or file:// (build those with FileUrl).
// Redirects are followed, but never to a local file. https trusts the system's certificate
// authorities, or only those of the PEM file named by the setting "content.caFile" when it is not
// empty (a content server with its own certificate). Destroying a request that is still running
// cancels it; nothing waits for the network. The file:// address of an absolute path, with every
// byte of its names but the unreserved ones (letters, digits, '-', '.', '_', '~') percent-encoded,
// so that a folder called "a %41" is read as itself and not as "a A".
std::string FileUrl(std::string_view absolutePath);

class WebRequest {
  public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,  // no answer: refused, unreachable, timed out, bad certificate, no file
        ProtocolError,    // the server answered with an error status (404, 500, ...)
        DataProcessingError,  // the body arrived but could not be decoded (a broken MP3)
    };

    // Body kept as text and bytes.
    static std::unique_ptr<WebRequest> Get(std::string url);
    // Body also decoded from MPEG audio into a clip, on the background thread, so a long song does
    // not stall a frame. The decoder is the one registered for ".mp3" with Resources.
    static std::unique_ptr<WebRequest> GetAudioClip(std::string url);
    // A POST of `body` (sent as `contentType`); the answer is kept as text and bytes.
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the transfer; a request is sent once, later calls do nothing.
    void SendWebRequest();

    // Whether a request sent now leaves the frame alone. A desktop loads its network library
    // (curl, with the TLS, compression and name libraries it brings: some milliseconds) on the
    // first request; asking this first loads it on a background thread instead, and answers true
    // once that is over. True too when it could not be loaded: a request then fails at once with
    // the reason. A page has the browser's fetch, always ready. From the main thread.
    static bool NetworkReady();

    bool isDone() const;
    // From 0 to 1: the share of the body received while its length is known, 1 once done.
    float downloadProgress() const;
    Result result() const;
    // Why the request failed, empty on success.
    const std::string& error() const;
    // The HTTP status once done (0 for file:// and for requests that got no answer).
    long responseCode() const;
    // The body as received; empty until done. A server's error page is kept too.
    const std::string& text() const;
    std::span<const uint8_t> bytes() const;
    // The decoded clip of GetAudioClip after success, otherwise null.
    AudioClipPtr audioClip() const;

    const std::string& url() const { return url_; }

    // Seconds the transfer may take before it fails as a connection error; 0 waits forever.
    // Read when the request is sent.
    double timeout = 0;
    // The most the body may take, so a server that never stops sending cannot exhaust the
    // game's memory: past it the request fails as a connection error and keeps no body. The
    // setting "web.maxBodyBytes" by default. Read when the request is sent.
    int64_t maxBodyBytes;
    // Adds a header line to the request ("Authorization", "Bearer ..."); before it is sent.
    void SetRequestHeader(const std::string& name, const std::string& value);

  private:
    WebRequest(std::string url, bool decodeAudio);

    std::string url_;
    bool decodeAudio_;
    bool post_ = false;
    std::string postBody_;
    std::vector<std::string> headers_;  // "Name: value"
    std::shared_ptr<WebTransfer> transfer_;
};

}  // namespace engine
