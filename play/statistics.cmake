# The Statistics window's figures from the history and the played counts.
# Plain C++, no Qt: included from the play layer's CMakeLists.txt.
add_library(vuvoza_play_statistics STATIC
    ${CMAKE_CURRENT_LIST_DIR}/statistics.h
    ${CMAKE_CURRENT_LIST_DIR}/statistics.cpp
)
target_include_directories(vuvoza_play_statistics PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vuvoza_play_statistics PUBLIC vuvoza_store)
vuvoza_warnings(vuvoza_play_statistics)
