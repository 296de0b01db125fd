#include "platform/nrbf/graph.h"

#include <bit>

namespace platform::nrbf {

Value Value::Primitive(PrimitiveType type, uint64_t bits) {
    Value v;
    v.kind = Kind::Primitive;
    v.type = type;
    v.bits = bits;
    return v;
}

Value Value::Int32(int32_t v) { return Primitive(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
Value Value::Int64(int64_t v) { return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
Value Value::Single(float v) {
    return Primitive(PrimitiveType::Single, std::bit_cast<uint32_t>(v));
}
Value Value::Double(double v) {
    return Primitive(PrimitiveType::Double, std::bit_cast<uint64_t>(v));
}

Value Value::Reference(int32_t id) {
    Value v;
    v.kind = Kind::Reference;
    v.objectId = id;
    return v;
}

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

float Value::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
double Value::AsDouble() const { return std::bit_cast<double>(bits); }

Object Object::Class(int32_t id, std::string className, std::string libraryName) {
    Object o;
    o.kind = Kind::Class;
    o.id = id;
    o.className = std::move(className);
    o.libraryName = std::move(libraryName);
    return o;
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

const Member* Object::FindMember(std::string_view name) const {
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

bool Object::isSimpleArray() const {
    return kind == Kind::Array && lengths.size() == 1 &&
           (lowerBounds.empty() || lowerBounds[0] == 0);
}

bool Graph::Add(Object object) {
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
