#pragma once
#include <cstdint>
#include <string>

class RuntimeClass;

// The code names of the editable level classes ("Home2", "Santa", "SweetPath"), which level scripts
// use: the runtime records carry only the class ids.
namespace levelclasses {

// The class of the code name, or null for an unknown name. A known class that has no factory yet is
// returned too (its factory is null).
RuntimeClass* findByCodeName(const std::string& name);
// The code name of the class or of its nearest named ancestor; empty when none is named.
std::string codeNameOf(const RuntimeClass* record);
// The class of a present of the kind (0 to 13), or null.
RuntimeClass* presentKindClass(int kind);

} // namespace levelclasses
