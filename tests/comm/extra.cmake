# The monitor's list of queries is also tried on its own, on a clock of the test's.
target_sources(${program} PRIVATE "${PROJECT_SOURCE_DIR}/companions/monitor/port/query_queue.cpp"
                                  "${PROJECT_SOURCE_DIR}/companions/monitor/port/printer_link.cpp")
