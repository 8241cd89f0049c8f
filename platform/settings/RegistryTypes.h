#pragma once

// The two registry roots the system names. The user root is the user's own settings file and
// is writable; the machine root is the system-wide settings file and is read only.
enum class HKEY { CurrentUser, LocalMachine };
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::LocalMachine;

// Status codes of the registry operations (0 is success).
inline constexpr long ERROR_SUCCESS = 0L;
inline constexpr long ERROR_FILE_NOT_FOUND = 2L;
inline constexpr long ERROR_ACCESS_DENIED = 5L;
