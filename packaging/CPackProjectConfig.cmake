# Read by cpack for every generator it runs. Without dpkg-shlibdeps (or the
# `file` program CPack uses to find the executables) the DEB generator quietly
# leaves the Qt and C++ libraries out of Depends: refuse to make such a package.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(_aeriso_tool_${tool} ${tool})
        if(NOT _aeriso_tool_${tool})
            message(FATAL_ERROR "cpack: ${tool} is needed to list the package's library dependencies "
                                "(scripts/install-deps.sh installs it)")
        endif()
    endforeach()
endif()
