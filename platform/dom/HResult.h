#pragma once

// COM-style status codes: the library's status results and the codes ComError carries.
// Failure codes are negative, as 32-bit HRESULTs are, so FAILED() holds for them in a 64-bit long.
#include <cstdint>

using HRESULT = long;

constexpr HRESULT hresultFromBits(std::uint32_t bits)
{
    return static_cast<std::int32_t>(bits);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hresultFromBits(0x80004001);
constexpr HRESULT E_NOINTERFACE = hresultFromBits(0x80004002);
constexpr HRESULT E_POINTER = hresultFromBits(0x80004003);
constexpr HRESULT E_ABORT = hresultFromBits(0x80004004);
constexpr HRESULT E_FAIL = hresultFromBits(0x80004005);
constexpr HRESULT E_UNEXPECTED = hresultFromBits(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = hresultFromBits(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = hresultFromBits(0x8007000E);
constexpr HRESULT E_INVALIDARG = hresultFromBits(0x80070057);

inline constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}
