// The save file as the game reads it: any bytes give a record or a message, and a record
// encoded and decoded again is the same record, field by field (texts that are null stay null).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/profile/player_data_file.h"
#include "game/profile/player_data_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto record = player_data_file::Decode(bytes, &error);
    if (!record) {
        FUZZ_CHECK(!error.empty(), "a refused save says why");
        FUZZ_CHECK(error.size() < 1000, "a message of a sane length");
        return 0;
    }
    const std::string encoded = player_data_file::Encode(*record, "Fuzz");
    const auto again = player_data_file::Decode(encoded, &error);
    FUZZ_CHECK(again.has_value(), "an encoded record decodes");
    FUZZ_CHECK(PlayerDataToJson(*again) == PlayerDataToJson(*record),
               "a record survives its round trip");
    FUZZ_CHECK(player_data_file::Encode(*again, "Fuzz") == encoded,
               "and encodes the same way again");
    return 0;
}
