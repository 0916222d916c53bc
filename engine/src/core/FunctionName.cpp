#include "core/FunctionName.h"

#include "util/StringUtils.h"

namespace {

// Position of the "(" that opens the parameter list: the first one outside template brackets.
size_t parameterListStart(std::string_view signature) {
    int depth = 0;
    for (size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == '(' && depth == 0) {
            return i;
        }
    }
    return signature.size();
}

// Start of the qualified name ending at end: after the last blank outside template brackets.
size_t qualifiedNameStart(std::string_view signature, size_t end) {
    int depth = 0;
    for (size_t i = end; i > 0; --i) {
        const char c = signature[i - 1];
        if (c == '>') {
            ++depth;
        } else if (c == '<') {
            --depth;
        } else if ((c == ' ' || c == '*' || c == '&') && depth == 0) {
            return i;
        }
    }
    return 0;
}

std::string_view withoutTemplateArguments(std::string_view name) {
    const size_t bracket = name.find('<');
    return bracket == std::string_view::npos ? name : name.substr(0, bracket);
}

// Clang names an anonymous namespace "(anonymous namespace)", GCC "{anonymous}": the parentheses would
// be taken for the parameter list and the blank for the end of the return type.
std::string withGccAnonymousNamespaces(std::string_view signature) {
    constexpr std::string_view CLANG_NAME = "(anonymous namespace)";
    constexpr std::string_view GCC_NAME = "{anonymous}";
    std::string result(signature);
    for (size_t found = result.find(CLANG_NAME); found != std::string::npos;
         found = result.find(CLANG_NAME, found + GCC_NAME.size())) {
        result.replace(found, CLANG_NAME.size(), GCC_NAME);
    }
    return result;
}

} // namespace

std::u16string functionNameFromSignature(std::string_view prettyFunction) {
    const std::string signature = withGccAnonymousNamespaces(prettyFunction);
    const size_t end = parameterListStart(signature);
    const size_t start = qualifiedNameStart(signature, end);
    std::string name(withoutTemplateArguments(std::string_view(signature).substr(start, end - start)));
    if (name.rfind("platform::", 0) == 0) {
        name.erase(0, 10);
    }
    return utf8ToWide(name);
}
