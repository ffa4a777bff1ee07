# Language modules and the archives that carry them. Installed, for model modules to use as well.
# Resource scripts find their headers in the folders of CORVANE_RESOURCE_INCLUDES.

find_program(PYTHON python3 HINTS /usr/bin REQUIRED)
set(CORVANE_MODULE_DIR "${PROJECT_BINARY_DIR}/modules")
file(MAKE_DIRECTORY "${CORVANE_MODULE_DIR}")

# corvane_resource_module(<target> <script.rc>...)
# Builds the resource-only DLL ${CORVANE_MODULE_DIR}/<target>.dll. The scripts are UTF-8 and are compiled as one, since
# strings of different scripts share blocks; an id or a name that is defined twice fails the build.
function(corvane_resource_module target)
    set(stem "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(version "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, 0")
    string(JOIN "\n" script "#include <windows.h>" "#include <commctrl.h>" "#include <richedit.h>"
           "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL"
           "VS_VERSION_INFO VERSIONINFO FILEVERSION ${version} PRODUCTVERSION ${version} BEGIN END" "")
    foreach(source IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH source)
        string(APPEND script "#include \"${source}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT "${stem}.rc" CONTENT "${script}")

    list(TRANSFORM CORVANE_RESOURCE_INCLUDES PREPEND -I OUTPUT_VARIABLE includes)
    set(module "${CORVANE_MODULE_DIR}/${target}.dll")
    add_custom_command(
        OUTPUT "${module}"
        COMMAND "${CMAKE_CXX_COMPILER}" -E -xc -Werror -DRC_INVOKED ${includes} -MD -MF "${stem}.d" -MT "${module}"
                "${stem}.rc" -o "${stem}.i"
        COMMAND "${PYTHON}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_resources.py" "${stem}.i"
        COMMAND "${CMAKE_RC_COMPILER}" --codepage=65001 ${includes} "${stem}.rc" -O coff -o "${stem}.obj"
        COMMAND "${CMAKE_CXX_COMPILER}" -shared -nostdlib -s -Wl,--entry=0 "${stem}.obj" -o "${module}"
        DEPENDS "${stem}.rc" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_resources.py"
        DEPFILE "${stem}.d"
        COMMENT "Building resource module ${target}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${module}")
endfunction()

# corvane_archive(<target> <file name> [MODULES <member>=<module target>...] [FILES [<member>=]<path>...]
#                 [DEPENDS <target>...])
# Builds a ZIP archive beside the programs. A file without a member name keeps its own.
function(corvane_archive target name)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "MODULES;FILES;DEPENDS")
    foreach(entry IN LISTS ARG_MODULES)
        string(REGEX MATCH "^(.+)=(.+)$" entry "${entry}")
        list(APPEND ARG_FILES "${CMAKE_MATCH_1}=${CORVANE_MODULE_DIR}/${CMAKE_MATCH_2}.dll")
        list(APPEND ARG_DEPENDS ${CMAKE_MATCH_2})
    endforeach()
    list(TRANSFORM ARG_FILES REPLACE "^.+=" "" OUTPUT_VARIABLE paths)

    set(archive "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
    add_custom_command(
        OUTPUT "${archive}"
        COMMAND "${PYTHON}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_archive.py" "${archive}" ${ARG_FILES}
        DEPENDS ${paths} ${ARG_DEPENDS}
        WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        COMMENT "Packing ${name}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${archive}")
endfunction()
