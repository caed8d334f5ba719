# Sanitizers apply to every target (our code and the tests), so that a fault
# in a library is caught whichever test reaches it. Errors are fatal.
if(ORVANE_SANITIZE)
  set(_orvane_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_orvane_san})
  add_link_options(${_orvane_san})
endif()
