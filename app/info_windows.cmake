# SPDX-License-Identifier: MIT
# Information windows (fudemaru_ui).
target_sources(fudemaru_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/info_windows.cpp)
