corvane_resource_module(ui_test_first ui/first.rc)
corvane_resource_module(ui_test_second ui/second.rc)
corvane_archive(ui_test_archive ui_tests.ddz MODULES first.dll=ui_test_first second.dll=ui_test_second)
add_dependencies(${program} ui_test_archive)
