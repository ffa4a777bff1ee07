# How our own code is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -gdwarf-4")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
# Compiling a file needs the headers of the libraries below it, not their binaries.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Relative paths let checkouts share the cache; the sloppiness is what ccache asks for GCC's precompiled headers. A
# header changed while a file compiles must keep the result out of the cache: ccache hashes the headers only after the
# compile, so a sloppy check of their times files an object built from the old header under the new one, for every
# checkout that shares the cache.
find_program(CCACHE ccache REQUIRED)
set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE}")

# Debian's cross compiler has its linker's path built in and ignores -fuse-ld, so lld takes the place of its link step.
add_link_options("-B${CMAKE_CURRENT_LIST_DIR}/lld" -fno-use-linker-plugin -shared-libgcc)

add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-pipe;-Wa,-mbig-obj>")
if(CORVANE_CHECKS)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_compile_options(
        "$<$<COMPILE_LANGUAGE:CXX>:-fstack-protector-strong;-fsanitize=undefined;-fsanitize-undefined-trap-on-error>")
    add_link_options(-fstack-protector-strong)
endif()

set(CORVANE_WINDOWS_LIBRARIES
    advapi32 bcrypt comctl32 comdlg32 crypt32 gdi32 iphlpapi msimg32 ole32 oleaut32 secur32 shell32 shlwapi user32 uuid
    version wininet winspool ws2_32)

# Holds <target> to our standards: warnings are errors, and the Windows and C++ headers come precompiled.
function(corvane_own_code target)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror>")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/companions")
    target_link_libraries(${target} PRIVATE ${CORVANE_WINDOWS_LIBRARIES})
    cmake_parse_arguments(ARG "" "HEADERS_FROM" "" ${ARGN})
    if(ARG_HEADERS_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_HEADERS_FROM})
    else()
        target_precompile_headers(${target} PRIVATE <core/base/win32.h> <algorithm> <array> <functional> <map> <memory>
                                  <mutex> <optional> <span> <string> <string_view> <unordered_map> <vector>)
    endif()
endfunction()

# Sets <variable> to every C++ source below the given folder, or below the current one.
function(corvane_sources variable)
    cmake_path(APPEND CMAKE_CURRENT_SOURCE_DIR ${ARGN} "*.cpp" OUTPUT_VARIABLE pattern)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${pattern}")
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# For the version resources. Only a release names its commit: other builds would be linked anew after every one.
string(TIMESTAMP CORVANE_BUILD_DATE "%Y-%m-%d" UTC)
set(CORVANE_SOURCE_REVISION "unreleased")
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    set(git git -C "${PROJECT_SOURCE_DIR}" rev-parse)
    execute_process(COMMAND ${git} --short HEAD OUTPUT_VARIABLE CORVANE_SOURCE_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${git} --path-format=absolute --git-path logs/HEAD OUTPUT_VARIABLE history OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${history})
endif()

# Makes <target> part of the product under the file name <name>, with a version resource and the manifest that selects
# version 6 of the common controls.
function(corvane_ship target name description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(file_type VFT_APP)
        set(manifest_id CREATEPROCESS_MANIFEST_RESOURCE_ID)
    else()
        set(file_type VFT_DLL)
        set(manifest_id ISOLATIONAWARE_MANIFEST_RESOURCE_ID)
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/cmake/module.rc.in" ${target}_module.rc @ONLY)
    target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_module.rc")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} LINKER_LANGUAGE CXX)
    add_dependencies(product ${target})
    set_property(GLOBAL APPEND PROPERTY CORVANE_SHIPPED ${target})
endfunction()
