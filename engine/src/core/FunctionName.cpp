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

}  // namespace

std::u16string functionNameFromSignature(std::string_view prettyFunction) {
    const size_t end = parameterListStart(prettyFunction);
    const size_t start = qualifiedNameStart(prettyFunction, end);
    std::string name(withoutTemplateArguments(prettyFunction.substr(start, end - start)));
    if (name.rfind("platform::", 0) == 0) {
        name.erase(0, 10);
    }
    return utf8ToWide(name);
}
