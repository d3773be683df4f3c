# Layout under the install folder: the program, images/{EN,TC,SC,Common}
# and JSON/, the folder of the two settings files. The settings are replaced
# by writing a new file and renaming it, so the operator needs to own the
# folder, not only the files.
#
# veldo_install_layout(TARGET [COMPONENT name]): the rules for one build of
# the program; with a component, they are left out of a plain install and
# run only for that component (the tests install a copy of their own so).
function(veldo_install_layout target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT" "")
  set(only)
  if(arg_COMPONENT)
    set(only COMPONENT ${arg_COMPONENT} EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION . ${only})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/images/EN ${CMAKE_SOURCE_DIR}/images/TC
                    ${CMAKE_SOURCE_DIR}/images/SC ${CMAKE_SOURCE_DIR}/images/Common
          DESTINATION images ${only} FILES_MATCHING PATTERN "*.png")
  # The prefix is read when the install runs, so that --prefix is honoured.
  install(CODE "
    set(json_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/JSON\")
    file(MAKE_DIRECTORY \"\${json_dir}\")
    set(owner \"${VELDO_OPERATOR}\")
    if(owner STREQUAL \"\")
      set(owner \"\$ENV{SUDO_USER}\")
    endif()
    if(NOT owner STREQUAL \"\")
      message(STATUS \"Settings folder \${json_dir} belongs to \${owner}\")
      execute_process(COMMAND chown -R \"\${owner}:\" \"\${json_dir}\" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"Could not give \${json_dir} to \${owner}\")
      endif()
    endif()
  " ${only})
endfunction()

veldo_install_layout(tessalyscan)
