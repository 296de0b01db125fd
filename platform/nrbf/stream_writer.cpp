/*
 * Turns an object graph into a byte string by walking it breadth first from the root. Encoder
 * keeps a queue of objects that were referred to but not yet written; writing one appends its
 * record to a ByteWriter and queues the non-string objects it meets for the first time, so deep or
 * cyclic graphs cause no deep recursion. Libraries and objects draw ids from one counter, and the
 * id maps double as the note of what has already been emitted or queued. The first failure ends
 * the walk and the partial bytes are dropped.
 */
#include "platform/nrbf/stream_writer.h"

#include <deque>
#include <unordered_map>

namespace platform::nrbf {
namespace {

class ByteWriter {
  public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void Record(RecordType t) { U8(static_cast<uint8_t>(t)); }
    // Emits the low `byteCount` bytes, lowest first, whatever the host's byte order: 0x0102 in
    // four bytes becomes 02 01 00 00. Shifts stay defined for up to 8 bytes.
    void Bits(uint64_t v, int byteCount) {
        for (int i = 0; i < byteCount; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { Bits(static_cast<uint32_t>(v), 4); }
    // The prefix counts bytes, not characters, in groups of seven bits, lowest group first, with
    // the top bit set while more groups follow. A length of 300 gives AC 02. The loop tests at its
    // end so that an empty string still gets its single 00.
    void LengthPrefixedString(std::string_view s) {
        auto length = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            U8(b);
        } while (length);
        out_.append(s);
    }
    // Takes a code point and writes one to four bytes without a length, since the lead byte tells
    // how many follow: 0xE9 becomes C3 A9.
    void Utf8Char(uint32_t code) {
        if (code < 0x80) {
            U8(static_cast<uint8_t>(code));
        } else if (code < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (code >> 6)));
            U8(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            U8(static_cast<uint8_t>(0xE0 | (code >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xF0 | (code >> 18)));
            U8(static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        }
    }
    // Gives out the buffer itself rather than a copy, so that Run can move the finished stream out
    // of it.
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Good for one Run: ids, queue, error and output are not reset. It holds the graph by reference
// and queues pointers into it, so the graph must stay alive and unchanged meanwhile.
class Encoder {
  public:
    explicit Encoder(const Graph& graph) : graph_(graph) {}
    std::optional<std::string> Run(std::string* error);

  private:
    // Keeps the first message and ignores later ones, as the first is nearest the cause. Returning
    // false lets callers write `return Fail(...)`.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    // Names where an inner failure happened, in front of its message.
    bool Within(const std::string& where) {
        error_ = where + ": " + error_;
        return false;
    }
    int32_t Assign(const Object& object);
    int32_t Library(const std::string& name);
    bool WriteObject(const Object& object);
    bool WriteClass(const Object& object);
    bool WriteArray(const Object& object);
    bool WriteAdditionalInfo(const MemberType& type);
    bool WritePrimitive(PrimitiveType type, const Value& value);
    // A value written as a record: null, boxed primitive, string in place, or a reference.
    bool WriteRecordValue(const Value& value);
    bool WriteRecordItems(const std::vector<Value>& items);
    MemberType TypeOf(const Value& value) const;

    const Graph& graph_;
    ByteWriter out_;
    std::string error_;
    // Shared by objects and libraries, so an id given to one cannot also belong to the other.
    int32_t nextId_ = 1;
    // An entry means the object is written, being written or queued, so another mention of it
    // needs just a reference.
    std::unordered_map<int32_t, int32_t> newIds_;  // graph id -> id in the stream
    std::unordered_map<std::string, int32_t> libraryIds_;
    std::unordered_map<std::string, int32_t> classIds_;  // class layout -> first object with it
    // Objects that have an id but no record yet. Each enters once, because its id is assigned as
    // it is queued.
    std::deque<const Object*> pending_;
};

std::optional<std::string> Encoder::Run(std::string* error) {
    const Object* root = graph_.Root();
    if (!root) {
        Fail("the graph has no root object");
    } else {
        // The root needs its id before the walk, both for the header and so that an object
        // pointing back to the root finds it in newIds_ instead of queueing it again.
        const int32_t rootId = Assign(*root);
        out_.Record(RecordType::SerializedStreamHeader);
        out_.I32(rootId);
        out_.I32(-1);  // header id: BinaryFormatter always writes -1
        out_.I32(1);
        out_.I32(0);
        pending_.push_back(root);
        // WriteObject's result can be ignored here because a failure also fills error_, which
        // stops the loop.
        while (!pending_.empty() && error_.empty()) {
            const Object* next = pending_.front();
            pending_.pop_front();
            WriteObject(*next);
        }
        out_.Record(RecordType::MessageEnd);
    }
    if (!error_.empty()) {
        if (error) *error = error_;
        return std::nullopt;
    }
    // bytes() returns a reference, so without the move the whole stream would be copied into the
    // result.
    return std::move(out_.bytes());
}

// Safe to call repeatedly: emplace leaves an existing entry alone, and the counter advances just
// when a new one went in.
int32_t Encoder::Assign(const Object& object) {
    auto [it, added] = newIds_.emplace(object.id, nextId_);
    if (added) ++nextId_;
    return it->second;
}

// The first call for a name also emits a BinaryLibrary record, so that call must come between
// records; inside one it would split the record's fields.
int32_t Encoder::Library(const std::string& name) {
    auto [it, added] = libraryIds_.emplace(name, nextId_);
    if (added) {
        ++nextId_;
        out_.Record(RecordType::BinaryLibrary);
        out_.I32(it->second);
        out_.LengthPrefixedString(name);
    }
    return it->second;
}

bool Encoder::WriteObject(const Object& object) {
    switch (object.kind) {
        case Object::Kind::Class:
            return WriteClass(object);
        case Object::Kind::Array:
            return WriteArray(object);
        case Object::Kind::String:
            out_.Record(RecordType::BinaryObjectString);
            out_.I32(Assign(object));
            out_.LengthPrefixedString(object.text);
            return true;
    }
    return Fail("object of unknown kind");
}

// Picks the type for a member whose class came without any. A Primitive answer makes WriteClass
// store the bare value with no tag; what no test matches falls back to Object, whose values are
// written as records that describe themselves.
MemberType Encoder::TypeOf(const Value& value) const {
    if (!value.isNull() && value.isPrimitive()) return MemberType::Primitive(value.type);
    if (const Object* target = graph_.Target(value)) {
        if (target->kind == Object::Kind::String) return MemberType::String();
        if (target->isSimpleArray() && target->elementType.binaryType == BinaryType::Primitive)
            return MemberType::PrimitiveArray(target->elementType.primitiveType);
        if (target->isSimpleArray() && target->elementType.binaryType == BinaryType::String)
            return {BinaryType::StringArray, PrimitiveType::None, {}, {}};
        if (target->isSimpleArray() && target->elementType.binaryType == BinaryType::Object)
            return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}};
    }
    return MemberType::Object();
}

bool Encoder::WriteClass(const Object& object) {
    const int32_t id = Assign(object);
    if (!object.layout)
        return Fail("object " + std::to_string(object.id) + " is a class without a layout");
    const ClassLayout& layout = *object.layout;
    const size_t count = layout.memberNames.size();
    // Checked before any output, and the loops below index all these lists by member position,
    // relying on it.
    if (object.values.size() != count || (layout.typed && layout.memberTypes.size() != count))
        return Fail("object " + std::to_string(object.id) + " of class " + ShownName(layout.name) +
                    " does not have one value and type per member");
    // A class read without member types is written with the types its values show.
    std::vector<MemberType> types;
    types.reserve(count);
    for (size_t i = 0; i < count; ++i)
        types.push_back(layout.typed ? layout.memberTypes[i] : TypeOf(object.values[i]));

    // Member types are part of the key because an untyped class can show different ones per
    // object. If a member holds an Int32 in one object and a string in the next, the second must
    // not reuse the first's layout and gets a full record.
    std::string key = layout.libraryName + '\n' + layout.name;
    for (size_t i = 0; i < types.size(); ++i)
        key += '\n' + layout.memberNames[i] + '\t' +
               std::to_string(static_cast<int>(types[i].binaryType)) + '\t' +
               std::to_string(static_cast<int>(types[i].primitiveType)) + '\t' +
               types[i].libraryName + '\t' + types[i].className;
    auto known = classIds_.find(key);
    if (known != classIds_.end()) {
        // The short form names an earlier object with the same layout, and the values follow at
        // once without names or types.
        out_.Record(RecordType::ClassWithId);
        out_.I32(id);
        out_.I32(known->second);
    } else {
        classIds_.emplace(key, id);
        const bool system = layout.libraryName.empty();
        const int32_t libraryId = system ? 0 : Library(layout.libraryName);
        // Emits the libraries of member types before the class record starts. WriteAdditionalInfo
        // then merely looks up their ids.
        for (const auto& t : types)
            if (t.binaryType == BinaryType::Class) Library(t.libraryName);
        out_.Record(system ? RecordType::SystemClassWithMembersAndTypes
                           : RecordType::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.LengthPrefixedString(layout.name);
        out_.I32(static_cast<int32_t>(count));
        for (const auto& name : layout.memberNames) out_.LengthPrefixedString(name);
        // All type bytes come first, then the extra data of those types that have any, both in
        // member order, so the two loops cannot be merged.
        for (const auto& t : types) out_.U8(static_cast<uint8_t>(t.binaryType));
        for (const auto& t : types)
            if (!WriteAdditionalInfo(t)) return false;
        if (!system) out_.I32(libraryId);
    }
    for (size_t i = 0; i < count; ++i) {
        const Value& value = object.values[i];
        const bool ok = types[i].binaryType == BinaryType::Primitive
                            ? WritePrimitive(types[i].primitiveType, value)
                            : WriteRecordValue(value);
        if (!ok) return Within("member " + layout.memberNames[i] + " of " + ShownName(layout.name));
    }
    return true;
}

// Writes what a type byte alone leaves open, such as which primitive or class is meant. For a
// Class type, its library must have been emitted already.
bool Encoder::WriteAdditionalInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.U8(static_cast<uint8_t>(type.primitiveType));
            return true;
        case BinaryType::SystemClass:
            out_.LengthPrefixedString(type.className);
            return true;
        case BinaryType::Class:
            out_.LengthPrefixedString(type.className);
            out_.I32(Library(type.libraryName));
            return true;
        default:
            return true;
    }
}

bool Encoder::WritePrimitive(PrimitiveType type, const Value& value) {
    // The match is exact, with no widening: an Int32 value in an Int64 slot fails, as the slot's
    // declared type sets how many bytes are read.
    if (!value.isPrimitive() || value.type != type)
        return Fail("expected a " + std::string(Name(type)) + " value");
    // Char is handled before the size lookup because its encoded length varies with the character.
    if (type == PrimitiveType::Char) {
        out_.Utf8Char(static_cast<uint32_t>(value.bits));
        return true;
    }
    const int size = FixedSize(type);
    if (size == 0) return Fail(std::string(Name(type)) + " values are not supported");
    out_.Bits(value.bits, size);
    return true;
}

bool Encoder::WriteRecordValue(const Value& value) {
    if (value.isNull()) {
        out_.Record(RecordType::ObjectNull);
        return true;
    }
    if (value.isPrimitive()) {
        out_.Record(RecordType::MemberPrimitiveTyped);
        out_.U8(static_cast<uint8_t>(value.type));
        return WritePrimitive(value.type, value);
    }
    const Object* target = graph_.Find(value.objectId);
    if (!target)
        return Fail("a reference to object " + std::to_string(value.objectId) +
                    ", which the graph does not hold");
    // The reference may point forward to a queued object, whose record then follows before
    // MessageEnd. This also ends cycles.
    auto written = newIds_.find(target->id);
    if (written != newIds_.end()) {
        out_.Record(RecordType::MemberReference);
        out_.I32(written->second);
        return true;
    }
    // A string refers to nothing further, so writing it here nests one level at most. WriteObject
    // assigns its id, which turns later mentions into references.
    if (target->kind == Object::Kind::String) return WriteObject(*target);
    const int32_t id = Assign(*target);
    pending_.push_back(target);
    out_.Record(RecordType::MemberReference);
    out_.I32(id);
    return true;
}

// Folds neighbouring nulls into one record. For a, null, null, null, b it writes a, one
// ObjectNullMultiple256 with count 3, then b. The count must fit a byte, so a run of 256 takes the
// form with a four-byte count.
bool Encoder::WriteRecordItems(const std::vector<Value>& items) {
    for (size_t i = 0; i < items.size();) {
        if (!items[i].isNull()) {
            if (!WriteRecordValue(items[i])) return false;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < items.size() && items[i + run].isNull()) ++run;
        if (run == 1) {
            out_.Record(RecordType::ObjectNull);
        } else if (run < 256) {
            out_.Record(RecordType::ObjectNullMultiple256);
            out_.U8(static_cast<uint8_t>(run));
        } else {
            out_.Record(RecordType::ObjectNullMultiple);
            out_.I32(static_cast<int32_t>(run));
        }
        i += run;
    }
    return true;
}

bool Encoder::WriteArray(const Object& array) {
    const int32_t id = Assign(array);
    size_t count = 1;
    // The product of the lengths must equal the item count: 2 by 3 needs six items. A negative
    // length counts as zero, and an array with no lengths at all is refused below.
    for (int32_t length : array.lengths) count *= static_cast<size_t>(length < 0 ? 0 : length);
    if (array.lengths.empty() || count != array.items.size())
        return Fail("array " + std::to_string(array.id) + " has " +
                    std::to_string(array.items.size()) + " elements for its shape");
    const MemberType& element = array.elementType;
    const bool primitive = element.binaryType == BinaryType::Primitive;
    // Simple arrays of primitives, strings or plain objects have compact records that imply shape
    // and element type; the rest spell both out in a BinaryArray.
    if (array.isSimpleArray() && (primitive || element.binaryType == BinaryType::String ||
                                  element.binaryType == BinaryType::Object)) {
        out_.Record(primitive                                  ? RecordType::ArraySinglePrimitive
                    : element.binaryType == BinaryType::String ? RecordType::ArraySingleString
                                                               : RecordType::ArraySingleObject);
        out_.I32(id);
        out_.I32(static_cast<int32_t>(count));
        if (primitive) out_.U8(static_cast<uint8_t>(element.primitiveType));
    } else {
        // Has to precede the BinaryArray record, because WriteAdditionalInfo asks for this
        // library's id in the middle of it.
        if (element.binaryType == BinaryType::Class) Library(element.libraryName);
        out_.Record(RecordType::BinaryArray);
        out_.I32(id);
        out_.U8(static_cast<uint8_t>(array.arrayType));
        out_.I32(static_cast<int32_t>(array.lengths.size()));
        for (int32_t length : array.lengths) out_.I32(length);
        const bool offsets = array.arrayType == BinaryArrayType::SingleOffset ||
                             array.arrayType == BinaryArrayType::JaggedOffset ||
                             array.arrayType == BinaryArrayType::RectangularOffset;
        // One lower bound per dimension, directly after the lengths; dimensions without a stored
        // bound get 0.
        if (offsets)
            for (size_t i = 0; i < array.lengths.size(); ++i)
                out_.I32(i < array.lowerBounds.size() ? array.lowerBounds[i] : 0);
        out_.U8(static_cast<uint8_t>(element.binaryType));
        if (!WriteAdditionalInfo(element)) return false;
    }
    // Non-primitive items go out as records, with null runs folded. Primitive items are packed
    // back to back without tags, so each must have exactly the element type.
    if (!primitive) return WriteRecordItems(array.items);
    for (const auto& item : array.items)
        if (!WritePrimitive(element.primitiveType, item))
            return Within("array " + std::to_string(array.id));
    return true;
}

}  // namespace

// Uses a fresh Encoder per call, so ids restart at 1. `error` may be null and is left untouched on
// success.
std::optional<std::string> WriteStream(const Graph& graph, std::string* error) {
    return Encoder(graph).Run(error);
}

}  // namespace platform::nrbf
