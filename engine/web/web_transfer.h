#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/web/web_request.h"

namespace engine {

// What one request and the background thread (or the browser's fetch) share. The thread owns every
// plain field until it sets `done` (release); the request reads them only after seeing `done`
// (acquire). The counters are read at any time.
struct WebTransfer {
    // Fixed before the transfer is handed to the thread.
    std::string url;
    long timeoutMs = 0;
    int64_t maxBodyBytes = 0;
    std::string caFile;
    bool decodeAudio = false;
    std::string clipName;
    bool post = false;
    std::string postBody;
    std::vector<std::string> headers;  // "Name: value"

    std::atomic<int64_t> receivedBytes{0};
    std::atomic<int64_t> expectedBytes{0};  // 0 while the length is unknown
    std::atomic<bool> done{false};

    std::string body;
    bool bodyTooLarge = false;          // the body passed maxBodyBytes and was cut off
    std::array<char, 256> curlError{};  // curl's detailed message (CURL_ERROR_SIZE)
    std::string statusLine;             // the last "HTTP/..." line, after any redirects
    WebRequest::Result result = WebRequest::Result::InProgress;
    std::string error;
    long responseCode = 0;
    AudioClipPtr clip;
};

// "file://" + a raw path is how the game names local files; curl wants the path escaped. Escapes
// what cannot stand in a URL path (spaces, non-ASCII bytes, '#', '?', ...) and a '%' that does not
// start an escape, and leaves other addresses alone.
std::string EscapeFileUrl(const std::string& url);

// Hands a transfer to the network: on a desktop curl drives it on a background thread
// (web_worker.cpp), in a browser page the browser's fetch does (web_transfer_fetch.cpp). Either
// marks it done once it has finished, and ends its BackgroundWork.
void StartTransfer(std::shared_ptr<WebTransfer> transfer);
// Drops a transfer that has not finished; it will never be marked done.
void CancelTransfer(std::shared_ptr<WebTransfer> transfer);
// WebRequest::NetworkReady: on a desktop, curl loaded in the background; a page has it at once.
bool TransportReady();

// Decodes the body of an audio request into `clip`, or fails the transfer as a data processing
// error with the decoder's message. Runs on the background thread.
void DecodeAudioBody(WebTransfer& transfer);

}  // namespace engine
