# The monitor's list of queries is also tried on its own, on a clock of the test's, and so is what a caller's
# settings update may change.
target_sources(${program} PRIVATE "${PROJECT_SOURCE_DIR}/companions/monitor/port/query_queue.cpp"
                                  "${PROJECT_SOURCE_DIR}/companions/monitor/port/printer_link.cpp"
                                  "${PROJECT_SOURCE_DIR}/companions/monitor/port/settings_update.cpp")
