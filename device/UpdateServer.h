// The update server and its folders.  Only the catalog-based firmware check is active in the
// shipped configuration; these addresses are used when the server checks are switched on.
#pragma once

// Scheme and host, ending with "/".
inline constexpr wchar_t kUpdateServerAddress[] = L"https://update.orvek.example/";
