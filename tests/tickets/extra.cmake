add_test(NAME tickets.Host.Commands
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/host_commands.sh" "${PROJECT_SOURCE_DIR}/scripts/in_sandbox.sh"
                 "${PROJECT_BINARY_DIR}" $<TARGET_FILE:host>)
add_test(NAME tickets.Host.AddPrinter
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/add_printer.sh" "${PROJECT_SOURCE_DIR}/scripts/in_sandbox.sh"
                 "${PROJECT_BINARY_DIR}" $<TARGET_FILE:host>)
