# ORVEK_SANITIZE=address,undefined or thread builds everything with those sanitizers.
if(ORVEK_SANITIZE)
  set(_san_flags -fsanitize=${ORVEK_SANITIZE} -fno-omit-frame-pointer)
  if(ORVEK_SANITIZE MATCHES "undefined")
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(${_san_flags})
endif()
