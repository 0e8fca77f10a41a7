# Cross-compiles with Debian's cross g++ for another Debian architecture, against a sysroot of that
# architecture's packages (scripts/cross-test.sh makes one). The compiler brings its own C and C++
# runtime; the sysroot gives the libraries, their headers, pkg-config and CMake files, and the runtime
# that qemu loads the test programs with.
#   WOBBLET_CROSS_TRIPLE    the GNU triple, such as aarch64-linux-gnu or arm-linux-gnueabihf
#   WOBBLET_CROSS_SYSROOT   the unpacked packages
#   WOBBLET_CROSS_EMULATOR  qemu-aarch64, qemu-arm: runs test programs (and test discovery) in the sysroot
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WOBBLET_CROSS_TRIPLE WOBBLET_CROSS_SYSROOT WOBBLET_CROSS_EMULATOR)
foreach(setting IN ITEMS WOBBLET_CROSS_TRIPLE WOBBLET_CROSS_SYSROOT WOBBLET_CROSS_EMULATOR)
    if(NOT ${setting})
        message(FATAL_ERROR "DebianCross.cmake needs -D${setting}=... (see scripts/cross-test.sh)")
    endif()
endforeach()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${WOBBLET_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${WOBBLET_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${WOBBLET_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${WOBBLET_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH ${WOBBLET_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC notes on 32-bit ARM that passing some structures changed in GCC 7.1; everything here is built by one
# compiler, so the note says nothing.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
endif()

# The sysroot's headers come before the ones the compiler would find in the machine's /usr/include.
foreach(language IN ITEMS C CXX)
    set(CMAKE_${language}_STANDARD_INCLUDE_DIRECTORIES
        ${WOBBLET_CROSS_SYSROOT}/usr/include/${WOBBLET_CROSS_TRIPLE} ${WOBBLET_CROSS_SYSROOT}/usr/include)
endforeach()
# A library of the sysroot needs others of it when a program links, some in folders of their own.
file(GLOB_RECURSE sysroot_libraries LIST_DIRECTORIES false
     ${WOBBLET_CROSS_SYSROOT}/lib/${WOBBLET_CROSS_TRIPLE}/*.so* ${WOBBLET_CROSS_SYSROOT}/usr/lib/${WOBBLET_CROSS_TRIPLE}/*.so*)
set(library_dirs "")
foreach(library IN LISTS sysroot_libraries)
    cmake_path(GET library PARENT_PATH library_dir)
    list(APPEND library_dirs ${library_dir})
endforeach()
list(REMOVE_DUPLICATES library_dirs)
list(JOIN library_dirs ":" library_path)
set(rpath_link "-Wl,-rpath-link,${library_path}")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${rpath_link})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${rpath_link})

set(ENV{PKG_CONFIG_LIBDIR}
    "${WOBBLET_CROSS_SYSROOT}/usr/lib/${WOBBLET_CROSS_TRIPLE}/pkgconfig:${WOBBLET_CROSS_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${WOBBLET_CROSS_SYSROOT})

set(CMAKE_CROSSCOMPILING_EMULATOR ${WOBBLET_CROSS_EMULATOR} -L ${WOBBLET_CROSS_SYSROOT})
