// The build's update switches; only this file is compiled with them, so switching them rebuilds
// nothing else.
#include "app/UpdateSwitches.h"

#include <cstdlib>

#include "platform/os/TextConvert.h"

#ifndef ORVEK_UPDATE_SERVER_SWITCH
#define ORVEK_UPDATE_SERVER_SWITCH 0
#endif
#ifndef ORVEK_UPDATE_DEBUG_SERVER_SWITCH
#define ORVEK_UPDATE_DEBUG_SERVER_SWITCH 0
#endif

bool BuiltWithUpdateServer() {
  return ORVEK_UPDATE_SERVER_SWITCH != 0;
}

bool BuiltWithDebugServer() {
  return ORVEK_UPDATE_DEBUG_SERVER_SWITCH != 0;
}

std::wstring UpdateServerOverride() {
  const char* address = std::getenv("ORVEK_UPDATE_SERVER_URL");
  return address == nullptr ? std::wstring() : plat::FromUtf8(address);
}
