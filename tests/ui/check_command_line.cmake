# The command line answers as a terminal program's does, with no display at
# all: each row runs the game once with DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unset, and checks the exit status and both streams. Rows
# that start the game end at the platform guard's one line (status 1): the
# game went past its command line.
#   cmake -DGAME=... -DVERSION=1.0.0 -P check_command_line.cmake

set(no_window "vuvoza: no window could be opened: tried Qt's platform [^\n]*\n$")
set(started "^${no_window}")
# Rows: arguments (comma-separated) | status | stdout (regex) | stderr (regex)
set(rows
    "--help|0|^Usage: vuvoza \\[options\\] \\[CODE\\]\n.*-h, --help .*-v, --version .*Any other argument is ignored\\.\n$|^$"
    "-h|0|^Usage: vuvoza \\[options\\] \\[CODE\\]\n|^$"
    "--version|0|^Vuvoza ${VERSION}\n$|^$"
    "-v|0|^Vuvoza ${VERSION}\n$|^$"
    "extra,--help|0|^Usage: vuvoza \\[options\\] \\[CODE\\]\n|^$"
    "--bogus|1|^$|${started}"
    "extra|1|^$|${started}"
    "--version=2|1|^$|${started}"
    # A deal code is read before the display is looked for: a good one says
    # nothing, a bad one why it is refused (and the game starts all the same).
    "42JCK1S|1|^$|${started}"
    "42jck1s|1|^$|${started}"
    "42JCK1T|1|^$|^vuvoza: 42JCK1T: This deal code does not add up: a character is mistyped, or two are swapped\\.\n${no_window}"
    # (A semicolon would split the row: the length's line is matched around it.)
    "42JCK1|1|^$|^vuvoza: 42JCK1: A deal code has 7, 11, 16 or 22 characters [^\n]* this one has 6\\.\n${no_window}"
    "42JCU1S|1|^$|^vuvoza: 42JCU1S: Character 5 \\(.U.\\) is not used in deal codes[^\n]*\n${no_window}"
    "3000000|1|^$|^vuvoza: 3000000: [^\n]*\n${no_window}"
    "40000000|1|^$|^vuvoza: 40000000: A deal code has [^\n]*\n${no_window}"
    "--,--help|1|^$|${started}"
    "-platform,bogus|1|^$|^vuvoza: no window could be opened: tried Qt's platform \"bogus\" \\(not installed\\)[^\n]*\n$")

set(failures "")
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 args)
    list(GET fields 1 status)
    list(GET fields 2 out_re)
    list(GET fields 3 err_re)
    string(REPLACE "," ";" args "${args}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM "${GAME}" ${args}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc STREQUAL status OR NOT out MATCHES "${out_re}" OR NOT err MATCHES "${err_re}")
        string(APPEND failures
               "\nvuvoza ${args}: status ${rc} (want ${status})\n--- stdout\n${out}--- stderr\n${err}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
