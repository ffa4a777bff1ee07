# The monitor's parts are also tried in this program, on a clock of the test's: a printer's session with its requests,
# its link and its list of queries, and what a caller's settings update may change. Only the monitor's main is left out.
file(GLOB monitor_parts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/companions/monitor/port/*.cpp")
list(FILTER monitor_parts EXCLUDE REGEX "/main\\.cpp$")
target_sources(${program} PRIVATE ${monitor_parts})
