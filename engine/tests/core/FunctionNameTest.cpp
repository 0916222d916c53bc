/*
 * Feeds a table of function signatures, in the spellings of different compilers, to
 * functionNameFromSignature and compares the shortened names.
 */
#include "core/FunctionName.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(FunctionName, ClassAndMethodFromEitherCompilersSignature) {
    // Return type, parameters, qualifiers and template notes must go, and at most the last two
    // name parts stay, unless an anonymous namespace adds one. Both spellings of that namespace
    // must end up as {anonymous}.
    const struct {
        const char* signature;
        const char16_t* expected;
    } cases[] = {
        {"void Ryx::frame(Context*)", u"Ryx::frame"},
        {"Packet::Packet(int, int)", u"Packet::Packet"},
        {"const std::u16string& Console::name() const", u"Console::name"},
        {"void platform::Window::show()", u"Window::show"},
        {"T* RyxBase::find(const std::u16string&) [with T = Node]", u"RyxBase::find"},
        {"void {anonymous}::failingError()", u"{anonymous}::failingError"},
        {"void (anonymous namespace)::failingError()", u"{anonymous}::failingError"},
        {"int (anonymous namespace)::Inner::count(int) const", u"{anonymous}::Inner::count"},
        {"void Outer::(anonymous namespace)::helper(std::vector<int> &)", u"Outer::{anonymous}::helper"},
    };
    for (const auto& c : cases) {
        // The signature is printed on failure, since the line number is the same for each case.
        EXPECT_EQ(functionNameFromSignature(c.signature), c.expected) << c.signature;
    }
}

} // namespace
