/*
 * Makes values and objects of each kind, and finds objects by id and members by name. The
 * factories set the kind together with the fields that belong to it and leave the others at their
 * defaults. A Graph keeps its objects in a vector and maps ids to positions in it; Target and
 * StringOf follow a reference through Find. The pointers these lookups return lead into that
 * vector, so a later Add can invalidate them.
 */
#include "platform/nrbf/graph.h"

#include "engine/compat/bit_cast.h"

namespace platform::nrbf {

Value Value::Primitive(PrimitiveType type, uint64_t bits) {
    Value v;
    v.kind = Kind::Primitive;
    v.type = type;
    v.bits = bits;
    return v;
}

// Goes through uint32_t so the upper half stays zero: -1 is stored as 0xFFFFFFFF, the same bits a
// four-byte read gives.
Value Value::Int32(int32_t v) { return Primitive(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
Value Value::Int64(int64_t v) { return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
Value Value::Single(float v) {
    return Primitive(PrimitiveType::Single, engine::bit_cast<uint32_t>(v));
}
Value Value::Double(double v) {
    return Primitive(PrimitiveType::Double, engine::bit_cast<uint64_t>(v));
}

Value Value::Reference(int32_t id) {
    Value v;
    v.kind = Kind::Reference;
    v.objectId = id;
    return v;
}

// Narrowing to the type's own width first brings the sign back: an SByte with bits 0xFF becomes
// -1. Unsigned types are already zero-extended and pass through, so a UInt64 above 2^63 - 1 comes
// out negative.
int64_t Value::AsInt64() const {
    switch (type) {
        case PrimitiveType::SByte:
            return static_cast<int8_t>(bits);
        case PrimitiveType::Int16:
            return static_cast<int16_t>(bits);
        case PrimitiveType::Int32:
            return static_cast<int32_t>(bits);
        default:
            return static_cast<int64_t>(bits);
    }
}

float Value::AsSingle() const { return engine::bit_cast<float>(static_cast<uint32_t>(bits)); }
double Value::AsDouble() const { return engine::bit_cast<double>(bits); }

Object Object::Class(int32_t id, ClassLayoutPtr layout, std::vector<Value> values) {
    Object o;
    o.kind = Kind::Class;
    o.id = id;
    o.layout = std::move(layout);
    o.values = std::move(values);
    return o;
}

Object Object::Class(int32_t id, std::string className, std::string libraryName,
                     const std::vector<Member>& members) {
    // The layout keeps its default `typed = true`, which holds because each member adds a type
    // next to its name.
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::move(className);
    layout->libraryName = std::move(libraryName);
    std::vector<Value> values;
    values.reserve(members.size());
    for (const Member& m : members) {
        layout->memberNames.push_back(m.name);
        layout->memberTypes.push_back(m.type);
        values.push_back(m.value);
    }
    return Class(id, std::move(layout), std::move(values));
}

Object Object::String(int32_t id, std::string text) {
    Object o;
    o.kind = Kind::String;
    o.id = id;
    o.text = std::move(text);
    return o;
}

Object Object::PrimitiveArray(int32_t id, PrimitiveType type, std::vector<Value> items) {
    Object o;
    o.kind = Kind::Array;
    o.id = id;
    o.elementType = MemberType::Primitive(type);
    o.lengths = {static_cast<int32_t>(items.size())};
    o.lowerBounds = {0};
    o.items = std::move(items);
    return o;
}

namespace {
// Lets className and libraryName return a reference when an object has no layout.
const std::string kNoName;

// The position of a member in its layout, or npos.
size_t MemberIndex(const Object& o, std::string_view name) {
    if (o.kind != Object::Kind::Class || !o.layout) return std::string::npos;
    const auto& names = o.layout->memberNames;
    // Stops at the shorter of the two lists, so the index is valid in `values`; with repeated
    // names the first wins.
    for (size_t i = 0; i < names.size() && i < o.values.size(); ++i)
        if (names[i] == name) return i;
    return std::string::npos;
}
}  // namespace

std::string ShownName(std::string_view name) {
    constexpr size_t kMostBytes = 64;
    if (name.size() <= kMostBytes) return "\"" + std::string(name) + "\"";
    size_t cut = kMostBytes;
    // With a three-byte character starting at byte 63, the cut steps back from 64 to 63 and drops
    // it whole.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a character
    return "\"" + std::string(name.substr(0, cut)) + "...\" (" + std::to_string(name.size()) +
           " bytes)";
}

const std::string& Object::className() const { return layout ? layout->name : kNoName; }
const std::string& Object::libraryName() const { return layout ? layout->libraryName : kNoName; }

const Value* Object::FindMember(std::string_view name) const {
    const size_t i = MemberIndex(*this, name);
    return i == std::string::npos ? nullptr : &values[i];
}

const MemberType* Object::FindMemberType(std::string_view name) const {
    const size_t i = MemberIndex(*this, name);
    // An untyped layout has no types at all, although the member itself is found.
    return i == std::string::npos || i >= layout->memberTypes.size() ? nullptr
                                                                     : &layout->memberTypes[i];
}

bool Object::isSimpleArray() const {
    return kind == Kind::Array && lengths.size() == 1 &&
           (lowerBounds.empty() || lowerBounds[0] == 0);
}

bool Graph::Add(Object object) {
    // The current size is the slot the object is about to take. A taken id returns before the
    // push, which keeps map and vector in step.
    auto [it, inserted] = index_.emplace(object.id, objects_.size());
    if (!inserted) return false;
    objects_.push_back(std::move(object));
    return true;
}

const Object* Graph::Find(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects_[it->second];
}

const Object* Graph::Target(const Value& value) const {
    return value.isReference() ? Find(value.objectId) : nullptr;
}

const std::string* Graph::StringOf(const Value& value) const {
    const Object* o = Target(value);
    return o && o->kind == Object::Kind::String ? &o->text : nullptr;
}

}  // namespace platform::nrbf
