# The settings window and the information windows, tested on Qt's offscreen platform.
if(FUDEMARU_BUILD_UI)
    add_executable(test_ui_forms
        ui_forms/test_main.cpp
        ui_forms/window_testing.cpp
        ui_forms/test_settings_screen.cpp
        ui_forms/test_info_windows.cpp)
    target_link_libraries(test_ui_forms PRIVATE fudemaru_ui fudemaru_warnings GTest::gtest)
    gtest_discover_tests(test_ui_forms DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

    # Opens one window for a look on a real screen: fudemaru-forms-preview settings|help|about|newsoft
    add_executable(fudemaru-forms-preview ui_forms/forms_preview.cpp)
    target_link_libraries(fudemaru-forms-preview PRIVATE fudemaru_ui fudemaru_warnings)
endif()
