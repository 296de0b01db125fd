// The save file's stream reader: any bytes give a graph or a message, what it holds is bounded by
// the file's size (a class reused a thousand times is held once), and a graph that can be written
// reads back and is written the same way again.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/nrbf/stream_reader.h"
#include "platform/nrbf/stream_writer.h"

namespace {
using platform::nrbf::Graph;
using platform::nrbf::Object;

// Bytes of text the graph holds: strings and, once per layout, class and member names. Invalid
// UTF-8 grows by at most three times as U+FFFD.
size_t TextBytes(const Graph& g) {
    size_t bytes = 0;
    std::set<const platform::nrbf::ClassLayout*> layouts;
    for (const Object& o : g.objects()) {
        bytes += o.text.size() + o.elementType.className.size() + o.elementType.libraryName.size();
        if (o.layout && layouts.insert(o.layout.get()).second) {
            bytes += o.layout->name.size() + o.layout->libraryName.size();
            for (const auto& name : o.layout->memberNames) bytes += name.size();
            for (const auto& type : o.layout->memberTypes)
                bytes += type.className.size() + type.libraryName.size();
        }
    }
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto graph = platform::nrbf::ReadStream(bytes, &error);
    if (!graph) {
        FUZZ_CHECK(!error.empty(), "a refused stream says why");
        FUZZ_CHECK(error.size() < 1000, "a message of a sane length");
        return 0;
    }
    FUZZ_CHECK(graph->Root() != nullptr, "a graph has its root");
    FUZZ_CHECK(graph->objects().size() <= size / 5, "every object takes bytes of the file");
    FUZZ_CHECK(TextBytes(*graph) <= 3 * size, "texts are held once");
    size_t values = 0;
    for (const Object& o : graph->objects()) values += o.values.size() + o.items.size();
    FUZZ_CHECK(values <= 64 * size, "values bounded by the file's size");

    const auto written = platform::nrbf::WriteStream(*graph, &error);
    if (!written) return 0;  // a graph the writer does not take (a Decimal, an odd shape) is fine
    const auto again = platform::nrbf::ReadStream(*written, &error);
    FUZZ_CHECK(again.has_value(), "what the writer writes reads back");
    const auto rewritten = platform::nrbf::WriteStream(*again, &error);
    FUZZ_CHECK(rewritten && *rewritten == *written, "and is written the same way again");
    return 0;
}
