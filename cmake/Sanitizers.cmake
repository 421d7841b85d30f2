# ORVEK_SANITIZE=address,undefined or thread builds everything with those sanitizers.
if(ORVEK_SANITIZE)
  set(_san_flags -fsanitize=${ORVEK_SANITIZE} -fno-omit-frame-pointer)
  if(ORVEK_SANITIZE MATCHES "undefined")
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(${_san_flags})
endif()

# The sanitizer settings for the desktop libraries (fontconfig's caches, Pango's font thread) that
# the test programs carry; every program of the build that draws text carries them too.
function(orvek_sanitizer_settings target)
  if(ORVEK_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSuppressions.cpp)
  endif()
endfunction()
