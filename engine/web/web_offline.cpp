// The transfers of a desktop build made without libcurl's headers: the game runs, offline.
#include <memory>

#include "engine/background_work.h"
#include "engine/web/web_transfer.h"

namespace engine {

void StartTransfer(std::shared_ptr<WebTransfer> transfer) {
    transfer->result = WebRequest::Result::ConnectionError;
    transfer->error = "Cannot go online: the game was built without libcurl";
    transfer->done.store(true, std::memory_order_release);
    BackgroundWork::End();
}

void CancelTransfer(std::shared_ptr<WebTransfer>) {}  // every transfer ends as it starts

bool TransportReady() { return true; }

}  // namespace engine
