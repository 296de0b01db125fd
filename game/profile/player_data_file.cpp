/*
 * Converts a PlayerData to a byte stream and back through a Graph of objects. Both directions walk
 * the record with VisitFields and branch on the field's C++ type, so what Encode writes for a type
 * and what Decode accepts for it must be changed together. Encode puts plain values into the root
 * class itself, and strings and lists into objects of their own that the root refers to by id.
 * Decode checks the root's kind and name, then each member's type before its value is used, and
 * gives up the whole record at the first mismatch.
 */
#include "game/profile/player_data_file.h"

#include <cassert>
#include <type_traits>

#include "platform/nrbf/stream_reader.h"
#include "platform/nrbf/stream_writer.h"

namespace player_data_file {
namespace {

using platform::nrbf::Graph;
using platform::nrbf::MemberType;
using platform::nrbf::Object;
using platform::nrbf::PrimitiveType;
using platform::nrbf::Value;

// Written as the root's class name and required of it on reading, so changing it makes the
// existing saves fail to decode.
constexpr const char* kClassName = "PlayerData";

// The shortest length an array member must have for the profile to fill its own from it.
size_t MinimumLength(std::string_view member) { return member == "completedQuests" ? 20 : 8; }

// Picks the wire type at compile time. The condition of the assertion depends on T, so it fires
// when an unsupported type is really used and not as soon as the template is parsed.
template <class T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, float>)
        return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>)
        return PrimitiveType::Double;
    else
        static_assert(sizeof(T) == 0, "not a primitive of the save file");
}

// The last branch takes whatever is not one of the first three types as a double. Encode also asks
// PrimitiveOf about the same type, and that is what stops an unsupported one from compiling.
template <class T>
Value ValueOf(T v) {
    if constexpr (std::is_same_v<T, bool>)
        return Value::Boolean(v);
    else if constexpr (std::is_same_v<T, int32_t>)
        return Value::Int32(v);
    else if constexpr (std::is_same_v<T, float>)
        return Value::Single(v);
    else
        return Value::Double(v);
}

// The value must already be known to hold a T: Decode compares its type with PrimitiveOf<T>()
// before it comes here.
template <class T>
T FromValue(const Value& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.AsBoolean();
    else if constexpr (std::is_same_v<T, int32_t>)
        return v.AsInt32();
    else if constexpr (std::is_same_v<T, float>)
        return v.AsSingle();
    else
        return v.AsDouble();
}

// Lets the visitors send vectors to the array branch, with the element type taken from value_type.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

}  // namespace

std::string Encode(const PlayerData& data, const std::string& libraryName) {
    Graph graph;
    graph.rootId = 1;
    std::vector<platform::nrbf::Member> members;
    std::vector<Object> others;  // strings and arrays, added once the root is complete
    // The root has id 1, so the rest count from 2. An id is used up only when an object is made: a
    // list, an absent text and another list get 2, none and 3.
    int32_t nextId = 2;
    data.VisitFields([&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        platform::nrbf::Member m;
        m.name = name;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            m.type = MemberType::String();
            // An absent text makes no object and leaves the value as constructed. A text that is
            // present but empty still gets a string object, so the two stay distinct.
            if (field) {
                others.push_back(Object::String(nextId, *field));
                m.value = Value::Reference(nextId++);
            }
        } else if constexpr (IsList<T>::value) {
            using E = typename T::value_type;
            std::vector<Value> items;
            items.reserve(field.size());
            // Naming E rather than auto matters for a std::vector<bool>, whose elements are
            // proxies: ValueOf needs a real bool to choose its branch.
            for (E v : field) items.push_back(ValueOf(v));
            m.type = MemberType::PrimitiveArray(PrimitiveOf<E>());
            others.push_back(Object::PrimitiveArray(nextId, PrimitiveOf<E>(), std::move(items)));
            // The object above was given the same id before this increment, which is what ties the
            // reference to it.
            m.value = Value::Reference(nextId++);
        } else {
            m.type = MemberType::Primitive(PrimitiveOf<T>());
            m.value = ValueOf(field);
        }
        members.push_back(std::move(m));
    });
    // The root goes in first and the others follow in the order of their ids, which is the order
    // of the fields.
    graph.Add(Object::Class(1, kClassName, libraryName, members));
    for (auto& o : others) graph.Add(std::move(o));
    std::string error;
    std::optional<std::string> bytes = platform::nrbf::WriteStream(graph, &error);
    assert(bytes && "a PlayerData graph is always writable");
    // With assertions compiled out, a failed write reaches the caller as an empty string.
    return bytes ? std::move(*bytes) : std::string();
}

std::optional<PlayerData> Decode(std::string_view bytes, std::string* error) {
    std::string message;
    // The caller may pass a null error pointer; the reason is then dropped.
    auto fail = [&](std::string why) -> std::optional<PlayerData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::optional<Graph> graph = platform::nrbf::ReadStream(bytes, &message);
    if (!graph) return fail(message);
    const Object* root = graph->Root();
    // The kind is tested first, so className() is asked only of an object that is a class, here
    // and in the message below.
    if (root->kind != Object::Kind::Class || root->className() != kClassName)
        return fail("the stream holds " +
                    (root->kind == Object::Kind::Class
                         ? "a " + platform::nrbf::ShownName(root->className())
                         : std::string("no class")) +
                    ", not a PlayerData");

    PlayerData data;
    data.VisitFields([&](const char* name, auto& field) {
        // The walk cannot be left early, so a non-empty message serves as the failure flag: the
        // remaining fields are skipped and the first reason is the one reported.
        if (!message.empty()) return;
        using T = std::decay_t<decltype(field)>;
        const Value* found = root->FindMember(name);
        if (!found) {
            message = std::string("member ") + name + " is missing";
            return;
        }
        const Value& v = *found;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // Null has to be handled before StringOf, because an absent text is valid while a
            // value that leads to no string is an error.
            if (v.isNull()) return field.reset();
            const std::string* text = graph->StringOf(v);
            if (!text)
                message = std::string("member ") + name + " is not a string";
            else
                field = *text;
        } else if constexpr (IsList<T>::value) {
            using E = typename T::value_type;
            const Object* array = graph->Target(v);
            // The element type must match exactly, with no conversion: an Int32 array for a list
            // of doubles is refused. The null test comes first because the later ones read the
            // array.
            if (!array || !array->isSimpleArray() ||
                array->elementType.binaryType != platform::nrbf::BinaryType::Primitive ||
                array->elementType.primitiveType != PrimitiveOf<E>()) {
                message = std::string("member ") + name + " is not an array of " +
                          std::string(platform::nrbf::Name(PrimitiveOf<E>()));
                return;
            }
            // This is a lower bound and not a fixed size: completedQuests with 19 entries is
            // refused, while 25 entries are all kept.
            if (array->items.size() < MinimumLength(name)) {
                message = std::string("member ") + name + " has " +
                          std::to_string(array->items.size()) + " entries, fewer than " +
                          std::to_string(MinimumLength(name));
                return;
            }
            field.clear();
            field.reserve(array->items.size());
            for (const Value& item : array->items) field.push_back(FromValue<E>(item));
        } else {
            if (!v.isPrimitive() || v.type != PrimitiveOf<T>()) {
                message = std::string("member ") + name + " is not a " +
                          std::string(platform::nrbf::Name(PrimitiveOf<T>()));
                return;
            }
            field = FromValue<T>(v);
        }
    });
    // The fields read before a failure are thrown away with the record, so the caller never gets a
    // half-filled one.
    if (!message.empty()) return fail(message);
    return data;
}

}  // namespace player_data_file
