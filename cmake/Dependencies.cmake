# Every outside library comes from the system (scripts/setup installs them); nothing is downloaded.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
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

add_library(tavuan_deps_engine INTERFACE)
target_link_libraries(tavuan_deps_engine INTERFACE
  Threads::Threads SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  CURL::libcurl PkgConfig::SODIUM)
target_include_directories(tavuan_deps_engine SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
target_compile_definitions(tavuan_deps_engine INTERFACE
  TAVUAN_FONT_FILE="${TAVUAN_FONT_FILE}" RAPIDJSON_HAS_STDSTRING=1)

add_library(tavuan_deps_app INTERFACE)
target_link_libraries(tavuan_deps_app INTERFACE tinyxml2::tinyxml2)

add_library(tavuan_deps_server INTERFACE)
target_link_libraries(tavuan_deps_server INTERFACE SQLite::SQLite3 tinyxml2::tinyxml2 PkgConfig::SODIUM
  Threads::Threads)
target_include_directories(tavuan_deps_server SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(tavuan_deps_server INTERFACE ASIO_STANDALONE)
