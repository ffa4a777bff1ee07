add_test(NAME frame.Layers.IncludesPointDown
         COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/include_layers.py" "${PROJECT_SOURCE_DIR}")
