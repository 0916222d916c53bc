/*
 * Checks how the web service address is cleaned, where it is read from and how page addresses are
 * built on it. A text is reduced to scheme, host and optional port, or to an empty string. The
 * getters follow the configuration as it stands at the call, so the test can change it between
 * calls.
 */
#include "online/WebServiceAddress.h"
#include "support/MenuScreenTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebServiceAddressRules, OnlyHttpAndHttpsHostsPass) {
    struct Row {
        std::u16string text;
        std::u16string address;
    };
    // A bare host gets https; outer spaces and one closing slash are dropped. Ports outside 1 to
    // 65535, paths, user names and other schemes give an empty result rather than a repaired
    // address.
    const Row rows[] = {
        {u"example.org", u"https://example.org"},
        {u" http://127.0.0.1:8080/ ", u"http://127.0.0.1:8080"},
        {u"https://a-b.example.org:443", u"https://a-b.example.org:443"},
        {u"", u""},
        {u"ftp://example.org", u""},
        {u"file:///etc/passwd", u""},
        {u"javascript://x", u""},
        {u"http://", u""},
        {u"http://example.org/path", u""},
        {u"http://user@example.org", u""},
        {u"http://example.org:0", u""},
        {u"http://example.org:65536", u""},
        {u"http://example.org:80x", u""},
        {u"-example.org", u""},
        {u"http://exa mple.org", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(WebServiceAddress::normalize(row.text), row.address)
            << std::string(row.text.begin(), row.text.end());
    }
}

class WebServiceAddressTest : public MenuScreenTest {};

TEST_F(WebServiceAddressTest, TheUserConfigurationOverridesTheBuildsAddress) {
    MemoryIniFile& config = *shell.engine().pConfig;
    ASSERT_FALSE(config.hasKey(WebServiceAddress::SECTION, WebServiceAddress::KEY));
    EXPECT_EQ(WebServiceAddress::get(), WebServiceAddress::normalize(WebServiceAddress::buildDefault()));
    config.setString(WebServiceAddress::SECTION, WebServiceAddress::KEY, u"http://127.0.0.1:9");
    EXPECT_EQ(WebServiceAddress::website(), u"http://127.0.0.1:9/?src=FVLv1.11");
    EXPECT_EQ(WebServiceAddress::page(WebServiceAddress::ONLINE_HELP_PAGE),
              u"http://127.0.0.1:9/fvl/onlinehelp.php");
    EXPECT_EQ(WebServiceAddress::page(WebServiceAddress::HOME_PAGE), u"http://127.0.0.1:9/");
    // A key that is present but empty leaves no address, and pages then come back empty rather
    // than as a bare path.
    config.setString(WebServiceAddress::SECTION, WebServiceAddress::KEY, u"");
    EXPECT_EQ(WebServiceAddress::website(), u"");
    EXPECT_EQ(WebServiceAddress::page(WebServiceAddress::HOME_PAGE), u"");
}

} // namespace
