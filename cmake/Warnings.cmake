# Strict warnings for every target of ours; VUVOZA_WERROR turns them into errors
# (the test command sets it, so a warning fails CI rather than scrolling past).
option(VUVOZA_WERROR "Treat warnings as errors" OFF)

function(vuvoza_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(VUVOZA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
