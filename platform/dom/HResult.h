#pragma once

// COM-style status codes: the library's status results and the codes ComError carries.
using HRESULT = long;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<long>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<long>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<long>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<long>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<long>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<long>(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = static_cast<long>(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<long>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<long>(0x80070057);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
