#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/background_work.h"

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

// Everything the loading touches, in one object made before any thread uses it, so that at exit
// the background thread is joined before any of it goes.
struct Loading {
    CurlLibrary curl;
    std::string failure;
    std::once_flag once;
    std::thread thread;  // the background load, when one was started
    std::atomic<bool> ended{false};
    bool started = false;

    ~Loading() {
        if (thread.joinable()) thread.join();
    }

    void LoadOnce() {
        std::call_once(once, [this] {
            Load();
            ended.store(true, std::memory_order_release);
        });
    }

    void Load() {
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            failure = std::string(kLibrary) + " cannot be loaded: " + (why ? why : "not found");
            return;
        }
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
        if (!all) curl = CurlLibrary{};  // the library stays loaded: it is never used
    }
};

Loading& TheLoading() {
    static Loading loading;
    return loading;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* error) {
    Loading& l = TheLoading();
    l.LoadOnce();
    if (!l.curl.easy_init && error) *error = l.failure;
    return l.curl.easy_init ? &l.curl : nullptr;
}

bool CurlLibrary::LoadedInBackground() {
    Loading& l = TheLoading();
    if (!l.started) {
        l.started = true;
        // A headless run keeps to real time meanwhile, as it does for a download.
        BackgroundWork::Begin();
        try {
            l.thread = std::thread([&l] {
                l.LoadOnce();
                BackgroundWork::End();
            });
        } catch (const std::system_error&) {
            l.LoadOnce();  // no thread to spare: loaded now
            BackgroundWork::End();
        }
    }
    return l.ended.load(std::memory_order_acquire);
}

}  // namespace engine
