// The progress file's reader: any text gives a store or a message; a store's lists are as long as
// its ids, and a store written and read again is the same store.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/profile/progress_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto progress = progress_file::Decode(text, &error);
    if (!progress) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    const size_t n = progress->id.size();
    FUZZ_CHECK(progress->stars.size() == n && progress->favorite.size() == n &&
                   progress->gemPurchased.size() == n && progress->coinPurchased.size() == n &&
                   progress->downloaded.size() == n,
               "six lists of one length");
    const std::string written = progress_file::Encode(*progress);
    const auto again = progress_file::Decode(written, &error);
    FUZZ_CHECK(again.has_value(), "what the writer writes reads back");
    FUZZ_CHECK(again->id == progress->id && again->stars == progress->stars &&
                   again->favorite == progress->favorite &&
                   again->gemPurchased == progress->gemPurchased &&
                   again->coinPurchased == progress->coinPurchased &&
                   again->downloaded == progress->downloaded,
               "a store read back equals itself");
    FUZZ_CHECK(progress_file::Encode(*again) == written, "and is written the same way again");
    return 0;
}
