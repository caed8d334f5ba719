# Every third-party dependency is a Debian package (scripts/install-deps).
# They are all found here, once, so that layers only link the targets.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

find_package(Protobuf REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)

# Standalone Asio is header-only and ships no CMake package.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(orvane_asio INTERFACE)
target_include_directories(orvane_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
# Asio picks aligned_alloc or operator new by whether a standard header came
# before its own; fixing the choice keeps every translation unit agreeing
# (otherwise memory allocated in one is freed with the wrong call in another).
target_compile_definitions(orvane_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
target_link_libraries(orvane_asio INTERFACE Threads::Threads)
add_library(Orvane::asio ALIAS orvane_asio)

# cpp-httplib is used by the test server only.
find_package(httplib QUIET)
if(NOT TARGET httplib::httplib)
  # Debian ships the compiled form: a header of declarations and
  # libcpp-httplib, whose build options (TLS, compression) the header must
  # be compiled with. Its pkg-config file gives both.
  pkg_check_modules(HTTPLIB IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
if(TARGET PkgConfig::HTTPLIB)
  add_library(httplib::httplib ALIAS PkgConfig::HTTPLIB)
elseif(NOT TARGET httplib::httplib)
  find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
  add_library(orvane_httplib INTERFACE)
  target_include_directories(orvane_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
  target_link_libraries(orvane_httplib INTERFACE Threads::Threads)
  add_library(httplib::httplib ALIAS orvane_httplib)
endif()

pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)

if(ORVANE_BUILD_TESTS OR ORVANE_BUILD_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
