# Run by CPack in its staging folder before it packs: strips every ELF file the way Debian's
# packaging tools do, whichever install rule put it there (programs installed as plain files
# under another name are not stripped by the install itself).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(
      COMMAND "${CPACK_PONDIX_STRIP}" --remove-section=.comment --remove-section=.note
              --strip-unneeded "${file}"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()
