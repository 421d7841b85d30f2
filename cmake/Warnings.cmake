# Warning flags every target of the project keeps.  orvek_warnings is an interface target
# that each of our targets links privately.
add_library(orvek_warnings INTERFACE)
target_compile_options(orvek_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2 -Wmissing-declarations -Wundef)
if(ORVEK_WERROR)
  target_compile_options(orvek_warnings INTERFACE -Werror)
endif()
