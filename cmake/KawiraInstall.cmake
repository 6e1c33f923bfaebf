# Rules for the files the Debian packages install (see cmake/Packaging.cmake).

# kawira_install_gzipped(SOURCE DESTINATION COMPONENT [NAME name])
# Installs SOURCE compressed as Debian wants manual pages and changelogs:
# gzip -9 without the name and time stamp, so a rebuild gives the same bytes.
function(kawira_install_gzipped source destination component)
    cmake_parse_arguments(A "" "NAME" "" ${ARGN})
    get_filename_component(name ${source} NAME)
    if(A_NAME)
        set(name ${A_NAME})
    endif()
    set(output ${CMAKE_BINARY_DIR}/installed/${component}/${name}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installed/${component}
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzipped_${component}_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${output})
    install(FILES ${output} DESTINATION ${destination} COMPONENT ${component})
endfunction()
