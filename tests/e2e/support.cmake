# The tests' own model of the puzzle and its shortest-way searches: the one
# the e2e test plays by, and the one the hint's solver and its benchmark are
# measured against. Plain C++ on the core's turn alone; optimised in every
# build, as its searches cover millions of boards.
add_library(vuvoza_oracle STATIC
    ${CMAKE_CURRENT_LIST_DIR}/solver.h
    ${CMAKE_CURRENT_LIST_DIR}/solver.cpp
)
target_include_directories(vuvoza_oracle PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vuvoza_oracle PUBLIC vuvoza_game)
target_compile_options(vuvoza_oracle PRIVATE -O2)
vuvoza_warnings(vuvoza_oracle)

# What the solver's tests and its benchmark measure the hint against, read
# from the solver's own tables (the exact 5-row distance, the searches'
# bounds, the way back).
add_library(vuvoza_solver_probe STATIC
    ${PROJECT_SOURCE_DIR}/tests/solver/probe.h
    ${PROJECT_SOURCE_DIR}/tests/solver/probe.cpp
)
target_link_libraries(vuvoza_solver_probe PUBLIC vuvoza_solver)
target_compile_options(vuvoza_solver_probe PRIVATE -O2)
vuvoza_warnings(vuvoza_solver_probe)

# The end-to-end support: an X session under Xvfb driven by xdotool, the
# reader of tiles and counter off a screenshot, the model above, and the pictures
# the game must show, composed by the drawing layer. Shared by the
# e2e and monkey tests and by the benchmarks' start-up probe, so it is built
# whenever either of them is. Plain C++ and Xlib, no Qt.
find_package(X11 REQUIRED)
add_library(vuvoza_e2e_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x_session.h
    ${CMAKE_CURRENT_LIST_DIR}/x_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_reader.h
    ${CMAKE_CURRENT_LIST_DIR}/screen_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/expected_pictures.h
    ${CMAKE_CURRENT_LIST_DIR}/expected_pictures.cpp
)
target_include_directories(vuvoza_e2e_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vuvoza_e2e_support PUBLIC vuvoza_render vuvoza_oracle PRIVATE X11::X11)
vuvoza_warnings(vuvoza_e2e_support)
