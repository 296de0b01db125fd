#pragma once
// std::bit_cast where the library has it; otherwise the compiler's builtin behind the same name
// (the browser's toolchain has a compiler that knows it and a library that does not yet).
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

namespace engine {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace engine
