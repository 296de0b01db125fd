// The update document the intro fetches: any text gives the newest release's description,
// version and address, or a reason and the record left as it was. Each field is the document's
// string member of that name, and empty when there is none.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/services/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UpgradeSystem::GameData read{"before", "0.0.0", "https://before.example/"};
    std::string error;
    if (!UpgradeSystem::GameData::FromJson(text, read, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused document says why");
        FUZZ_CHECK(read.Description == "before" && read.Version == "0.0.0" &&
                       read.Url == "https://before.example/",
                   "a refused document leaves the record as it was");
        return 0;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(j.is_object(), "only a JSON object is read");
    auto member = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    FUZZ_CHECK(read.Description == member("Description") && read.Version == member("Version") &&
                   read.Url == member("Url"),
               "each field is its string member, or empty");
    return 0;
}
