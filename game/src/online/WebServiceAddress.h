#pragma once
#include <string>
#include <string_view>

// The address of the maker's web service, "scheme://host[:port]": the build's default, replaced by the
// user configuration's [Online] webService when that key exists. An empty address turns off every web
// link and request.
class WebServiceAddress {
  public:
    static constexpr const char16_t* SECTION = u"Online";
    static constexpr const char16_t* KEY = u"webService";
    static constexpr const char16_t* HOME_PAGE = u"/";
    static constexpr const char16_t* ONLINE_HELP_PAGE = u"/fvl/onlinehelp.php";

    // The address in force, or "" when there is none or it is not acceptable.
    static std::u16string get();
    // The address followed by the path (and query); "" while the address is.
    static std::u16string page(std::u16string_view pathAndQuery);
    // The official website: the home page with the game and its version as the source.
    static std::u16string website();
    // A configured text as an address: a bare host means https; only http and https with a host of
    // letters, digits, dots and dashes and an optional port 1-65535 pass, with one trailing '/'
    // allowed; anything else gives "".
    static std::u16string normalize(std::u16string_view text);
    // The address the build was configured with, before any override.
    static std::u16string buildDefault();
};
