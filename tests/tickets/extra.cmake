add_test(NAME tickets.Host.Commands
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/host_commands.sh" "${PROJECT_SOURCE_DIR}/scripts/in_sandbox.sh"
                 "${PROJECT_BINARY_DIR}" $<TARGET_FILE:host>)
# The printer tests' program holds the identity lock for it while it tries a removal.
add_test(NAME tickets.Host.AddPrinter
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/add_printer.sh" "${PROJECT_SOURCE_DIR}/scripts/in_sandbox.sh"
                 "${PROJECT_BINARY_DIR}" $<TARGET_FILE:host> $<TARGET_FILE:stubborn_module>
                 $<TARGET_FILE:printer_tests>)

# A model module whose own code breaks its default ticket, which add-printer must find before it installs anything.
add_library(stubborn_module SHARED "${PROJECT_SOURCE_DIR}/tests/support/modules/stubborn_module.cpp")
corvane_own_code(stubborn_module)
target_link_libraries(stubborn_module PRIVATE configbase)
set_target_properties(stubborn_module PROPERTIES OUTPUT_NAME Stubborn PREFIX ""
                      RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/test_modules")
