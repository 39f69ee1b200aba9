# What the Windows build (mingw-w64 on Debian) takes instead of Debian's own libraries:
# - Boost.JSON header-only, from the build machine's Boost headers (only the boost/ folder is put on
#   the path, so no Linux system header can slip into a Windows object);
# - the Brotli decoder compiled from brotli's C sources, which scripts/windows.sh takes at build
#   time from an npm package and checks against its registry checksum (Debian has no mingw build
#   of libbrotli; the sources are never part of this repository): pass QUORIX_BROTLI_SOURCES;
# - GoogleTest built from Debian's sources (/usr/src/googletest).
# The interface (Vite) and its compiled-in table are made on the build machine: pass
# QUORIX_PREBUILT_DIST and QUORIX_EMBED_ASSETS_TOOL (scripts/windows.sh does).

enable_language(C)
set(QUORIX_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost headers of the build machine")
set(_boost_root ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${_boost_root})
file(CREATE_LINK ${QUORIX_BOOST_HEADERS} ${_boost_root}/boost SYMBOLIC)
add_library(quorix_boost_json STATIC ${CMAKE_SOURCE_DIR}/cmake/windows/boost_json.cpp)
target_include_directories(quorix_boost_json SYSTEM PUBLIC ${_boost_root})
target_compile_options(quorix_boost_json PRIVATE -w)
add_library(Boost::json ALIAS quorix_boost_json)

set(QUORIX_BROTLI_SOURCES "" CACHE PATH "brotli's C sources (the folder holding common/, dec/ and include/)")
if(NOT EXISTS "${QUORIX_BROTLI_SOURCES}/dec/decode.c" OR NOT EXISTS "${QUORIX_BROTLI_SOURCES}/include/brotli/decode.h")
  message(FATAL_ERROR "Sources C de Brotli introuvables (QUORIX_BROTLI_SOURCES=\"${QUORIX_BROTLI_SOURCES}\") : "
                      "construisez le programme Windows avec scripts/windows.sh, qui les obtient.")
endif()
# The decoder only: what common/ and dec/ hold, whatever files that brotli version splits them into.
file(GLOB _brotli_decoder_sources CONFIGURE_DEPENDS
     ${QUORIX_BROTLI_SOURCES}/common/*.c ${QUORIX_BROTLI_SOURCES}/dec/*.c)
add_library(quorix_brotli_decoder STATIC ${_brotli_decoder_sources})
target_include_directories(quorix_brotli_decoder SYSTEM PUBLIC ${QUORIX_BROTLI_SOURCES}/include)
target_compile_options(quorix_brotli_decoder PRIVATE -w)
set(QUORIX_BROTLI_DECODER quorix_brotli_decoder)

if(QUORIX_BUILD_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Static runtime: the programs run on a machine without mingw's DLLs.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
add_compile_options(-Wno-restrict)  # GCC 12 false positives inside std::string
