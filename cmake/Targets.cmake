# The few shapes of target that the project has. A target owns every source below its folder.

add_library(vl_options INTERFACE)
target_include_directories(vl_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(vl_options INTERFACE
    Qt6::Widgets Qt6::Network nlohmann_json::nlohmann_json tl::expected)

set(VL_PRECOMPILED_HEADERS
    <algorithm> <chrono> <coroutine> <functional> <map> <memory> <optional> <ranges> <set> <span>
    <stop_token> <unordered_map> <variant> <vector> <nlohmann/json.hpp> <tl/expected.hpp>
    <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QHash> <QObject> <QPointer>
    <QRegularExpression> <QSet> <QString> <QTimer> <QUrl> <QImage> <QPainter> <QPainterPath>
    <QKeyEvent> <QMouseEvent> <QBoxLayout> <QLabel> <QWidget>)

# vl_add_precompiled_header(name headers...): a target whose header others reuse.
function(vl_add_precompiled_header name)
    file(CONFIGURE OUTPUT "${name}.cpp" CONTENT "")
    add_library(${name} OBJECT "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    target_link_libraries(${name} PRIVATE vl_options)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

vl_add_precompiled_header(vl_pch ${VL_PRECOMPILED_HEADERS})

# vl_configure_target(name [PCH target] [SOURCES ...] [DEPENDS ...] [USES ...])
# DEPENDS show in the target's headers; USES stay inside it.
function(vl_configure_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "SOURCES;DEPENDS;USES")
    if(NOT arg_SOURCES)
        file(GLOB_RECURSE arg_SOURCES CONFIGURE_DEPENDS *.cpp *.h)
    endif()
    if(NOT arg_PCH)
        set(arg_PCH vl_pch)
    endif()
    target_sources(${name} PRIVATE ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC vl_options ${arg_DEPENDS} PRIVATE ${arg_USES})
    target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    get_target_property(type ${name} TYPE)
    if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")  # installed in VL_LIBRARY_DIR, beside the others
        set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
endfunction()

# vl_add_package(name ...): a static library; arguments as for vl_configure_target.
function(vl_add_package name)
    add_library(${name} STATIC)
    vl_configure_target(${name} ${ARGN})
endfunction()

# vl_add_program(name ...): an executable; arguments as for vl_configure_target.
function(vl_add_program name)
    add_executable(${name})
    vl_configure_target(${name} ${ARGN})
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt.
function(vl_add_subdirectories)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()
