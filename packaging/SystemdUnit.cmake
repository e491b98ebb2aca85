# Writes the systemd unit aeriso-ap.service when installing (included by the
# install code). Its ExecStart and ExecStop lines run the installed program, so
# it names the program's path from the prefix in force at install time.
#
# In:  AERISO_UNIT_TEMPLATE     the unit with @AERISO_UNIT_PROGRAM@ in it
#      AERISO_UNIT_OUTPUT       where to write the finished unit
#      AERISO_INSTALLED_PROGRAM the installed program's absolute path

if(NOT IS_ABSOLUTE "${AERISO_INSTALLED_PROGRAM}")
    message(FATAL_ERROR "The program's installed path is not absolute: ${AERISO_INSTALLED_PROGRAM}")
endif()

# systemd refuses to run a program whose path holds a quote, a backslash or a
# control character. Such a prefix gets no unit (the rest installs as usual);
# a unit left from an earlier install is not carried over.
string(ASCII 1 _aeriso_first_control)
string(ASCII 31 _aeriso_last_control)
string(ASCII 127 _aeriso_delete)
if(AERISO_INSTALLED_PROGRAM MATCHES "[\"'\\\\${_aeriso_first_control}-${_aeriso_last_control}${_aeriso_delete}]")
    file(REMOVE "${AERISO_UNIT_OUTPUT}")
    message(WARNING "aeriso-ap.service is not installed: systemd cannot run a program whose path holds a quote, "
                    "a backslash or a control character (${AERISO_INSTALLED_PROGRAM})")
    return()
endif()

# The program's path as the first word of a command line in a unit file.
# systemd expands "%" specifiers in it ("%%" is a percent sign) but no
# variable: a "$" stands for itself there. A path with a blank goes in double
# quotes.
string(REPLACE "%" "%%" AERISO_UNIT_PROGRAM "${AERISO_INSTALLED_PROGRAM}")
if(AERISO_UNIT_PROGRAM MATCHES " ")
    set(AERISO_UNIT_PROGRAM "\"${AERISO_UNIT_PROGRAM}\"")
endif()
configure_file("${AERISO_UNIT_TEMPLATE}" "${AERISO_UNIT_OUTPUT}" @ONLY)
