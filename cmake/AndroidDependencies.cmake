# The phone build's libraries. The NDK has no package manager, so they are built from source, and from the
# very sources of the Debian bookworm packages that the host build links (Debian's upstream tarballs,
# .orig.tar.*): the phone runs the versions the tests ran. Each is pinned by its SHA-256, the one in the
# archive's signed source index. deb.debian.org serves these files while bookworm is a current release;
# snapshot.debian.org keeps them for good, so it is the second address. zlib is the NDK's own.
#
# The targets get the names that the host build's package lookups give the same libraries, so that the
# engine and the game link them the same way on both.
include(FetchContent)

set(WOBBLET_DEBIAN_POOL https://deb.debian.org/debian/pool/main)
set(WOBBLET_DEBIAN_SNAPSHOT https://snapshot.debian.org/archive/debian/20250520T000000Z/pool/main)

# A Debian source tarball by its path in the pool.
function(wobblet_debian_source name path sha256)
    FetchContent_Declare(${name}
        URL ${WOBBLET_DEBIAN_POOL}/${path} ${WOBBLET_DEBIAN_SNAPSHOT}/${path}
        URL_HASH SHA256=${sha256}
        ${ARGN})
endfunction()

wobblet_debian_source(jsoncpp libj/libjsoncpp/libjsoncpp_1.9.5.orig.tar.gz
    f409856e5920c18d0c2fb85276e24ee607d2a09b5e7d5f0a371368903c275da2)
wobblet_debian_source(pugixml p/pugixml/pugixml_1.13.orig.tar.gz
    5c5ad5d7caeb791420408042a7d88c2c6180781bf218feca259fd9d840a888e1)
# libspng is one C file; its own CMake file cannot build the static library alone, so it is built below.
wobblet_debian_source(spng libs/libspng/libspng_0.7.3.orig.tar.gz
    a50cadbe808ffda1a7fab17d145f52a23b163f34b3eb3696c7ecb5a52340fc1d SOURCE_SUBDIR no-cmake-build)
wobblet_debian_source(freetype f/freetype/freetype_2.12.1%2Bdfsg.orig.tar.xz
    7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1)
wobblet_debian_source(harfbuzz h/harfbuzz/harfbuzz_6.0.0%2Bdfsg.orig.tar.xz
    89266cb363e49b6aa999eda04ca25b0d234a69ad9304679631371f4697652368)

# Static libraries only, and no tests, tools or install rules of theirs. The values set here win over the
# projects' options.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
# libspng and FreeType still ask for CMake 3.0, which CMake 4 refuses without this.
set(CMAKE_POLICY_VERSION_MINIMUM 3.5)
set(BUILD_SHARED_LIBS OFF)
set(BUILD_STATIC_LIBS ON)
set(BUILD_OBJECT_LIBS OFF)
set(JSONCPP_WITH_TESTS OFF)
set(JSONCPP_WITH_POST_BUILD_UNITTEST OFF)
set(JSONCPP_WITH_PKGCONFIG_SUPPORT OFF)
set(JSONCPP_WITH_CMAKE_PACKAGE OFF)
# The font is a plain TrueType file: FreeType needs none of its optional decoders, and HarfBuzz shapes
# through FreeType (hb-ft) as Debian's does.
foreach(decoder IN ITEMS ZLIB BZIP2 PNG HARFBUZZ BROTLI)
    set(FT_DISABLE_${decoder} ON)
endforeach()
set(HB_HAVE_FREETYPE ON)
set(HB_BUILD_SUBSET OFF)

# The libraries build with their own warnings, not with ours. jsoncpp sets the output folders of every
# later target in the cache unless the build set them (the Android Gradle plugin does): they are dropped
# after it.
get_directory_property(wobblet_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(wobblet_output_kinds "")
foreach(kind IN ITEMS ARCHIVE LIBRARY PDB RUNTIME)
    if(NOT DEFINED CACHE{CMAKE_${kind}_OUTPUT_DIRECTORY})
        list(APPEND wobblet_output_kinds ${kind})
    endif()
endforeach()
FetchContent_MakeAvailable(jsoncpp pugixml spng freetype harfbuzz)
foreach(kind IN LISTS wobblet_output_kinds)
    unset(CMAKE_${kind}_OUTPUT_DIRECTORY CACHE)
endforeach()
find_package(ZLIB REQUIRED)
add_library(wobblet_spng STATIC ${spng_SOURCE_DIR}/spng/spng.c)
target_include_directories(wobblet_spng PUBLIC ${spng_SOURCE_DIR}/spng)
target_compile_definitions(wobblet_spng PUBLIC SPNG_STATIC)
target_link_libraries(wobblet_spng PRIVATE ZLIB::ZLIB m)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${wobblet_compile_options}")

# pugixml's own build names its target pugixml::pugixml already.
add_library(PkgConfig::JSONCPP ALIAS jsoncpp_static)
add_library(PkgConfig::SPNG ALIAS wobblet_spng)
add_library(wobblet_fonts INTERFACE)
target_link_libraries(wobblet_fonts INTERFACE harfbuzz freetype)
add_library(PkgConfig::FONTS ALIAS wobblet_fonts)
# The NDK's GLES 2 and EGL libraries, under the names the host build gives Debian's.
foreach(library IN ITEMS GLESv2 EGL)
    string(TOUPPER ${library} name)
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${library})
endforeach()
