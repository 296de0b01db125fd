#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nrbf/graph.h"

namespace platform::nrbf {

// Caps that keep a hostile file from making the reader allocate or recurse without bound. A save
// file holds a few dozen values; the defaults leave room for far larger records. Besides the cap,
// the work is bounded by the file's size: at most 64 values per byte, each object costing 16
// (strings and class names are held once, as the file has them).
struct ReadLimits {
    size_t maxValues = size_t{1} << 20;  // members, array elements and objects in the whole stream
    int maxDepth = 64;                   // objects written inline inside other objects
};

// Reads one serialised object graph (a stream header, the records, MessageEnd) into a graph with
// every reference resolved. Any library name is accepted, object ids may come in any order, and
// objects may refer to objects written later. On anything that is not such a stream (truncated,
// unknown records, a reference to an object the file never defines, a limit passed) it returns
// nothing and leaves a message in `error`.
std::optional<Graph> ReadStream(std::string_view bytes, std::string* error = nullptr,
                                const ReadLimits& limits = {});

}  // namespace platform::nrbf
