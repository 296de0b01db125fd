#pragma once
#include <cstdint>
#include <string_view>

// The enumerations of .NET's binary object stream (MS-NRBF). The numbers are the bytes in the file.
namespace platform::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or an array element is stored: primitives inline, everything else as a record.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,  // not a primitive (no value of this type exists in a stream)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Names for error messages; an unknown number gives "unknown".
std::string_view Name(RecordType type);
std::string_view Name(BinaryType type);
std::string_view Name(PrimitiveType type);

// Byte size of a fixed-size primitive, or 0 for Char (1 to 4 bytes of UTF-8), Decimal, String,
// Null and numbers that name no primitive.
int FixedSize(PrimitiveType type);

bool IsKnown(BinaryType type);
// A primitive that may stand as a value in a stream (not None, Null or String, and not 4).
bool IsValuePrimitive(PrimitiveType type);

}  // namespace platform::nrbf
