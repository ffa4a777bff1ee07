# Third-party code. scripts/setup.sh installs or fetches all of it.

find_package(ZLIB REQUIRED)

set(tinyxml_dir "${PROJECT_SOURCE_DIR}/build/deps/tinyxml")
add_library(tinyxml STATIC "${tinyxml_dir}/tinystr.cpp" "${tinyxml_dir}/tinyxml.cpp" "${tinyxml_dir}/tinyxmlerror.cpp"
            "${tinyxml_dir}/tinyxmlparser.cpp")
target_include_directories(tinyxml SYSTEM PUBLIC "${tinyxml_dir}")

set(googletest_dir /usr/src/googletest)
add_library(googletest STATIC EXCLUDE_FROM_ALL "${googletest_dir}/googletest/src/gtest-all.cc"
            "${googletest_dir}/googlemock/src/gmock-all.cc")
target_include_directories(googletest SYSTEM PUBLIC "${googletest_dir}/googletest/include"
                           "${googletest_dir}/googlemock/include")
target_include_directories(googletest PRIVATE "${googletest_dir}/googletest" "${googletest_dir}/googlemock")

# The modules share one C++ runtime, so that exceptions and memory can cross between them.
foreach(dll IN ITEMS libgcc_s_seh-1.dll libstdc++-6.dll libssp-0.dll libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(COPY "${path}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    list(APPEND CORVANE_RUNTIME_DLLS "${path}")
endforeach()
