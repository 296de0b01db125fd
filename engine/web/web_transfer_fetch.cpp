// The transfers of a browser page: the browser's fetch (emscripten's fetch API) in place of curl.
// Everything runs on the page's one thread: fetch calls back between frames, so a transfer's
// fields are never touched by two at once. A file:// address names a file of the page's own file
// system (the packed assets, the data folder), read at once.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/background_work.h"
#include "engine/storage/atomic_file.h"
#include "engine/web/web_transfer.h"

namespace engine {
namespace {

// A fetch's user data is the transfer's number, never a pointer, so a callback that comes after a
// cancel finds nothing instead of a freed transfer.
struct Running {
    std::shared_ptr<WebTransfer> transfer;
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;      // kept alive while the fetch runs
    std::vector<const char*> headerPointers;  // name, value, ..., null
};
std::unordered_map<uintptr_t, Running> running;
uintptr_t nextId = 1;

bool IsHttp(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://") ||
           url.starts_with("HTTP://") || url.starts_with("HTTPS://");
}

int FromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// address, its escapes decoded.
std::string FilePath(std::string_view url) {
    url.remove_prefix(std::string_view("file://").size());
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && FromHex(url[i + 1]) >= 0 &&
            FromHex(url[i + 2]) >= 0) {
            path.push_back(static_cast<char>(FromHex(url[i + 1]) * 16 + FromHex(url[i + 2])));
            i += 2;
        } else {
            path.push_back(url[i]);
        }
    }
    return path;
}

void Finish(WebTransfer& t) {
    if (t.result == WebRequest::Result::Success && t.decodeAudio) DecodeAudioBody(t);
    t.done.store(true, std::memory_order_release);
    BackgroundWork::End();
}

std::string TooLarge(const WebTransfer& t) {
    return "The answer is larger than " + std::to_string(t.maxBodyBytes) +
           " bytes, the most a request may take (setting web.maxBodyBytes)";
}

// Takes the transfer of a finished fetch out of the running ones and closes the fetch.
std::shared_ptr<WebTransfer> TakeFinished(emscripten_fetch_t* fetch) {
    const auto id = reinterpret_cast<uintptr_t>(fetch->userData);
    auto found = running.find(id);
    if (found == running.end()) {
        emscripten_fetch_close(fetch);
        return nullptr;
    }
    std::shared_ptr<WebTransfer> transfer = std::move(found->second.transfer);
    running.erase(found);
    return transfer;
}

void OnSuccess(emscripten_fetch_t* fetch) {
    std::shared_ptr<WebTransfer> transfer = TakeFinished(fetch);
    if (!transfer) return;
    WebTransfer& t = *transfer;
    t.responseCode = fetch->status;
    if (fetch->numBytes > static_cast<uint64_t>(t.maxBodyBytes)) {
        t.result = WebRequest::Result::ConnectionError;
        t.error = TooLarge(t);
    } else {
        t.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        t.receivedBytes.store(static_cast<int64_t>(fetch->numBytes), std::memory_order_relaxed);
        if (fetch->status >= 400) {
            t.result = WebRequest::Result::ProtocolError;
            t.error = "HTTP " + std::to_string(fetch->status) +
                      (fetch->statusText[0] ? std::string(" ") + fetch->statusText : "");
        } else {
            t.result = WebRequest::Result::Success;
        }
    }
    emscripten_fetch_close(fetch);
    Finish(t);
}

void OnError(emscripten_fetch_t* fetch) {
    std::shared_ptr<WebTransfer> transfer = TakeFinished(fetch);
    if (!transfer) return;
    WebTransfer& t = *transfer;
    t.responseCode = fetch->status;
    if (fetch->status >= 400) {
        // The browser reports an error status as a failed fetch; the server did answer.
        t.result = WebRequest::Result::ProtocolError;
        t.error = "HTTP " + std::to_string(fetch->status) +
                  (fetch->statusText[0] ? std::string(" ") + fetch->statusText : "");
        t.body.assign(fetch->data ? fetch->data : "",
                      fetch->data ? std::min<size_t>(fetch->numBytes, t.maxBodyBytes) : 0);
    } else {
        t.result = WebRequest::Result::ConnectionError;
        t.responseCode = 0;
        t.error = fetch->status == 0 && t.timeoutMs > 0
                      ? "Request timeout or no answer from " + t.url
                      : "No answer from " + t.url;
    }
    emscripten_fetch_close(fetch);
    Finish(t);
}

void OnProgress(emscripten_fetch_t* fetch) {
    const auto id = reinterpret_cast<uintptr_t>(fetch->userData);
    auto found = running.find(id);
    if (found == running.end()) return;
    WebTransfer& t = *found->second.transfer;
    const auto received = static_cast<int64_t>(fetch->dataOffset + fetch->numBytes);
    t.expectedBytes.store(static_cast<int64_t>(fetch->totalBytes), std::memory_order_relaxed);
    t.receivedBytes.store(received, std::memory_order_relaxed);
    // A server that announces, or sends, more than the request may take is cut off at once.
    if (static_cast<int64_t>(fetch->totalBytes) > t.maxBodyBytes || received > t.maxBodyBytes) {
        std::shared_ptr<WebTransfer> transfer = std::move(found->second.transfer);
        running.erase(found);
        emscripten_fetch_close(fetch);
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = TooLarge(*transfer);
        Finish(*transfer);
    }
}

void ReadLocalFile(WebTransfer& t) {
    std::string why;
    if (auto bytes = ReadFileAtMost(FilePath(t.url), static_cast<size_t>(t.maxBodyBytes), &why)) {
        t.body = std::move(*bytes);
        t.result = WebRequest::Result::Success;
    } else {
        t.result = WebRequest::Result::ConnectionError;
        t.error = why;
    }
    Finish(t);
}

}  // namespace

void StartTransfer(std::shared_ptr<WebTransfer> transfer) {
    WebTransfer& t = *transfer;
    if (t.url.starts_with("file://")) return ReadLocalFile(t);
    if (!IsHttp(t.url)) {
        t.result = WebRequest::Result::ConnectionError;
        t.error = "Unsupported address: " + t.url;
        return Finish(t);
    }
    const uintptr_t id = nextId++;
    Running& r = running[id];
    r.transfer = std::move(transfer);
    for (const std::string& line : t.headers) {
        const size_t colon = line.find(':');
        r.headerText.push_back(line.substr(0, colon));
        r.headerText.push_back(colon + 2 <= line.size() ? line.substr(colon + 2) : "");
    }
    for (const std::string& text : r.headerText) r.headerPointers.push_back(text.c_str());
    r.headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = reinterpret_cast<void*>(id);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, t.timeoutMs));
    attr.requestHeaders = r.headerPointers.data();
    if (t.post) {
        attr.requestData = t.postBody.data();
        attr.requestDataSize = t.postBody.size();
    }
    // The fetch may call back before it returns (an address the browser refuses at once).
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, t.url.c_str());
    if (auto found = running.find(id); found != running.end()) found->second.fetch = fetch;
}

void CancelTransfer(std::shared_ptr<WebTransfer> transfer) {
    for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->second.transfer != transfer) continue;
        emscripten_fetch_t* fetch = it->second.fetch;
        running.erase(it);
        if (fetch) emscripten_fetch_close(fetch);  // aborts the browser's request
        BackgroundWork::End();
        return;
    }
}

bool TransportReady() { return true; }  // the browser's own fetch

}  // namespace engine
