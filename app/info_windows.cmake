# Information windows, shared control helpers and the program's pictures (fudemaru_ui).
target_sources(fudemaru_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/info_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources/fudemaru_art.qrc)

# Draws app/resources/icon.png and rakugaki_momo.png; run by hand when the pictures change:
#   fudemaru-artwork app/resources
add_executable(fudemaru-artwork ${CMAKE_CURRENT_LIST_DIR}/artwork/make_artwork.cpp)
target_link_libraries(fudemaru-artwork PRIVATE Qt6::Gui fudemaru_warnings)
