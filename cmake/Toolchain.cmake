# Compiler, linker, cache and the layout of the build folder.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR
        "Vantrel Player needs clang 19 or later: g++ 12 miscompiles ordinary coroutines. "
        "Run scripts/build, or configure with a preset.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wimplicit-fallthrough -Werror
    -Wno-missing-designated-field-initializers
    -fPIC -fvisibility=hidden -pthread)
# libstdc++ 12 trips over a deprecation of its own in std::stable_sort.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold -pthread)

# Told that this is C++20, the moc of Qt 6.4 reads on into <concepts> and fails there.
set(CMAKE_AUTOMOC_COMPILER_PREDEFINES OFF)
# Nor can it read <chrono> when that comes before any Qt header.
set(CMAKE_AUTOMOC_MOC_OPTIONS -D_GLIBCXX_CHRONO)

if(VL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(VL_BUILD_FUZZERS)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A second build of a checkout is served by the compiler cache, precompiled headers included.
# Such a header records the absolute paths of its sources, so only checkouts built at the same
# path share what is cached. The header is made just before the sources that use it, and must not
# record the times of its sources: a new build folder writes some of them anew.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The build folder has the shape of an installation, so the program finds its files in one way.
set(VL_LIBRARY_DIR lib/vantrel)
set(VL_ASSET_DIR share/vantrel)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
file(MAKE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")  # files are copied there while configuring
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${VL_LIBRARY_DIR}")
set(VL_ASSET_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${VL_ASSET_DIR}")
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${VL_LIBRARY_DIR}")  # for the programs in bin
