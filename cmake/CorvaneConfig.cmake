# find_package(Corvane) gives:
#   Corvane::ConfigBase, Corvane::DriverCore    the libraries
#   corvane_resource_module, corvane_archive    see resources.cmake
#   CORVANE_BASE_MODULE                         the library's English module, for a family's archive

include("${CMAKE_CURRENT_LIST_DIR}/CorvaneTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/resources.cmake")

cmake_path(SET corvane_prefix NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../../..")
list(APPEND CORVANE_RESOURCE_INCLUDES "${corvane_prefix}include")
set(CORVANE_BASE_MODULE "${corvane_prefix}lib/base_enu.dll")
