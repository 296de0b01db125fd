#pragma once
// The coroutine support of the standard library, under the names of C++20
// (engine::coroutine_handle, engine::suspend_always), whether the library ships <coroutine> or only
// the older <experimental/coroutine> (the libc++ of the browser's toolchain). The compiler looks
// the coroutine traits up in whichever namespace the header it finds declares them in.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine
#else
#error "this compiler's library has no coroutine support"
#endif
