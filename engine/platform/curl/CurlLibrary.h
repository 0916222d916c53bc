#pragma once
#include <curl/curl.h>

namespace platform {

// The libcurl calls the requests make, from the library loaded at the first request: the program starts
// without it and the libraries it brings along (TLS, Kerberos, LDAP and more).
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // Loads the library and sets it up, once, whichever thread asks first; null when the library or one
    // of its calls cannot be found.
    static const CurlLibrary* load();
    // The library when a load has succeeded, else null; never loads it.
    static const CurlLibrary* ifLoaded();
};

} // namespace platform
