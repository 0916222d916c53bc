/*
 * A result is a signed 32-bit number whose top bit marks failure, so the two helpers at the end
 * sort any code by its sign alone, even one not listed here. The constants tell a caller which
 * outcome it was.
 */
#pragma once
#include <cstdint>

// Result codes of the Direct3D-style device and the input layer, with their documented values.
constexpr int32_t S_OK = 0;
// Positive, so SUCCEEDED accepts it although a comparison with S_OK fails.
constexpr int32_t S_FALSE = 1;
constexpr int32_t DI_NOEFFECT = S_FALSE;
constexpr int32_t D3D_OK = 0;
// The literal is too big for int32_t, so it is written unsigned and cast: the bits stay and
// 0x80004005 becomes -2147467259.
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t E_NOTIMPL = static_cast<int32_t>(0x80004001u);
// In 0x8876xxxx the upper half holds the failure bit and facility 0x876, the lower half the error
// number, here 0x0818 = 2072.
constexpr int32_t D3DERR_WRONGTEXTUREFORMAT = static_cast<int32_t>(0x88760818u);
constexpr int32_t D3DERR_UNSUPPORTEDCOLOROPERATION = static_cast<int32_t>(0x88760819u);
constexpr int32_t D3DERR_UNSUPPORTEDCOLORARG = static_cast<int32_t>(0x8876081Au);
constexpr int32_t D3DERR_UNSUPPORTEDALPHAOPERATION = static_cast<int32_t>(0x8876081Bu);
constexpr int32_t D3DERR_UNSUPPORTEDALPHAARG = static_cast<int32_t>(0x8876081Cu);
constexpr int32_t D3DERR_UNSUPPORTEDTEXTUREFILTER = static_cast<int32_t>(0x88760822u);
constexpr int32_t D3DERR_DRIVERINTERNALERROR = static_cast<int32_t>(0x88760827u);
constexpr int32_t D3DERR_NOTFOUND = static_cast<int32_t>(0x88760866u);
constexpr int32_t D3DERR_MOREDATA = static_cast<int32_t>(0x88760867u);
constexpr int32_t D3DERR_DEVICELOST = static_cast<int32_t>(0x88760868u);
constexpr int32_t D3DERR_DEVICENOTRESET = static_cast<int32_t>(0x88760869u);
constexpr int32_t D3DERR_NOTAVAILABLE = static_cast<int32_t>(0x8876086Au);
constexpr int32_t D3DERR_OUTOFVIDEOMEMORY = static_cast<int32_t>(0x8876017Cu);
constexpr int32_t D3DERR_INVALIDDEVICE = static_cast<int32_t>(0x88760865u);
constexpr int32_t D3DERR_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);
constexpr int32_t D3DERR_WASSTILLDRAWING = static_cast<int32_t>(0x8876021Cu);
constexpr int32_t DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t DIERR_INPUTLOST = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t DIERR_NOTINITIALIZED = static_cast<int32_t>(0x80070015u);
constexpr int32_t DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005u);
constexpr int32_t DIERR_UNPLUGGED = static_cast<int32_t>(0x80040209u);
constexpr int32_t DIERR_DEVICENOTREG = static_cast<int32_t>(0x80040154u);

constexpr bool FAILED(int32_t result) {
    return result < 0;
}
// The exact opposite of FAILED: 0 and 1 pass, E_FAIL does not.
constexpr bool SUCCEEDED(int32_t result) {
    return result >= 0;
}
