# SPDX-License-Identifier: MIT
# The settings window and the information windows, tested on Qt's offscreen platform.
if(FUDEMARU_BUILD_UI)
    fudemaru_ui_test(test_ui_forms ui_forms/test_settings_screen.cpp ui_forms/test_info_windows.cpp)

    # Opens one window for a look on a real screen: fudemaru-forms-preview settings|help|about|newsoft
    add_executable(fudemaru-forms-preview ui_forms/forms_preview.cpp)
    target_link_libraries(fudemaru-forms-preview PRIVATE fudemaru_ui fudemaru_warnings)
endif()
