# vuvoza_desktop_exec(<out-var> <program-path>): the program path as the
# Exec= value of a desktop entry. A path with blanks or other reserved
# characters is quoted, with \ " ` $ escaped inside the quotes and every
# backslash then doubled for the value's own escaping; % is doubled so it
# cannot read as a field code.
function(vuvoza_desktop_exec out path)
    string(REPLACE "%" "%%" value "${path}")
    if(NOT value MATCHES "^[A-Za-z0-9/._+-]+$")
        string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" value "${value}")
        string(REPLACE "\\" "\\\\" value "${value}")
        set(value "\"${value}\"")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
