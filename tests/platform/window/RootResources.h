// Sets the X display's resources (the RESOURCE_MANAGER text of the root window) for a test, as
// a desktop session does, and takes them away again.  Its own connection stays open meanwhile:
// an X server without clients forgets them.
#pragma once

#include <string>

namespace plat_test {

class RootResources {
 public:
  explicit RootResources(const std::string& text);
  ~RootResources();
  RootResources(const RootResources&) = delete;
  RootResources& operator=(const RootResources&) = delete;
  bool Set() const { return m_display != nullptr; }

 private:
  void* m_display = nullptr;
};

}  // namespace plat_test
