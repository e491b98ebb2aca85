# Writes the desktop entry when installing (included by the install code).
# Its Exec line starts the installed program through pkexec, so it names the
# program's path from the prefix in force at install time.
#
# In:  AERISO_DESKTOP_TEMPLATE  the entry with @AERISO_DESKTOP_EXEC@ in it
#      AERISO_DESKTOP_OUTPUT    where to write the finished entry
#      AERISO_INSTALLED_PROGRAM the installed program's absolute path

# One argument of an Exec line. The desktop entry format quotes an argument
# that holds a reserved character in double quotes, with ", `, $ and \ escaped
# by a backslash inside the quotes; "%" starts a field code and is doubled.
# The value as a whole is a desktop string, whose own escape doubles every
# backslash once more.
function(aeriso_exec_argument out argument)
    string(REPLACE "%" "%%" quoted "${argument}")
    set(reserved FALSE)
    foreach(character " " "\t" "\n" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
        string(FIND "${quoted}" "${character}" at)
        if(at GREATER -1)
            set(reserved TRUE)
        endif()
    endforeach()
    if(reserved)
        string(REPLACE "\\" "\\\\" quoted "${quoted}")
        string(REPLACE "\"" "\\\"" quoted "${quoted}")
        string(REPLACE "`" "\\`" quoted "${quoted}")
        string(REPLACE "$" "\\$" quoted "${quoted}")
        set(quoted "\"${quoted}\"")
    endif()
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

if(NOT IS_ABSOLUTE "${AERISO_INSTALLED_PROGRAM}")
    message(FATAL_ERROR "The program's installed path is not absolute: ${AERISO_INSTALLED_PROGRAM}")
endif()
if(AERISO_INSTALLED_PROGRAM MATCHES "[\n\r]")
    message(FATAL_ERROR "The program's installed path holds a line break")
endif()
aeriso_exec_argument(_aeriso_program "${AERISO_INSTALLED_PROGRAM}")
set(AERISO_DESKTOP_EXEC "pkexec ${_aeriso_program}")
configure_file("${AERISO_DESKTOP_TEMPLATE}" "${AERISO_DESKTOP_OUTPUT}" @ONLY)
