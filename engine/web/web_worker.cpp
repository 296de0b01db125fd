/*
 * Drives the desktop transfers on one thread through a curl multi handle. The game's side only
 * appends to two queues under the mutex and wakes the thread; the loop empties the queues, gives
 * each new transfer a curl easy handle, lets curl move data and then settles what has ended. While
 * a transfer runs, curl's callbacks write into it through a raw pointer, which the shared pointer
 * in the running map keeps valid. Results are filled in before the done flag is set, and the
 * transfer's background work is ended after that.
 */
#include "engine/web/web_worker.h"

#include <string_view>
#include <utility>

#include "engine/background_work.h"

namespace engine {
namespace {

// Takes a piece of the body whole or not at all. The stored size stays within maxBodyBytes, so the
// room left cannot wrap below zero: with a limit of 10 and 8 bytes held, 2 more are taken and 3
// are refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    if (size * count > static_cast<uint64_t>(transfer->maxBodyBytes) - transfer->body.size()) {
        // Finish needs this flag, since curl itself would report only a failed write.
        transfer->bodyTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer->body.append(data, size * count);
    return size * count;
}

// curl passes header lines one at a time, for each response of a redirect chain, so a later status
// line replaces the earlier one.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        transfer->statusLine = line;
    }
    return size * count;
}

// The game may read the counters meanwhile, hence atomics; relaxed order is enough because they
// guard no other field. A nonzero return would abort the transfer.
int ReportProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<WebTransfer*>(user);
    transfer->expectedBytes.store(expected, std::memory_order_relaxed);
    transfer->receivedBytes.store(received, std::memory_order_relaxed);
    return 0;
}

bool IsHttp(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://") ||
           url.starts_with("HTTP://") || url.starts_with("HTTPS://");
}

}  // namespace

void StartTransfer(std::shared_ptr<WebTransfer> transfer) {
    WebWorker::Instance().Start(std::move(transfer));
}

void CancelTransfer(std::shared_ptr<WebTransfer> transfer) {
    WebWorker::Instance().Cancel(std::move(transfer));
}

bool TransportReady() { return CurlLibrary::LoadedInBackground(); }

WebWorker& WebWorker::Instance() {
    static WebWorker worker;
    return worker;
}

// missing_ is declared before curl_, so it already exists when Load receives its address. The
// thread starts last because Run uses multi_ at once.
WebWorker::WebWorker() : curl_(CurlLibrary::Load(&missing_)) {
    if (!curl_) return;  // every request fails with the reason
    curl_->global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_->multi_init();
    thread_ = std::thread([this] { Run(); });
}

// The join comes before the cleanup because running_ and headerLists_ belong to the thread and
// have no lock. Each easy handle leaves the multi handle before it is freed.
WebWorker::~WebWorker() {
    if (!curl_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_->multi_wakeup(multi_);
    thread_.join();
    for (auto& [easy, transfer] : running_) {
        curl_->multi_remove_handle(multi_, easy);
        curl_->easy_cleanup(easy);
        FreeHeaders(easy);
    }
    running_.clear();
    curl_->multi_cleanup(multi_);
    curl_->global_cleanup();
}

void WebWorker::Start(std::shared_ptr<WebTransfer> transfer) {
    if (!curl_) {
        // Fails in the caller's thread, with the same closing order as Finish: result and error,
        // then done, then the end of the background work.
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = "Cannot go online: " + missing_;
        transfer->done.store(true, std::memory_order_release);
        BackgroundWork::End();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        toStart_.push_back(std::move(transfer));
    }
    // Without the wakeup a new transfer could wait out the rest of the poll, up to 1 s.
    curl_->multi_wakeup(multi_);
}

// If the transfer finishes before the queue is read, Drop finds nothing, so its background work is
// not ended twice.
void WebWorker::Cancel(std::shared_ptr<WebTransfer> transfer) {
    if (!curl_) return;  // nothing was started
    {
        std::lock_guard lock(mutex_);
        toCancel_.push_back(std::move(transfer));
    }
    curl_->multi_wakeup(multi_);
}

void WebWorker::Run() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        TakeQueued();
        int stillRunning = 0;
        curl_->multi_perform(multi_, &stillRunning);
        CollectFinished();
        // Sleeps until a socket is ready, a request is queued or cancelled, or curl's own timers
        // (timeouts) are due; the 1 s bound is only a safety net.
        curl_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

// Swapping keeps the lock short: Begin and Drop work on local lists while the game can queue more.
void WebWorker::TakeQueued() {
    std::vector<std::shared_ptr<WebTransfer>> starting, cancelling;
    {
        std::lock_guard lock(mutex_);
        starting.swap(toStart_);
        cancelling.swap(toCancel_);
    }
    // Starts first: a request sent and destroyed within one frame is queued both ways.
    for (const auto& transfer : starting) Begin(transfer);
    for (const auto& transfer : cancelling) Drop(transfer);
}

// curl copies string options such as the URL, so the local string may go on return. It keeps bare
// pointers for the callbacks, the error buffer and the POST body, and the entry in running_ keeps
// those valid.
void WebWorker::Begin(const std::shared_ptr<WebTransfer>& transfer) {
    CURL* easy = curl_->easy_init();
    if (easy == nullptr) {
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = "Could not start the request";
        transfer->done.store(true, std::memory_order_release);
        BackgroundWork::End();
        return;
    }
    WebTransfer* t = transfer.get();
    const std::string url = EscapeFileUrl(t->url);
    curl_->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to make the game read one of the player's files.
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t->caFile.empty()) curl_->easy_setopt(easy, CURLOPT_CAINFO, t->caFile.c_str());
    // To curl, 0 means no time limit.
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, t->timeoutMs);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_USERAGENT, "Zarvello");
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->curlError.data());
    // Refused before the body when the server announces its length; WriteBody bounds the rest.
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBodyBytes));
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_->easy_setopt(easy, CURLOPT_HEADERDATA, t);
    curl_->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_->easy_setopt(easy, CURLOPT_XFERINFODATA, t);
    curl_->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (t->post) {
        curl_->easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this buffer; the explicit size below also lets the body hold zero
        // bytes.
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.data());
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(t->postBody.size()));
    }
    if (!t->headers.empty()) {
        curl_slist* list = nullptr;
        for (const std::string& h : t->headers) list = curl_->slist_append(list, h.c_str());
        // curl reads the list during the transfer without copying it, so it must outlive the
        // handle.
        headerLists_[easy] = list;
        curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    }
    curl_->multi_add_handle(multi_, easy);
    running_.emplace(easy, transfer);
}

// Stands in for Finish on a cancelled transfer: done stays unset, but the background work still
// has to be ended.
void WebWorker::Drop(const std::shared_ptr<WebTransfer>& transfer) {
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (it->second == transfer) {
            curl_->multi_remove_handle(multi_, it->first);
            curl_->easy_cleanup(it->first);
            FreeHeaders(it->first);
            running_.erase(it);
            BackgroundWork::End();
            return;
        }
    }
}

// The handle serves only as a map key here, so calling this after easy_cleanup is fine.
void WebWorker::FreeHeaders(CURL* easy) {
    if (auto it = headerLists_.find(easy); it != headerLists_.end()) {
        curl_->slist_free_all(it->second);
        headerLists_.erase(it);
    }
}

void WebWorker::CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Read both before Finish removes the handle, which ends the message's life.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Finish(easy, code);
    }
}

void WebWorker::Finish(CURL* easy, CURLcode code) {
    auto found = running_.find(easy);
    if (found == running_.end()) return;
    // The local pointer keeps the transfer alive once its entry is gone; a cancel taken up later
    // finds no entry.
    std::shared_ptr<WebTransfer> transfer = std::move(found->second);
    running_.erase(found);
    WebTransfer& t = *transfer;

    long status = 0;
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    if (code == CURLE_OK) {
        // curl is content with any answer; an error status is still a failed request.
        if (IsHttp(t.url) && status >= 400) {
            t.result = WebRequest::Result::ProtocolError;
            // A 404 gives the server's own line, such as "HTTP/1.1 404 Not Found", or else "HTTP
            // 404". The body is kept.
            t.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        } else {
            t.result = WebRequest::Result::Success;
        }
    } else if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.result = WebRequest::Result::ConnectionError;
        t.error = "The answer is larger than " + std::to_string(t.maxBodyBytes) +
                  " bytes, the most a request may take (setting web.maxBodyBytes)";
        // Swapping gives the memory back, where clear() would usually keep it.
        std::string().swap(t.body);
    } else {
        t.result = WebRequest::Result::ConnectionError;
        const std::string detail =
            t.curlError[0] != '\0' ? std::string(t.curlError.data()) : curl_->easy_strerror(code);
        t.error = code == CURLE_OPERATION_TIMEDOUT ? "Request timeout: " + detail : detail;
    }
    // The handle still points into the transfer, so it goes before done is set.
    curl_->multi_remove_handle(multi_, easy);
    curl_->easy_cleanup(easy);
    FreeHeaders(easy);

    // Decoding writes the clip and can turn success into failure, so it must precede done.
    if (t.result == WebRequest::Result::Success && t.decodeAudio) DecodeAudioBody(t);
    t.done.store(true, std::memory_order_release);
    BackgroundWork::End();
}

}  // namespace engine
