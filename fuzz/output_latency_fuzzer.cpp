// The per-output delays file, and output names as the system gives them: the input is the file's
// text, then after a NUL byte the name of the output in use (any bytes). A file is read or refused
// with a message; what is read keeps its bounds; and whatever the name, the store written after
// using it reads back with that output's delay.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/profile/output_latency_store.h"

namespace {

bool Same(const OutputLatencyStore& a, const OutputLatencyStore& b) {
    if (a.outputs().size() != b.outputs().size()) return false;
    for (size_t k = 0; k < a.outputs().size(); ++k)
        if (a.outputs()[k].name != b.outputs()[k].name ||
            a.outputs()[k].inputDelayInMilliseconds != b.outputs()[k].inputDelayInMilliseconds)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    const std::string_view output =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    std::string error;
    auto store = OutputLatencyStore::Decode(text, &error);
    if (!store) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        store.emplace();
    } else {
        FUZZ_CHECK(store->outputs().size() <= OutputLatencyStore::kMostOutputs,
                   "outputs are bounded");
        for (const auto& o : store->outputs())
            FUZZ_CHECK(o.name.size() <= OutputLatencyStore::kMostNameBytes &&
                           std::abs(o.inputDelayInMilliseconds) <= OutputLatencyStore::kMostDelayMs,
                       "every output within its bounds");
        const auto again = OutputLatencyStore::Decode(store->Encode(), &error);
        FUZZ_CHECK(again && Same(*store, *again), "a file read and written reads back the same");
    }

    const int32_t delay = static_cast<int32_t>(size % 1001) - 500;
    store->Use(output);
    store->Set(output, delay);
    const auto written = OutputLatencyStore::Decode(store->Encode(), &error);
    FUZZ_CHECK(written.has_value(), "what the writer writes reads back, whatever the name");
    FUZZ_CHECK(written->DelayFor(output) == delay, "the output finds its delay again");
    FUZZ_CHECK(Same(*store, *written), "the store read back equals itself");
    return 0;
}
