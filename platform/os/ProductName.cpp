/*
 * Keeps the product name in a static created on first use with the default, and guards every read
 * and write with one mutex.
 */
#include "platform/os/ProductName.h"

#include <mutex>

namespace plat {

const wchar_t* const kDefaultProductName = L"ORVEK Driver\uFF08Q3\uFF09";

namespace {
std::mutex g_lock;
std::wstring& Name() {
  static std::wstring name = kDefaultProductName;
  return name;
}
}  // namespace

std::wstring GetProductName() {
  std::lock_guard<std::mutex> guard(g_lock);
  return Name();
}

void SetProductName(const std::wstring& name) {
  std::lock_guard<std::mutex> guard(g_lock);
  Name() = name;
}

}  // namespace plat
