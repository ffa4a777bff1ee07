# An archive with further languages, and with a page of the tests' own.
corvane_resource_module(test_french frame_pages/french.rc)
corvane_resource_module(test_probe frame_pages/probe.rc)
corvane_archive(frame_pages_archive frame_pages_tests.ddz MODULES "base-r[enu].dll=base_enu" "base-r[fra].dll=test_french"
                "base-r[rus].dll=test_french" "CVS-r[enu].dll=test_probe")
add_dependencies(${program} frame_pages_archive)
