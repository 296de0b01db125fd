/*
 * Binds libcurl at run time: Load opens the shared library, looks up each function by name into
 * one static table, and returns that table, or null with the reason. The first call settles the
 * outcome for the whole process, and later calls get the same answer. The table is either complete
 * or empty, which is why checking one entry is enough to tell success.
 */
#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

// The name libcurl has carried since its interface last broke, in 2006.
constexpr const char* kLibrary = "libcurl.so.4";

// dlsym returns an untyped address, so nothing checks the cast: the member's type must match
// libcurl's own declaration.
template <typename Function>
bool Take(void* library, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into) error = std::string(kLibrary) + " has no " + name;
    return into != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* error) {
    static CurlLibrary curl;
    static std::string failure;
    static std::once_flag loaded;
    // Threads that arrive during the first call wait for it to finish, so none sees a half-filled
    // table.
    std::call_once(loaded, [] {
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps
        // libcurl's symbols from resolving those of libraries loaded afterwards.
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror clears its message when read and may return null, so it is called once and
            // tested before it joins the string.
            const char* why = dlerror();
            failure = std::string(kLibrary) + " cannot be loaded: " + (why ? why : "not found");
            return;
        }
        // The chain stops at the first missing function, so failure names that one.
        const bool all =
            Take(library, "curl_global_init", curl.global_init, failure) &&
            Take(library, "curl_global_cleanup", curl.global_cleanup, failure) &&
            Take(library, "curl_multi_init", curl.multi_init, failure) &&
            Take(library, "curl_multi_cleanup", curl.multi_cleanup, failure) &&
            Take(library, "curl_multi_wakeup", curl.multi_wakeup, failure) &&
            Take(library, "curl_multi_perform", curl.multi_perform, failure) &&
            Take(library, "curl_multi_poll", curl.multi_poll, failure) &&
            Take(library, "curl_multi_info_read", curl.multi_info_read, failure) &&
            Take(library, "curl_multi_add_handle", curl.multi_add_handle, failure) &&
            Take(library, "curl_multi_remove_handle", curl.multi_remove_handle, failure) &&
            Take(library, "curl_easy_init", curl.easy_init, failure) &&
            Take(library, "curl_easy_cleanup", curl.easy_cleanup, failure) &&
            Take(library, "curl_easy_setopt", curl.easy_setopt, failure) &&
            Take(library, "curl_easy_getinfo", curl.easy_getinfo, failure) &&
            Take(library, "curl_easy_strerror", curl.easy_strerror, failure) &&
            Take(library, "curl_slist_append", curl.slist_append, failure) &&
            Take(library, "curl_slist_free_all", curl.slist_free_all, failure);
        // easy_init may already be filled when a later lookup fails; emptying the table makes the
        // tests below report the failure.
        if (!all) curl = CurlLibrary{};  // the library stays loaded: it is never used
    });
    if (!curl.easy_init && error) *error = failure;
    return curl.easy_init ? &curl : nullptr;
}

}  // namespace engine
