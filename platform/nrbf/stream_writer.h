#pragma once
#include <optional>
#include <string>

#include "platform/nrbf/graph.h"

namespace platform::nrbf {

// Writes a graph the way .NET's BinaryFormatter writes one object: a header naming the root, each
// library just before the first class that needs it, the root's class record with its member
// names and types and then its values, strings in place the first time they appear and as member
// references after that, other objects as references, written after the root in the order they
// were first referred to, then MessageEnd. Ids are renumbered in the order .NET gives them: the
// root 1, its library 2, then every string, array and object as it is met.
//
// A graph this cannot write (a dangling reference, a primitive where its member's type says
// otherwise, an array whose elements do not fill its shape) gives nothing and a message.
std::optional<std::string> WriteStream(const Graph& graph, std::string* error = nullptr);

}  // namespace platform::nrbf
