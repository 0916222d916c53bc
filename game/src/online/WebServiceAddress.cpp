/*
 * Finds the web service address and builds page addresses from it. Each lookup takes the text from
 * the user configuration or the build default and passes it through normalize, which returns
 * either a clean scheme, host and port or an empty string. The page functions pass that empty
 * string on, so callers need only one test for services that are off.
 */
#include "online/WebServiceAddress.h"

#include "core/Ryx.h"
#include "io/MemoryIniFile.h"
#include "util/StringUtils.h"

#ifndef FROSTVALE_WEB_SERVICE
#define FROSTVALE_WEB_SERVICE ""
#endif

namespace {

constexpr std::u16string_view SCHEME_SEPARATOR = u"://";
constexpr std::u16string_view HTTP = u"http";
constexpr std::u16string_view HTTPS = u"https";
constexpr std::u16string_view WEBSITE_SOURCE = u"?src=FVLv1.11";
constexpr int ADDRESS_MAX_PORT = 65535;
constexpr size_t ADDRESS_MAX_PORT_DIGITS = 5;
constexpr size_t MAX_HOST_LENGTH = 253;

bool isHostCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'-';
}

bool isValidHost(std::u16string_view host) {
    if (host.empty() || host.size() > MAX_HOST_LENGTH || host.front() == u'.' || host.front() == u'-') {
        return false;
    }
    for (char16_t c : host) {
        if (!isHostCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isValidPort(std::u16string_view port) {
    if (port.empty() || port.size() > ADDRESS_MAX_PORT_DIGITS) {
        return false;
    }
    int value = 0;
    for (char16_t c : port) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + (c - u'0');
    }
    // At most five digits get this far, so the value is 99999 at the highest and the int cannot
    // overflow.
    return value >= 1 && value <= ADDRESS_MAX_PORT;
}

std::u16string_view trimmed(std::u16string_view text) {
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    // The empty test must come first, since front has no meaning on an empty view.
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::u16string WebServiceAddress::normalize(std::u16string_view text) {
    text = trimmed(text);
    std::u16string_view scheme = HTTPS;
    const size_t separator = text.find(SCHEME_SEPARATOR);
    if (separator != std::u16string_view::npos) {
        scheme = text.substr(0, separator);
        // The comparison is case-sensitive, so a scheme in capitals is refused.
        if (scheme != HTTP && scheme != HTTPS) {
            return u"";
        }
        text.remove_prefix(separator + SCHEME_SEPARATOR.size());
    }
    // Only one slash is dropped. A second one, or a path, stays in the text and fails the host or
    // port check below.
    if (!text.empty() && text.back() == u'/') {
        text.remove_suffix(1);
    }
    const size_t colon = text.find(u':');
    // Without a colon the count is npos, and substr takes the whole text as the host. A colon with
    // nothing after it is refused as an empty port.
    const std::u16string_view host = text.substr(0, colon);
    if (!isValidHost(host) || (colon != std::u16string_view::npos && !isValidPort(text.substr(colon + 1)))) {
        return u"";
    }
    // The text host:8080/ comes out as https, the separator and host:8080.
    return std::u16string(scheme) + std::u16string(SCHEME_SEPARATOR) + std::u16string(text);
}

std::u16string WebServiceAddress::buildDefault() {
    return utf8ToWide(FROSTVALE_WEB_SERVICE);
}

std::u16string WebServiceAddress::get() {
    MemoryIniFile* config = ryx ? ryx->pConfig.get() : nullptr;
    // The key's presence decides, not its value: an unacceptable value turns the services off and
    // does not fall back to the build default.
    if (config && config->hasKey(SECTION, KEY)) {
        return normalize(config->getString(SECTION, KEY));
    }
    return normalize(buildDefault());
}

std::u16string WebServiceAddress::page(std::u16string_view pathAndQuery) {
    const std::u16string address = get();
    // Without this test an empty address would yield a bare path.
    return address.empty() ? address : address + std::u16string(pathAndQuery);
}

std::u16string WebServiceAddress::website() {
    return page(std::u16string(HOME_PAGE) + std::u16string(WEBSITE_SOURCE));
}
