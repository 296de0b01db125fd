/*
 * Turns the numeric codes of a .NET binary object stream into names for messages, and answers
 * small questions about them: how many bytes a primitive takes, whether a storage kind is defined,
 * and whether a primitive can stand as a value. The functions keep no state and depend only on
 * their argument, so they can be called in any order. They accept numbers that match no
 * enumerator, because an enum over uint8_t can hold any byte cast into it. The value test builds
 * on the size table, so a change to that table changes its answer too.
 */
#include "platform/nrbf/record_types.h"

namespace platform::nrbf {

// The views returned point at string literals, so they stay valid for the whole run and need no
// copy.
std::string_view Name(RecordType type) {
    switch (type) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    // Reached by bytes without an enumerator, such as 18 to 20, which lie in the gap before
    // MethodCall. With no default in the switch, a compiler that checks enum switches can point
    // out an enumerator left without a case.
    return "unknown";
}

std::string_view Name(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "unknown";
}

std::string_view Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::None:
            return "None";
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // The number 4 ends here, since the enumerators go from Char = 3 straight to Decimal = 5.
    return "unknown";
}

int FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        // TimeSpan and DateTime sit with the 64-bit numbers because the format stores each as a
        // single 64-bit value.
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Zero means "no fixed size", not "empty": Char and Decimal land here although they do
        // take up bytes, so a caller must handle 0 before multiplying a count by it.
        default:
            return 0;
    }
}

// One upper bound is enough because the enumerators run from 0 to 7 without a gap and the byte is
// unsigned: 7 passes, 8 does not. A new enumerator past PrimitiveArray needs the bound raised.
bool IsKnown(BinaryType type) { return static_cast<uint8_t>(type) <= 7; }

bool IsValuePrimitive(PrimitiveType type) {
    // Char and Decimal are named because their size of 0 would otherwise rule them out. Int32
    // passes with size 4, while String has size 0, matches neither name and is refused.
    return FixedSize(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

}  // namespace platform::nrbf
