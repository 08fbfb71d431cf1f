# Finishes the page's folder after the game is built: packs the game's data and code in gzip's
# format for transfer (the page unpacks them), and writes the service worker with the list of the
# page's files and a hash of their contents, so that the browser installs the new worker whenever
# the page changes.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P stamp_site.cmake
# Packs the game's data and code when the link made them afresh, under names that carry a hash of
# their contents (pondix-data-HASH.gz, pondix-code-HASH.gz): a name always means the same bytes, so
# the page keeps them in its cache for good. game-files.json names the current ones.
foreach(made data code)
  if(made STREQUAL "data")
    set(linked ${SITE}/pondix.data)
  else()
    set(linked ${SITE}/pondix.wasm)
  endif()
  if(EXISTS ${linked})
    # zopfli writes gzip's format about 5 % smaller than gzip -9 (a few seconds a megabyte).
    execute_process(COMMAND zopfli --gzip --i5 -c ${linked} OUTPUT_FILE ${SITE}/pondix-${made}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${linked})
    file(SHA256 ${SITE}/pondix-${made}.gz hash)
    string(SUBSTRING ${hash} 0 16 hash)
    file(GLOB old ${SITE}/pondix-${made}-*.gz)
    if(old)
      file(REMOVE ${old})
    endif()
    file(RENAME ${SITE}/pondix-${made}.gz ${SITE}/pondix-${made}-${hash}.gz)
  endif()
  file(GLOB packed RELATIVE ${SITE} ${SITE}/pondix-${made}-*.gz)
  list(LENGTH packed count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${SITE} holds no packed ${made} (build the pondix target again)")
  endif()
  set(${made}_file ${packed})
endforeach()
file(WRITE ${SITE}/game-files.json.new "{\"data\": \"${data_file}\", \"code\": \"${code_file}\"}\n")
file(COPY_FILE ${SITE}/game-files.json.new ${SITE}/game-files.json ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/game-files.json.new)

# The worker keeps the page's own files; the packed code and data the page keeps itself.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js ${data_file} ${code_file})
list(SORT files)
set(hashes "")
set(quoted "")
foreach(file IN LISTS files)
  if(IS_DIRECTORY ${SITE}/${file})
    continue()
  endif()
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 PONDIX_SITE_VERSION "${hashes}")
string(SUBSTRING ${PONDIX_SITE_VERSION} 0 16 PONDIX_SITE_VERSION)
list(JOIN quoted ", " PONDIX_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
