# Every outside library comes from the system (scripts/setup installs them); nothing is downloaded.
# Each gets one target here so that a library names exactly the outside code it uses.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(tinyxml2 REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
# Debian builds cpp-httplib as a compiled library: the header holds declarations only.
find_library(HTTPLIB_LIBRARY cpp-httplib REQUIRED)
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
if(TAVUAN_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The CJK-capable font used for labels and the generated tile art.
find_file(TAVUAN_FONT_FILE NAMES wqy-microhei.ttc
  PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH REQUIRED)

add_library(tavuan_deps_rapidjson INTERFACE)
target_include_directories(tavuan_deps_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
target_compile_definitions(tavuan_deps_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

# Debian builds cpp-httplib with OpenSSL: the header must see the same class layouts, or a Client
# or Request is smaller here than the library writes. Only tests and their peers use it.
find_package(OpenSSL REQUIRED)
add_library(tavuan_deps_httplib INTERFACE)
target_include_directories(tavuan_deps_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(tavuan_deps_httplib INTERFACE ${HTTPLIB_LIBRARY} OpenSSL::SSL Threads::Threads)
target_compile_definitions(tavuan_deps_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)

add_library(tavuan_deps_asio INTERFACE)
target_include_directories(tavuan_deps_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(tavuan_deps_asio INTERFACE ASIO_STANDALONE)
target_link_libraries(tavuan_deps_asio INTERFACE Threads::Threads)

add_library(tavuan_deps_image INTERFACE)
target_link_libraries(tavuan_deps_image INTERFACE PNG::PNG JPEG::JPEG)

add_library(tavuan_font_file INTERFACE)
target_compile_definitions(tavuan_font_file INTERFACE TAVUAN_FONT_FILE="${TAVUAN_FONT_FILE}")

add_library(tavuan_deps_font INTERFACE)
target_link_libraries(tavuan_deps_font INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf tavuan_font_file)

# The art generator's drawing (tools/artgen).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2)
add_library(tavuan_deps_cairo INTERFACE)
target_link_libraries(tavuan_deps_cairo INTERFACE PkgConfig::CAIRO)

add_library(tavuan_deps_audio INTERFACE)
target_link_libraries(tavuan_deps_audio INTERFACE SDL2::SDL2 SDL2_mixer::SDL2_mixer)

# Voice clips: Opus in Ogg.
pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus ogg)
add_library(tavuan_deps_opus INTERFACE)
target_link_libraries(tavuan_deps_opus INTERFACE PkgConfig::OPUS)
