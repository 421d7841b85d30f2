// The update switches the program was built with (CMake options ORVEK_UPDATE_SERVER and
// ORVEK_UPDATE_DEBUG_SERVER, both off as shipped): the software-update switch turns the update
// server's checks and downloads on; the debug-server switch picks the server's debug folders.
#pragma once

#include <string>

bool BuiltWithUpdateServer();
bool BuiltWithDebugServer();
// The server to ask instead of the program's own: $ORVEK_UPDATE_SERVER_URL, for trying a build
// with the switch on against a server of one's own; empty when it is not set.
std::wstring UpdateServerOverride();
