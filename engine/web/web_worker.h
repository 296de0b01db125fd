#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/curl_library.h"
#include "engine/web/web_transfer.h"

namespace engine {

// One background thread drives every transfer through a curl multi handle, so any number of
// requests costs one thread, and a cancelled request is dropped between two steps of the loop
// without the game waiting for it. Started on first use, stopped and joined at exit.
class WebWorker {
  public:
    static WebWorker& Instance();

    void Start(std::shared_ptr<WebTransfer> transfer);
    // Drops a transfer that has not finished; it will never be marked done.
    void Cancel(std::shared_ptr<WebTransfer> transfer);

    ~WebWorker();

  private:
    WebWorker();
    void Run();
    void TakeQueued();
    void Begin(const std::shared_ptr<WebTransfer>& transfer);
    void Drop(const std::shared_ptr<WebTransfer>& transfer);
    void CollectFinished();
    void Finish(CURL* easy, CURLcode code);
    void FreeHeaders(CURL* easy);

    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> toStart_;
    std::vector<std::shared_ptr<WebTransfer>> toCancel_;
    bool stopping_ = false;

    std::string missing_;                // why libcurl cannot be loaded
    const CurlLibrary* curl_ = nullptr;  // null when it cannot
    CURLM* multi_ = nullptr;
    // Owned by the thread: the easy handle of each running transfer.
    std::unordered_map<CURL*, std::shared_ptr<WebTransfer>> running_;
    std::unordered_map<CURL*, curl_slist*> headerLists_;  // the extra headers of a running transfer
    std::thread thread_;
};

}  // namespace engine
