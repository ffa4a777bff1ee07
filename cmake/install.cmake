# One folder: bin/ runs by itself, and include/ and lib/ are what a model module builds against.

set(package_dir lib/cmake/Corvane)

set_target_properties(core PROPERTIES EXPORT_NAME DriverCore)
set_target_properties(configbase PROPERTIES EXPORT_NAME ConfigBase)
target_compile_features(core PUBLIC cxx_std_20)
install(TARGETS core configbase EXPORT Corvane INCLUDES DESTINATION include)

get_property(programs GLOBAL PROPERTY CORVANE_SHIPPED)
list(REMOVE_ITEM programs core configbase)
install(TARGETS ${programs} RUNTIME ARCHIVE EXCLUDE_FROM_ALL)
install(DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/" DESTINATION bin
        FILES_MATCHING PATTERN "Corvane_*.ddz" PATTERN "*.ppd" PATTERN "Defaults.kds")
install(FILES ${CORVANE_RUNTIME_DLLS} DESTINATION bin)

# What a model module includes, and what those include: the UI object, pages and their controls, property controls, the
# module's exports, models and tickets. The library's own pages and internals stay out.
set(module_headers
    frame/prtui.h frame/prtpage.h frame/prtlocale.h frame/module/module_exports.h frame/dialog_layout.h
    controls/base/control_factory.h controls/binding/dialog_page.h "controls/typed/*.h" "ui/*.h"
    core/printer/prtconfig.h core/printer/printer_model.h printticket/xml/xml_document.h
    printticket/xml/xml_document_tools.h)
install(CODE "execute_process(COMMAND \"${PYTHON}\" \"${PROJECT_SOURCE_DIR}/cmake/install_headers.py\"
                      \"\${CMAKE_INSTALL_PREFIX}/include\" \"${PROJECT_SOURCE_DIR}/src\"
                      \"${PROJECT_SOURCE_DIR}/companions\" -- ${module_headers} COMMAND_ERROR_IS_FATAL ANY)")
install(FILES "${CORVANE_MODULE_DIR}/base_enu.dll" DESTINATION lib)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(CorvaneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT Corvane NAMESPACE Corvane:: FILE CorvaneTargets.cmake DESTINATION ${package_dir})
install(FILES cmake/CorvaneConfig.cmake "${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake" cmake/resources.cmake
              cmake/check_resources.py cmake/make_archive.py cmake/toolchain_mingw.cmake
        DESTINATION ${package_dir})
