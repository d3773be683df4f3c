# Layout under the install folder: the program, images/{EN,TC,SC,Common}
# and JSON/, the folder of the two settings files. The settings are replaced
# by writing a new file and renaming it, so the operator needs to own the
# folder, not only the files.
install(TARGETS tessalyscan RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/images/EN ${CMAKE_SOURCE_DIR}/images/TC
                  ${CMAKE_SOURCE_DIR}/images/SC ${CMAKE_SOURCE_DIR}/images/Common
        DESTINATION images FILES_MATCHING PATTERN "*.png")
install(CODE "
  set(json_dir \"\$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/JSON\")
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
")
