/*
 * Gathers the settings of one web request and hands them to the transport in a shared WebTransfer,
 * which the caller then polls. Sending copies the address, headers, body and limits into it, so
 * later changes to the request do not reach a running transfer. The atomic done flag is the gate
 * between the two sides: until it is set, the accessors return placeholders, and only the atomic
 * byte counters are read for progress.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/background_work.h"
#include "engine/settings.h"
#include "engine/web/web_transfer.h"

namespace engine {
namespace {

// Accessors returning a reference need an object that outlives the call while there is no result
// yet.
const std::string kEmpty;

// Without the setting (a tool that loads no settings): room for the longest song.
constexpr int64_t kDefaultMaxBodyBytes = 32 * 1024 * 1024;

int64_t MaxBodyBytesSetting() {
    return Settings::Has("web.maxBodyBytes") ? Settings::GetInt("web.maxBodyBytes")
                                             : kDefaultMaxBodyBytes;
}

// The clip is named after the file it came from ("songs/audio/cairo-nights.mp3" gives
// "cairo-nights"), as the audio of a song shipped with the game is.
std::string ClipNameOf(const std::string& url) {
    std::string_view path(url);
    // The query and fragment go first, so a slash or dot inside them is not mistaken for part of
    // the path: "a/b.mp3?x=/c.d" gives "b".
    path = path.substr(0, path.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const size_t dot = path.find_last_of('.');
    // A leading dot is kept, so ".mp3" stays whole rather than becoming empty.
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), false));
}

std::unique_ptr<WebRequest> WebRequest::GetAudioClip(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), true));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto request = std::unique_ptr<WebRequest>(new WebRequest(std::move(url), false));
    request->post_ = true;
    request->postBody_ = std::move(body);
    request->SetRequestHeader("Content-Type", contentType);
    return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A line break would start a header of the caller's choosing.
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
        return;
    headers_.push_back(name + ": " + value);
}

WebRequest::WebRequest(std::string url, bool decodeAudio)
    : maxBodyBytes(MaxBodyBytesSetting()), url_(std::move(url)), decodeAudio_(decodeAudio) {}

WebRequest::~WebRequest() {
    // The transfer is shared, so it can outlive this request while the cancelled work winds down.
    if (transfer_ && !transfer_->done.load(std::memory_order_acquire)) {
        CancelTransfer(transfer_);
    }
}

void WebRequest::SendWebRequest() {
    // A non-null transfer also serves as the mark that the request was sent.
    if (transfer_) return;
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = url_;
    // A timeout too small to count in milliseconds still times out rather than waiting forever.
    transfer->timeoutMs =
        timeout > 0 ? std::max(1L, std::lround(std::min(timeout, 1e9) * 1000.0)) : 0L;
    if (Settings::Has("content.caFile")) transfer->caFile = Settings::GetString("content.caFile");
    transfer->maxBodyBytes = std::max<int64_t>(0, maxBodyBytes);
    transfer->decodeAudio = decodeAudio_;
    transfer->clipName = ClipNameOf(url_);
    transfer->post = post_;
    transfer->postBody = postBody_;
    transfer->headers = headers_;
    transfer_ = transfer;
    // Must come before the start, because a transfer may finish inside StartTransfer and call the
    // matching End there.
    BackgroundWork::Begin();  // ended by the worker when the transfer finishes or is dropped
    StartTransfer(std::move(transfer));
}

bool WebRequest::NetworkReady() { return TransportReady(); }

bool WebRequest::isDone() const {
    // Acquire pairs with the release store that ends a transfer, so the plain result fields
    // written before it are visible once this returns true.
    return transfer_ && transfer_->done.load(std::memory_order_acquire);
}

float WebRequest::downloadProgress() const {
    if (!transfer_) return 0.0f;
    if (isDone()) return 1.0f;
    const int64_t expected = transfer_->expectedBytes.load(std::memory_order_relaxed);
    const int64_t received = transfer_->receivedBytes.load(std::memory_order_relaxed);
    // While the length is unknown, progress stays at 0 and then jumps to 1 at the end.
    if (expected <= 0) return 0.0f;
    // 250 of 1000 bytes gives 0.25; the clamp covers a body longer than announced.
    return std::clamp(static_cast<float>(static_cast<double>(received) / expected), 0.0f, 1.0f);
}

WebRequest::Result WebRequest::result() const {
    return isDone() ? transfer_->result : Result::InProgress;
}

const std::string& WebRequest::error() const { return isDone() ? transfer_->error : kEmpty; }

long WebRequest::responseCode() const { return isDone() ? transfer_->responseCode : 0; }

const std::string& WebRequest::text() const { return isDone() ? transfer_->body : kEmpty; }

std::span<const uint8_t> WebRequest::bytes() const {
    // The span views the stored body without copying it, so it must not be used after the request
    // is destroyed.
    const std::string& body = text();
    return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

AudioClipPtr WebRequest::audioClip() const { return isDone() ? transfer_->clip : nullptr; }

}  // namespace engine
