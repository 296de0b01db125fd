#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/record_types.h"

namespace platform::nrbf {

// What fills a member or an array slot: nothing, a primitive, or the id of an object of the graph
// (a string, a class instance or an array, whether the file wrote it inline or referred to it).
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;  // of a primitive
    int32_t objectId = 0;                      // of a reference
    uint64_t bits = 0;  // a primitive's little-endian bits, zero-extended (a Char: its code point)

    static Value Null() { return {}; }
    static Value Primitive(PrimitiveType type, uint64_t bits);
    static Value Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(int32_t v);
    static Value Int64(int64_t v);
    static Value Single(float v);
    static Value Double(double v);
    static Value Reference(int32_t id);

    bool isNull() const { return kind == Kind::Null; }
    bool isPrimitive() const { return kind == Kind::Primitive; }
    bool isReference() const { return kind == Kind::Reference; }

    // Read as the named type; the caller checks `type` first.
    bool AsBoolean() const { return bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t AsInt64() const;  // any integer type, sign-extended when it is signed
    float AsSingle() const;
    double AsDouble() const;
};

// How a class declares a member (or an array its elements).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                              // SystemClass, Class
    std::string libraryName;                            // Class

    static MemberType Primitive(PrimitiveType type) {
        return {BinaryType::Primitive, type, {}, {}};
    }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
};

// The name, library and member declarations of a class. Every object of a class shares one, so
// a file that reuses a class many times holds its names once, however long they are.
struct ClassLayout {
    std::string name;
    std::string libraryName;  // empty for a class of the .NET core library
    bool typed = true;        // whether the file declared the member types
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member when typed, else empty
};
using ClassLayoutPtr = std::shared_ptr<const ClassLayout>;

// A member as a writer names it: declaration and value together.
struct Member {
    std::string name;
    MemberType type;
    Value value;
};

// One object of the stream. The kind says which of the fields below mean something.
struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;

    // Class: its layout (shared with every other object of the class) and one value per member,
    // in the layout's order.
    ClassLayoutPtr layout;
    std::vector<Value> values;

    // String.
    std::string text;

    // Array: element type, shape and the elements in row-major order.
    MemberType elementType;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    std::vector<Value> items;

    static Object Class(int32_t id, ClassLayoutPtr layout, std::vector<Value> values);
    // A class of its own layout, made from its members (a typed layout).
    static Object Class(int32_t id, std::string className, std::string libraryName,
                        const std::vector<Member>& members);
    static Object String(int32_t id, std::string text);
    // A one-dimensional, zero-based array of primitives.
    static Object PrimitiveArray(int32_t id, PrimitiveType type, std::vector<Value> items);

    // Of a class; empty texts and no members for any other kind.
    const std::string& className() const;
    const std::string& libraryName() const;
    bool typed() const { return layout && layout->typed; }
    // The value of a member, or null when the class has no member of that name.
    const Value* FindMember(std::string_view name) const;
    // The declared type of a member, or null when it has none (untyped, or no such member).
    const MemberType* FindMemberType(std::string_view name) const;
    // An array of one dimension counted from 0 (what C# `T[]` is).
    bool isSimpleArray() const;
};

// A name from a file as a message shows it: in quotes, and cut (at a character) past 64 bytes,
// since a hostile file's class name can be as long as the file.
std::string ShownName(std::string_view name);

// The objects of one stream, by id, with the root the header names.
class Graph {
  public:
    int32_t rootId = 0;

    // Adds an object; false when its id is taken (the graph is unchanged then).
    bool Add(Object object);
    const Object* Find(int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    // The object a value refers to, or null for a null, a primitive or a dangling reference.
    const Object* Target(const Value& value) const;
    // The text of a value that refers to a string object, or null for anything else.
    const std::string* StringOf(const Value& value) const;

    // In the order they were added (for a read graph: the order of the file).
    const std::vector<Object>& objects() const { return objects_; }

  private:
    std::vector<Object> objects_;
    std::unordered_map<int32_t, size_t> index_;
};

}  // namespace platform::nrbf
