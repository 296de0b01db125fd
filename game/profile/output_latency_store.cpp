/*
 * Remembers an input delay for each audio output and keeps the list in a small JSON file. The list
 * runs from the most recently used output to the least, and its front entry is the current one:
 * lookups fall back to it, Use moves an output there and Set then writes to it. Load and Save pass
 * the whole list through Decode and Encode, and changes stay in memory until Save is called.
 */
#include "game/profile/output_latency_store.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "platform/nrbf/byte_reader.h"

namespace {

// The system names the output, in bytes that need not be UTF-8: what is not becomes U+FFFD, so
// the file stays JSON. A name too long for the file is kept by its first bytes, cut where a
// character begins.
std::string KeyOf(std::string_view output) {
    // Cleaned before it is measured, because a replaced byte grows to the three bytes of U+FFFD
    // and can push a name over the limit.
    std::string name = platform::nrbf::SanitizeUtf8(output);
    if (name.size() <= OutputLatencyStore::kMostNameBytes) return name;
    // name[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back to that character's lead byte and the whole
    // character goes.
    size_t cut = OutputLatencyStore::kMostNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

}  // namespace

std::string OutputLatencyStore::Path() { return engine::Paths::persistentDataPath() + kFile; }

OutputLatencyStore OutputLatencyStore::Load() {
    const std::string path = Path();
    std::error_code ec;
    // No file yet is a normal start, so it gives an empty store without an error in the log.
    if (!std::filesystem::exists(path, ec)) return {};
    std::string error;
    std::optional<OutputLatencyStore> store;
    if (auto bytes = engine::ReadFileAtMost(path, kMostFileBytes, &error))
        store = Decode(*bytes, &error);
    if (store) return *store;
    // Reached both when the read fails and when Decode refuses the content. The file is moved away
    // so that the next Save does not overwrite it.
    const std::string aside = engine::MoveAside(path, kUnreadableSuffix);
    engine::LogError("Audio latency file " + path + " cannot be read (" + error + ")" +
                     (aside.empty() ? " and could not be moved aside" : "; kept as " + aside) +
                     "; every audio output starts from 0 ms");
    return {};
}

bool OutputLatencyStore::Save() const {
    std::string error;
    if (engine::WriteFileAtomic(Path(), Encode(), &error)) return true;
    engine::LogError("Audio latency was not saved: " + error);
    return false;
}

// An output not in the list gets the delay of the one used last, and 0 when the list is empty.
int32_t OutputLatencyStore::DelayFor(std::string_view output) const {
    const std::string key = KeyOf(output);
    for (const Output& o : outputs_)
        if (o.name == key) return o.inputDelayInMilliseconds;
    return outputs_.empty() ? 0 : outputs_.front().inputDelayInMilliseconds;
}

// Returns whether the list changed, so false means the output was already at the front.
bool OutputLatencyStore::Use(std::string_view output) {
    const std::string key = KeyOf(output);
    auto it = std::find_if(outputs_.begin(), outputs_.end(),
                           [&](const Output& o) { return o.name == key; });
    // In an empty list begin() equals end(), so the second test keeps "not found" from passing as
    // "already first".
    if (it == outputs_.begin() && it != outputs_.end()) return false;
    if (it != outputs_.end()) {
        // Moves one entry forward and keeps the order of the rest: A B C with C used becomes C A
        // B.
        std::rotate(outputs_.begin(), it, it + 1);
        return true;
    }
    // DelayFor runs before the insertion, so a new output inherits the delay of the previous front
    // entry.
    outputs_.insert(outputs_.begin(), Output{key, DelayFor(key)});
    // Drops the least recently used entry; Decode refuses a longer list, so the saved file would
    // not load again.
    if (outputs_.size() > kMostOutputs) outputs_.resize(kMostOutputs);
    return true;
}

void OutputLatencyStore::Set(std::string_view output, int32_t delayMs) {
    // Afterwards the list is not empty and this output is its front, which the next line relies
    // on.
    Use(output);
    outputs_.front().inputDelayInMilliseconds = std::clamp(delayMs, -kMostDelayMs, kMostDelayMs);
}

std::string OutputLatencyStore::Encode() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Output& o : outputs_)
        list.push_back(
            {{"name", o.name}, {"inputDelayInMilliseconds", o.inputDelayInMilliseconds}});
    nlohmann::ordered_json j;
    j["lastOutput"] = outputs_.empty() ? std::string() : outputs_.front().name;
    j["outputs"] = std::move(list);
    return j.dump() + "\n";
}

// All or nothing: the first broken rule ends the reading with its reason, and no partly filled
// store is returned.
std::optional<OutputLatencyStore> OutputLatencyStore::Decode(std::string_view text,
                                                             std::string* error) {
    auto fail = [&](std::string why) -> std::optional<OutputLatencyStore> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMostFileBytes)
        return fail("larger than " + std::to_string(kMostFileBytes) + " bytes");
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    const auto last = j.find("lastOutput");
    const auto list = j.find("outputs");
    if (last == j.end() || !last->is_string()) return fail("lastOutput: expected a text");
    if (list == j.end() || !list->is_array()) return fail("outputs: expected an array");
    if (list->size() > kMostOutputs)
        return fail("outputs: more than " + std::to_string(kMostOutputs) + " entries");
    OutputLatencyStore store;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string where = "outputs[" + std::to_string(i) + "]";
        if (!item.is_object()) return fail(where + ": expected an object");
        const auto name = item.find("name");
        const auto delay = item.find("inputDelayInMilliseconds");
        if (name == item.end() || !name->is_string()) return fail(where + ".name: expected a text");
        if (name->get_ref<const std::string&>().size() > kMostNameBytes)
            return fail(where + ".name: longer than " + std::to_string(kMostNameBytes) + " bytes");
        if (delay == item.end() || !delay->is_number_integer())
            return fail(where + ".inputDelayInMilliseconds: expected a whole number");
        // Non-negative numbers are parsed as unsigned and compared as such: 18446744073709551615
        // read as a signed value would turn into -1 and seem in range.
        const bool inRange = delay->is_number_unsigned()
                                 ? delay->get<uint64_t>() <= static_cast<uint64_t>(kMostDelayMs)
                                 : std::abs(delay->get<int64_t>()) <= kMostDelayMs;
        if (!inRange)
            return fail(where + ".inputDelayInMilliseconds: outside -" +
                        std::to_string(kMostDelayMs) + " to " + std::to_string(kMostDelayMs));
        Output o{name->get<std::string>(), static_cast<int32_t>(delay->get<int64_t>())};
        // Lookups stop at the first match, so a second entry of the same name could never be
        // reached.
        for (const Output& seen : store.outputs_)
            if (seen.name == o.name) return fail(where + ": \"" + o.name + "\" is listed twice");
        store.outputs_.push_back(std::move(o));
    }
    const std::string& lastName = last->get_ref<const std::string&>();
    // Encode writes the front entry's name here, or an empty text for an empty list; anything else
    // means the two parts of the file disagree.
    if (store.outputs_.empty() ? !lastName.empty() : lastName != store.outputs_.front().name)
        return fail("lastOutput: \"" + lastName + "\" is not the first of the outputs");
    return store;
}
