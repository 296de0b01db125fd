// The social network's Graph answers, read as the SDK hands them to the game: a picture or a
// JSON document. Any bytes give a result or an error, never both; a picture kept is a PNG within
// its bounds whose file holds the answer; a JSON answer agrees with the JSON parser member for
// member, nests no deeper than its bound, and each value reads as text (a number as text that
// reads back to the same number).
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/atomic_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/social/picture.h"
#include "platform/social/social_sdk.h"

namespace {

using platform::social::JsonValue;

constexpr int kMostDepth = 65;  // the reader's 64 levels below the top

// The reader's value against the parser's, with its depth; false on any difference.
bool Agrees(const nlohmann::json& expected, const JsonValue& got, int depth) {
    if (depth > kMostDepth) return false;
    switch (expected.type()) {
        case nlohmann::json::value_t::null:
            return std::holds_alternative<std::nullptr_t>(got.value) && got.ToText().empty();
        case nlohmann::json::value_t::boolean:
            return got.ToText() == (expected.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::string:
            return std::holds_alternative<std::string>(got.value) &&
                   got.ToText() == expected.get<std::string>();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: {
            const double* d = std::get_if<double>(&got.value);
            if (!d || *d != expected.get<double>()) return false;
            const auto back = nlohmann::json::parse(got.ToText(), nullptr, false);
            return back.is_number() && back.get<double>() == *d;
        }
        case nlohmann::json::value_t::array: {
            const JsonValue::Array* items = got.AsArray();
            if (!items || items->size() != expected.size()) return false;
            for (size_t k = 0; k < items->size(); ++k)
                if (!Agrees(expected[k], (*items)[k], depth + 1)) return false;
            return true;
        }
        case nlohmann::json::value_t::object: {
            const JsonValue::Object* members = got.AsObject();
            if (!members || members->size() != expected.size()) return false;
            for (const auto& [key, item] : expected.items()) {
                const JsonValue* member = got.Get(key);
                if (!member || !Agrees(item, *member, depth + 1)) return false;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseScratchCache();
    const std::string body(reinterpret_cast<const char*>(data), size);
    const platform::social::GraphResult result = platform::social::ReadGraphAnswer(body);

    if (platform::social::IsPicture(body)) {
        FUZZ_CHECK(result.texture || !result.error.empty(), "a picture is kept or refused");
        FUZZ_CHECK(result.resultDictionary.empty() && result.rawResult.empty(),
                   "a picture is no JSON answer");
        if (result.texture) {
            FUZZ_CHECK(result.error.empty(), "a kept picture is no error");
            FUZZ_CHECK(result.texture->width >= 1 && result.texture->width <= 2048 &&
                           result.texture->height >= 1 && result.texture->height <= 2048,
                       "a kept picture within its bounds");
            FUZZ_CHECK(engine::ReadFile(result.texture->path) == body,
                       "the kept file holds the picture");
            std::error_code ec;
            std::filesystem::remove(result.texture->path, ec);
        }
        return 0;
    }
    FUZZ_CHECK(!result.texture, "only a PNG becomes a texture");
    FUZZ_CHECK(result.rawResult == body, "the answer's text is handed on as it came");
    if (!result.error.empty()) {
        FUZZ_CHECK(result.resultDictionary.empty(), "an unreadable answer has no members");
        return 0;
    }
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    FUZZ_CHECK(!parsed.is_discarded(), "only JSON is read");
    if (!parsed.is_object()) {
        FUZZ_CHECK(result.resultDictionary.empty(), "an answer other than an object has none");
        return 0;
    }
    JsonValue top;
    top.value = result.resultDictionary;
    FUZZ_CHECK(Agrees(parsed, top, 0), "the answer's members as the JSON parser reads them");
    return 0;
}
