#pragma once
#include <string>
#include <string_view>

// "Class::method" from a compiler's pretty function signature, as log lines and error reports show it.
std::u16string functionNameFromSignature(std::string_view prettyFunction);

// The calling function's "Class::method", computed once per call site.
#define RYX_FUNCTION_NAME                                                                                    \
    ([](const char* signature) -> const std::u16string& {                                                    \
        static const std::u16string name = functionNameFromSignature(signature);                             \
        return name;                                                                                         \
    }(__PRETTY_FUNCTION__))
