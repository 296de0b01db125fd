/*
 * Decodes a .NET binary serialization stream into a Graph in one recursive pass. Run reads the
 * header and then record after record until MessageEnd; ReadObject hands each to the class, string
 * or array reader, and these fill members and elements through ReadSlot, which calls ReadObject
 * again for an object written inline. Such an object joins the graph like a top-level one and
 * leaves only a reference in its slot. Library names and class layouts are remembered by id for
 * later records. A reading method that fails returns false with the message held by the shared
 * ByteReader, where Run picks it up.
 */
#include "platform/nrbf/stream_reader.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/byte_reader.h"

namespace platform::nrbf {
namespace {

std::string Number(RecordType t) { return std::to_string(static_cast<int>(t)); }

// Each object costs this many values of the budget, about its size against a value's, so a file
// of many small objects (a class with no members, reused) is bounded as one of many values is.
constexpr size_t kObjectCost = 16;
// At most this many values (elements of null runs included) per byte of the file.
constexpr size_t kValuesPerByte = 64;

// Good for one stream: the reader's position, the id tables and the spent budget are not reset,
// and a successful Run moves the graph out.
class Decoder {
  public:
    // The budget is the smaller of the caller's limit and 64 values per byte, so a 100-byte file
    // may take at most 6,400 values. An empty file counts as one byte.
    Decoder(std::string_view bytes, const ReadLimits& limits)
        : in_(bytes),
          limits_(limits),
          fileBytes_(bytes.size()),
          budget_(std::min(limits.maxValues, kValuesPerByte * std::max<size_t>(bytes.size(), 1))) {}

    std::optional<Graph> Run(std::string* error);

  private:
    bool ReadHeader();
    bool ReadLibrary();
    // Reads a record that fills a member or array slot. `nullRun` receives the length of an
    // ObjectNullMultiple run; it is null where such runs may not stand (class members).
    bool ReadSlot(int depth, Value& out, int32_t* nullRun);
    // `depth` is 0 for a record between objects and grows by one with each object written inside a
    // member or element. `id` receives the id the object declares, which ReadSlot turns into a
    // reference.
    bool ReadObject(RecordType type, int depth, int32_t& id);
    bool ReadClass(RecordType type, int depth, int32_t& id);
    bool ReadClassInfo(ClassLayout& layout, int32_t& id);
    bool ReadMemberTypes(ClassLayout& layout);
    bool ReadAdditionalInfo(MemberType& type);
    bool ReadLibraryId(std::string& libraryName);
    bool ReadPrimitive(PrimitiveType type, Value& out);
    bool ReadArraySingle(RecordType type, int depth, int32_t& id);
    bool ReadBinaryArray(int depth, int32_t& id);
    // Fills `array.items` with `count` elements of `array.elementType`.
    bool ReadElements(Object& array, size_t count, int depth);
    // Charges the budget, and must come before the memory it pays for is allocated.
    bool Spend(size_t values);
    bool AddObject(Object object);
    bool CheckReferences(std::string& error) const;

    ByteReader in_;
    ReadLimits limits_;
    Graph graph_;
    // A table of its own, so a library and an object may carry the same number without clashing.
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object that declared the class, which is how a ClassWithId record
    // names it.
    std::unordered_map<int32_t, ClassLayoutPtr> layouts_;
    size_t fileBytes_;
    size_t budget_;  // values the whole stream may take
    // Never above `budget_`, so the subtraction in Spend cannot wrap.
    size_t valuesSpent_ = 0;
};

std::optional<Graph> Decoder::Run(std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<Graph> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (!ReadHeader()) return fail(in_.error());
    while (true) {
        // Tested before the next U8 so that the message names the missing MessageEnd record and
        // not merely a missing byte.
        if (in_.atEnd()) {
            in_.Fail("file ends before its MessageEnd record");
            return fail(in_.error());
        }
        const auto type = static_cast<RecordType>(in_.U8());
        if (type == RecordType::MessageEnd) break;
        if (type == RecordType::BinaryLibrary) {
            if (!ReadLibrary()) return fail(in_.error());
            continue;
        }
        int32_t id = 0;
        if (!ReadObject(type, 0, id)) return fail(in_.error());
    }
    // Bytes after MessageEnd belong to whoever wrote them; .NET stops reading there too.
    if (!graph_.Root())
        return fail("the header names object " + std::to_string(graph_.rootId) +
                    " as the root, which the file never defines");
    std::string message;
    // Has to wait until here, because a reference may point to an object that comes later in the
    // stream.
    if (!CheckReferences(message)) return fail(message);
    // `graph_` is a member, so without the move the return would copy the whole graph.
    return std::move(graph_);
}

bool Decoder::ReadHeader() {
    if (in_.atEnd()) return in_.Fail("empty file");
    const auto type = in_.U8();
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
        return in_.Fail("not an NRBF stream: it does not begin with a stream header");
    // Only noted for now; Run checks that an object with this id exists once MessageEnd is
    // reached.
    graph_.rootId = in_.I32();
    in_.I32();  // header id: only remoting gives it a meaning
    const int32_t major = in_.I32();
    const int32_t minor = in_.I32();
    if (!in_.ok()) return false;
    if (major != 1 || minor != 0)
        return in_.Fail("unsupported stream version " + std::to_string(major) + "." +
                        std::to_string(minor));
    return true;
}

bool Decoder::ReadLibrary() {
    const int32_t id = in_.I32();
    std::string name = in_.LengthPrefixedString();
    if (!in_.ok()) return false;
    // Refused rather than overwritten: classes copy the name when they are read, so one id would
    // otherwise mean different libraries before and after this record.
    if (!libraries_.emplace(id, std::move(name)).second)
        return in_.Fail("library id " + std::to_string(id) + " defined twice");
    return true;
}

bool Decoder::ReadSlot(int depth, Value& out, int32_t* nullRun) {
    // A 0 left here tells ReadElements that a single value was read; a positive count means that
    // many nulls.
    if (nullRun) *nullRun = 0;
    while (true) {
        const auto type = static_cast<RecordType>(in_.U8());
        if (!in_.ok()) return false;
        switch (type) {
            case RecordType::BinaryLibrary:
                // .NET writes a library just before the first object that needs it, even here.
                if (!ReadLibrary()) return false;
                // Goes round the loop, not just out of the switch: the library fills no slot, so
                // the record after it is still needed.
                continue;
            case RecordType::ObjectNull:
                out = Value::Null();
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!nullRun) return in_.Fail("a run of nulls stands where one member is expected");
                // The two records differ only in the width of the count, one byte against four.
                const int32_t count =
                    type == RecordType::ObjectNullMultiple256 ? in_.U8() : in_.I32();
                if (!in_.ok()) return false;
                // A run of 0 must not get through, since ReadElements would take it for one
                // ordinary value.
                if (count < 1) return in_.Fail("a run of " + std::to_string(count) + " nulls");
                out = Value::Null();
                *nullRun = count;
                return true;
            }
            case RecordType::MemberReference: {
                // The target is not looked up here, as it may not have been read yet;
                // CheckReferences does that at the end.
                const int32_t id = in_.I32();
                out = Value::Reference(id);
                return in_.ok();
            }
            case RecordType::MemberPrimitiveTyped: {
                // The record brings its own type byte, so a primitive can stand in a slot whose
                // declaration does not say which primitive to expect.
                const auto primitive = static_cast<PrimitiveType>(in_.U8());
                return in_.ok() && ReadPrimitive(primitive, out);
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = 0;
                // ReadObject has already put the object into the graph when it returns, so the
                // slot needs only the id.
                if (!ReadObject(type, depth + 1, id)) return false;
                out = Value::Reference(id);
                return true;
            }
            default:
                return in_.Fail("unexpected record " + Number(type) + " (" +
                                std::string(Name(type)) + ") in a member or element");
        }
    }
}

bool Decoder::ReadObject(RecordType type, int depth, int32_t& id) {
    // Inline objects recurse through ReadSlot, so this bounds the use of the call stack. With a
    // `maxDepth` of 1, a top-level object may contain inline objects, but those may contain none.
    if (depth > limits_.maxDepth)
        return in_.Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(type, depth, id);
        case RecordType::BinaryObjectString: {
            id = in_.I32();
            std::string text = in_.LengthPrefixedString();
            // Only the object itself is charged; the text is already bounded by the bytes it takes
            // up in the file.
            return in_.ok() && Spend(kObjectCost) && AddObject(Object::String(id, std::move(text)));
        }
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadArraySingle(type, depth, id);
        case RecordType::BinaryArray:
            return ReadBinaryArray(depth, id);
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            return in_.Fail("remoting messages are not supported");
        default:
            return in_.Fail("unexpected record " + Number(type) + " (" + std::string(Name(type)) +
                            ") between objects");
    }
}

// Gets the layout either from an earlier object (ClassWithId) or from the record itself, then
// reads one value per member in the layout's order. From there on both cases run the same code.
bool Decoder::ReadClass(RecordType type, int depth, int32_t& id) {
    ClassLayoutPtr layout;
    if (type == RecordType::ClassWithId) {
        id = in_.I32();
        const int32_t metadataId = in_.I32();
        if (!in_.ok()) return false;
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end())
            return in_.Fail("object " + std::to_string(id) + " reuses the class of object " +
                            std::to_string(metadataId) + ", which is not a class read before");
        // Shares the pointer, so repeating a class copies neither its names nor its types.
        layout = it->second;
    } else {
        auto fresh = std::make_shared<ClassLayout>();
        if (!ReadClassInfo(*fresh, id)) return false;
        fresh->typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
        // The stream holds names, then types, then the library id, so these steps cannot change
        // places.
        if (fresh->typed && !ReadMemberTypes(*fresh)) return false;
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            if (!ReadLibraryId(fresh->libraryName)) return false;
        }
        layout = fresh;
        // Registered before the members are read, because an object inside them may already reuse
        // this class, as the second node of a linked list does when it is written within the
        // first.
        layouts_[id] = layout;
    }

    const size_t count = layout->memberNames.size();
    // Charged per object and not per layout, since a short record can reuse a class with many
    // members: an object with 3 members costs 16 + 3 = 19.
    if (!Spend(kObjectCost + count)) {
        in_.Prefix("class " + ShownName(layout->name) + ": ");
        return false;
    }
    std::vector<Value> values(count);
    for (size_t i = 0; i < count; ++i) {
        // A member declared as a primitive is written as bare bytes with no record type in front.
        // The others, and all members of an untyped class, come as full records.
        const bool inlinePrimitive =
            layout->typed && layout->memberTypes[i].binaryType == BinaryType::Primitive;
        const bool ok = inlinePrimitive
                            ? ReadPrimitive(layout->memberTypes[i].primitiveType, values[i])
                            : ReadSlot(depth, values[i], nullptr);
        if (!ok) return false;
    }
    // Added only after its members, so objects written inline in them come before it in the graph.
    // A repeated id is also noticed only at this point.
    return AddObject(Object::Class(id, std::move(layout), std::move(values)));
}

bool Decoder::ReadClassInfo(ClassLayout& layout, int32_t& id) {
    id = in_.I32();
    layout.name = in_.LengthPrefixedString();
    const int32_t count = in_.I32();
    if (!in_.ok()) return false;
    // Every member name takes at least one byte, so a count past the end is a broken file.
    if (count < 0 || static_cast<size_t>(count) > in_.remaining())
        return in_.Fail("class " + ShownName(layout.name) + " declares " + std::to_string(count) +
                        " members");
    layout.memberNames.resize(static_cast<size_t>(count));
    // No check per name is needed: after the first failure the remaining reads return empty
    // strings at once, and the final ok() reports it.
    for (auto& name : layout.memberNames) name = in_.LengthPrefixedString();
    return in_.ok();
}

bool Decoder::ReadMemberTypes(ClassLayout& layout) {
    const size_t count = layout.memberNames.size();
    // Each member has at least its one type byte, so this refuses an impossible count before the
    // resize.
    if (count > in_.remaining()) return in_.Fail("file ends inside member types");
    layout.memberTypes.resize(count);
    for (auto& t : layout.memberTypes) {
        t.binaryType = static_cast<BinaryType>(in_.U8());
        if (in_.ok() && !IsKnown(t.binaryType))
            return in_.Fail("unknown member type " +
                            std::to_string(static_cast<int>(t.binaryType)));
    }
    // A second pass, because the type bytes of all members come first and the details follow in
    // member order. For an Int32 and a String member that is two type bytes, then one primitive
    // type byte; String adds nothing.
    for (auto& t : layout.memberTypes)
        if (!ReadAdditionalInfo(t)) return false;
    return in_.ok();
}

bool Decoder::ReadAdditionalInfo(MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitiveType = static_cast<PrimitiveType>(in_.U8());
            if (in_.ok() && !IsValuePrimitive(type.primitiveType))
                return in_.Fail("invalid primitive type " +
                                std::to_string(static_cast<int>(type.primitiveType)));
            return in_.ok();
        case BinaryType::SystemClass:
            type.className = in_.LengthPrefixedString();
            return in_.ok();
        case BinaryType::Class:
            type.className = in_.LengthPrefixedString();
            // The class name comes before the library id, and that library must have been defined
            // earlier in the stream.
            return in_.ok() && ReadLibraryId(type.libraryName);
        default:
            return in_.ok();
    }
}

bool Decoder::ReadLibraryId(std::string& libraryName) {
    const int32_t libraryId = in_.I32();
    if (!in_.ok()) return false;
    auto it = libraries_.find(libraryId);
    if (it == libraries_.end())
        return in_.Fail("library id " + std::to_string(libraryId) + " was never defined");
    libraryName = it->second;
    return true;
}

bool Decoder::ReadPrimitive(PrimitiveType type, Value& out) {
    // Handled before the size lookup, because a Char takes one to four bytes of UTF-8; the value
    // keeps its code point.
    if (type == PrimitiveType::Char) {
        const uint32_t code = in_.Utf8Char();
        out = Value::Primitive(type, code);
        return in_.ok();
    }
    if (type == PrimitiveType::Decimal) return in_.Fail("Decimal values are not supported");
    const int size = FixedSize(type);
    if (size == 0)
        return in_.Fail("invalid primitive type " + std::to_string(static_cast<int>(type)));
    uint64_t bits = in_.Bits(size);
    // Turns any nonzero byte into 1, so the bits match those of Value::Boolean(true).
    if (type == PrimitiveType::Boolean) bits = bits != 0;
    out = Value::Primitive(type, bits);
    return in_.ok();
}

bool Decoder::ReadArraySingle(RecordType type, int depth, int32_t& id) {
    id = in_.I32();
    const int32_t length = in_.I32();
    if (!in_.ok()) return false;
    if (length < 0) return in_.Fail("array of length " + std::to_string(length));
    Object array;
    array.kind = Object::Kind::Array;
    array.id = id;
    array.lengths = {length};
    array.lowerBounds = {0};
    if (type == RecordType::ArraySinglePrimitive) {
        // Not validated here: ReadElements refuses a type without a fixed size, Char excepted,
        // before it allocates anything.
        const auto primitive = static_cast<PrimitiveType>(in_.U8());
        if (!in_.ok()) return false;
        array.elementType = MemberType::Primitive(primitive);
    } else if (type == RecordType::ArraySingleString) {
        array.elementType = MemberType::String();
    } else {
        array.elementType = MemberType::Object();
    }
    // The order matters: the object's cost is paid first, then the elements are read, and only a
    // complete array enters the graph.
    return Spend(kObjectCost) && ReadElements(array, static_cast<size_t>(length), depth) &&
           AddObject(std::move(array));
}

bool Decoder::ReadBinaryArray(int depth, int32_t& id) {
    id = in_.I32();
    const auto arrayType = static_cast<BinaryArrayType>(in_.U8());
    const int32_t rank = in_.I32();
    if (!in_.ok()) return false;
    if (static_cast<uint8_t>(arrayType) > 5)
        return in_.Fail("unknown array shape " + std::to_string(static_cast<int>(arrayType)));
    if (rank < 1 || rank > 32) return in_.Fail("array of rank " + std::to_string(rank));
    Object array;
    array.kind = Object::Kind::Array;
    array.id = id;
    array.arrayType = arrayType;
    // Lengths 3 and 4 give 12 elements, read as one flat list. A dimension of length 0 makes the
    // whole array empty, though the lengths after it are still read.
    size_t count = 1;
    for (int32_t i = 0; i < rank; ++i) {
        const int32_t length = in_.I32();
        if (!in_.ok()) return false;
        if (length < 0) return in_.Fail("array dimension of length " + std::to_string(length));
        array.lengths.push_back(length);
        // Checked as we go, so the product cannot overflow before it is refused.
        count *= static_cast<size_t>(length);
        if (count > limits_.maxValues)
            return in_.Fail("array of more than " + std::to_string(limits_.maxValues) +
                            " elements");
    }
    const bool offsets = arrayType == BinaryArrayType::SingleOffset ||
                         arrayType == BinaryArrayType::JaggedOffset ||
                         arrayType == BinaryArrayType::RectangularOffset;
    // Shapes without offsets store no bounds, so they keep these zeros; the others have one bound
    // per dimension after all the lengths.
    array.lowerBounds.assign(static_cast<size_t>(rank), 0);
    if (offsets)
        for (auto& bound : array.lowerBounds) bound = in_.I32();
    array.elementType.binaryType = static_cast<BinaryType>(in_.U8());
    // Also catches a failed read of a lower bound above, since errors stick.
    if (!in_.ok()) return false;
    if (!IsKnown(array.elementType.binaryType))
        return in_.Fail("unknown element type " +
                        std::to_string(static_cast<int>(array.elementType.binaryType)));
    return ReadAdditionalInfo(array.elementType) && Spend(kObjectCost) &&
           ReadElements(array, count, depth) && AddObject(std::move(array));
}

// Primitives are stored back to back and can be checked against the file size up front; other
// elements are records read through ReadSlot, one of which may stand for many nulls.
bool Decoder::ReadElements(Object& array, size_t count, int depth) {
    if (array.elementType.binaryType == BinaryType::Primitive) {
        const PrimitiveType primitive = array.elementType.primitiveType;
        const int size = FixedSize(primitive);
        if (size == 0 && primitive != PrimitiveType::Char)
            return in_.Fail("invalid primitive type " +
                            std::to_string(static_cast<int>(primitive)) + " of array elements");
        // Known before anything is allocated: the elements must fit in what is left of the file.
        const size_t minBytes = static_cast<size_t>(size == 0 ? 1 : size);
        // Divides instead of multiplying, so a large count cannot overflow. With 10 bytes left, 10
        // / 4 = 2 Int32 elements fit and a count of 3 is refused.
        if (count > in_.remaining() / minBytes)
            return in_.Fail("file ends inside an array of " + std::to_string(count) + " " +
                            std::string(Name(primitive)) + " elements");
        if (!Spend(count)) return false;
        array.items.resize(count);
        for (auto& item : array.items)
            if (!ReadPrimitive(primitive, item)) return false;
        return true;
    }
    // Record elements: runs of nulls let few bytes stand for many elements, so only the value
    // budget bounds the count; memory grows with what is actually read.
    if (!Spend(count)) return false;
    // Only a hint, capped by the bytes left: an array declared with a million elements and 50
    // bytes to go reserves 50 slots, and longer null runs grow it later.
    array.items.reserve(std::min(count, in_.remaining()));
    while (array.items.size() < count) {
        Value value;
        int32_t run = 0;
        if (!ReadSlot(depth, value, &run)) return false;
        if (run == 0) {
            array.items.push_back(value);
            continue;
        }
        // The loop condition keeps the size below `count`, so the difference is at least 1. With 7
        // of 10 elements filled, a run of 3 fits and a run of 4 is refused.
        if (static_cast<size_t>(run) > count - array.items.size())
            return in_.Fail("a run of " + std::to_string(run) +
                            " nulls passes the end of the array");
        // New slots are default Values, which are null, so growing the vector writes the run.
        array.items.resize(array.items.size() + static_cast<size_t>(run));
    }
    return true;
}

bool Decoder::Spend(size_t values) {
    // Compares with what is left of the budget, because adding first could overflow for a huge
    // request.
    if (values > budget_ - valuesSpent_) {
        // Picks the message by the limit that set the budget: the caller's maximum or the size of
        // the file.
        if (budget_ == limits_.maxValues)
            return in_.Fail("more than " + std::to_string(budget_) + " values in one file");
        return in_.Fail("more than " + std::to_string(budget_) + " values for a file of " +
                        std::to_string(fileBytes_) + " bytes");
    }
    valuesSpent_ += values;
    return true;
}

bool Decoder::AddObject(Object object) {
    // Copied out first, because the object has been moved from by the time the message needs its
    // id.
    const int32_t id = object.id;
    if (!graph_.Add(std::move(object)))
        return in_.Fail("object id " + std::to_string(id) + " used twice");
    return true;
}

// Walks the values of classes and the items of arrays alike, as an object has only one of the two
// filled and a string neither. The first dangling reference ends the search and is the one
// reported.
bool Decoder::CheckReferences(std::string& error) const {
    auto check = [&](const Value& v) {
        if (!v.isReference() || graph_.Find(v.objectId)) return true;
        error = "a reference to object " + std::to_string(v.objectId) +
                ", which the file never defines";
        return false;
    };
    for (const auto& object : graph_.objects()) {
        for (const auto& v : object.values)
            if (!check(v)) return false;
        for (const auto& item : object.items)
            if (!check(item)) return false;
    }
    return true;
}

}  // namespace

// The graph owns copies of its texts, so `bytes` need only stay valid during the call. On success
// `error` is left untouched, so the returned optional is what tells the outcome.
std::optional<Graph> ReadStream(std::string_view bytes, std::string* error,
                                const ReadLimits& limits) {
    return Decoder(bytes, limits).Run(error);
}

}  // namespace platform::nrbf
