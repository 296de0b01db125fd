#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the game calls, taken from the library when the first request is sent
// rather than when the game starts. Curl and what it brings (TLS, compression, name lookup,
// directory and Kerberos libraries) are a third of the libraries a start would map and bind,
// which doubled the time to the first frame, and most runs (a headless song, most tests) never
// go online.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // The library, loaded on the first call and kept to the end; null when it cannot be loaded,
    // with the reason in `error`. A call while it is loading in the background waits for it.
    static const CurlLibrary* Load(std::string* error);
    // Loading takes some milliseconds (mapping and binding a dozen libraries): the first call
    // starts it on a background thread and returns at once. True once it has ended, loaded or
    // not; a Load after that returns at once. Only loads: curl's global set-up (and with it
    // OpenSSL's) stays with the first request, on the main thread, where its clean-up at exit
    // runs too. Asked from the main thread.
    static bool LoadedInBackground();
};

}  // namespace engine
