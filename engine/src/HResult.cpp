/*
 * Turns a numeric result code into its symbolic name by searching a fixed table from the top, so a
 * log or message can show text instead of a number.
 */
#include "HResult.h"

#include <utility>

std::u16string getResultCodeName(int32_t result) {
    // Built on the first call and kept. The search stops at the first match, so if two constants
    // had equal values, the upper entry would supply the name.
    static const std::pair<int32_t, const char16_t*> names[] = {
        {S_OK, u"S_OK"},
        {E_FAIL, u"E_FAIL"},
        {E_OUTOFMEMORY, u"E_OUTOFMEMORY"},
        {E_INVALIDARG, u"E_INVALIDARG"},
        {E_NOTIMPL, u"E_NOTIMPL"},
        {D3DERR_WRONGTEXTUREFORMAT, u"D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_DRIVERINTERNALERROR, u"D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_NOTFOUND, u"D3DERR_NOTFOUND"},
        {D3DERR_MOREDATA, u"D3DERR_MOREDATA"},
        {D3DERR_DEVICELOST, u"D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, u"D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, u"D3DERR_NOTAVAILABLE"},
        {D3DERR_OUTOFVIDEOMEMORY, u"D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_INVALIDDEVICE, u"D3DERR_INVALIDDEVICE"},
        {D3DERR_INVALIDCALL, u"D3DERR_INVALIDCALL"},
        {D3DERR_WASSTILLDRAWING, u"D3DERR_WASSTILLDRAWING"},
        {DIERR_NOTACQUIRED, u"DIERR_NOTACQUIRED"},
        {DIERR_INPUTLOST, u"DIERR_INPUTLOST"},
        {DIERR_NOTINITIALIZED, u"DIERR_NOTINITIALIZED"},
    };
    for (const auto& [code, name] : names) {
        if (code == result) {
            return name;
        }
    }
    // A code outside the table still yields printable text, so callers need no check for an empty
    // result.
    return u"Unknown";
}
