# Warning flags every target of the project keeps.  orvek_warnings is an interface target
# that each of our targets links privately.
add_library(orvek_warnings INTERFACE)
target_compile_options(orvek_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2 -Wmissing-declarations -Wundef)
if(ORVEK_WERROR)
  target_compile_options(orvek_warnings INTERFACE -Werror)
endif()
# Clang checks the lock annotations (platform/ThreadAnnotations.h) on every build it makes; CI
# builds the annotated libraries with Clang and treats a finding as an error.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(orvek_warnings INTERFACE -Wthread-safety)
endif()
