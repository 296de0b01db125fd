/*
 * Stores the progress lists as JSON and rebuilds them with every item checked. Decode works in two
 * passes over the fields: the first reads the lists that are present, the second compares their
 * lengths with that of id. The second is needed because an entry is one position across all the
 * lists, so a shorter list would be indexed past its end. A Progress is handed out only when both
 * passes succeed.
 */
#include "game/profile/progress_file.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/json/json_utility.h"

namespace progress_file {
namespace {

// On failure `error` names the exact item, such as "stars[3]: expected an integer", and `out`
// holds the items read so far, so the caller must discard it.
template <class E>
bool ReadList(const nlohmann::json& j, const char* name, std::vector<E>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string(name) + ": expected an array";
        return false;
    }
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& item = j[i];
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if constexpr (std::is_same_v<E, bool>) {
            // The comma expression stores the message first and then returns false.
            if (!item.is_boolean()) return error = where + ": expected true or false", false;
            out.push_back(item.get<bool>());
        } else {
            // A number written with a fraction, even 2.0, is not an integer to the library and is
            // refused.
            if (!item.is_number_integer()) return error = where + ": expected an integer", false;
            // A number past int32 would wrap into some other song's id.
            const bool fits = item.is_number_unsigned()
                                  ? item.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                  : item.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        item.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            // The parser keeps non-negative integers as unsigned and negative ones as signed,
            // hence the two tests: 3000000000 fails the first, -5 passes the second.
            if (!fits) return error = where + ": out of range", false;
            out.push_back(static_cast<E>(item.get<int64_t>()));
        }
    }
    return true;
}

}  // namespace

std::string Encode(const Progress& progress) { return engine::json::ToJson(progress); }

std::optional<Progress> Decode(std::string_view text, std::string* error) {
    std::string message;
    auto fail = [&](std::string why) -> std::optional<Progress> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The last argument turns exceptions off, so bad text gives a discarded value to test for.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    Progress progress;
    bool ok = true;
    progress.VisitFields([&](const char* name, auto& list) {
        if (!ok) return;
        auto it = j.find(name);
        // An absent list stays empty, so the length check below accepts it only if id is empty as
        // well.
        if (it != j.end()) ok = ReadList(*it, name, list, message);
    });
    if (!ok) return fail(message);
    const size_t count = progress.id.size();
    bool equal = true;
    progress.VisitFields(
        [&](const char*, const auto& list) { equal = equal && list.size() == count; });
    if (!equal)
        return fail("its lists are not all as long as id (" + std::to_string(count) + " entries)");
    return progress;
}

}  // namespace progress_file
