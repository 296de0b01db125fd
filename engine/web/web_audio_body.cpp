/*
 * Turns a received audio body into a clip; a failed decode overwrites the transfer's earlier
 * success, with a fixed message when the decoder gives none.
 */
#include "engine/resources.h"
#include "engine/web/web_transfer.h"

namespace engine {

void DecodeAudioBody(WebTransfer& transfer) {
    std::string error;
    transfer.clip = Resources::DecodeBytes(".mp3", transfer.body, transfer.clipName, &error);
    if (!transfer.clip) {
        transfer.result = WebRequest::Result::DataProcessingError;
        transfer.error = error.empty() ? "The body is not MPEG audio" : error;
    }
}

}  // namespace engine
