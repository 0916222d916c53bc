#pragma once
#include <ryx/platform/D3DCaps.h>
#include <ryx/platform/D3DTypes.h>

#include <string>
#include <vector>

// The log lines that describe the display adapter and its device's capabilities, for crash reports.
class DeviceCapsReport {
  public:
    static std::vector<std::u16string> adapterLines(const D3DADAPTER_IDENTIFIER9& identifier);
    // One line per capability field in the record's order; a flag field with clear flags gets a second,
    // "(unsupported)" line naming them.
    static std::vector<std::u16string> capsLines(const D3DCAPS9& caps);
};
