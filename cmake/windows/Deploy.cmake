# The Windows program folder: both programs with the Qt and MinGW runtime DLLs, the Qt
# plugins they load (windeployqt is not available for a cross build, so they are listed
# here), Qt's Japanese texts and the teachers' guide. The same files are copied beside
# the programs of the build folder, so they run there under Wine as they will when
# installed.
set_target_properties(karuten PROPERTIES WIN32_EXECUTABLE ON)

set(KARUTEN_QT_LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)
# Plugins by the folder Qt looks them up in, beside the program.
set(KARUTEN_QT_PLUGINS
    "platforms=Qt6::QWindowsIntegrationPlugin"
    "platforms=Qt6::QMinimalIntegrationPlugin"
    "platforms=Qt6::QOffscreenIntegrationPlugin"
    "styles=Qt6::QWindowsVistaStylePlugin")
# Qt 6 prints through the Windows spooler from PrintSupport itself, without a plugin.

# The compiler's own runtime: C++ library, exception unwinding and POSIX threads.
set(KARUTEN_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    # libwinpthread lives with the MinGW headers, not with the compiler.
    find_file(found_${dll} ${dll} PATHS /usr/${MINGW_TRIPLET}/lib NO_CMAKE_FIND_ROOT_PATH)
    set(found ${found_${dll}})
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW runtime ${dll} not found")
  endif()
  list(APPEND KARUTEN_MINGW_RUNTIME ${found})
endforeach()

# The Excel export's library writes through zlib, a DLL of Debian's libz-mingw-w64.
if(XLSXWRITER_FOUND)
  find_file(KARUTEN_ZLIB_DLL zlib1.dll PATHS /usr/${MINGW_TRIPLET}/lib NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KARUTEN_ZLIB_DLL)
    message(FATAL_ERROR "zlib1.dll not found (libz-mingw-w64)")
  endif()
  list(APPEND KARUTEN_MINGW_RUNTIME ${KARUTEN_ZLIB_DLL})
endif()

# Qt's Japanese texts for its own dialogs (the file choosers, はい/いいえ) are plain data
# files, the same for every system: taken from the Linux installation.
find_file(KARUTEN_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH)

set(deploy_commands)
set(runtime_files ${KARUTEN_MINGW_RUNTIME})
foreach(library IN LISTS KARUTEN_QT_LIBRARIES)
  list(APPEND runtime_files $<TARGET_FILE:${library}>)
endforeach()
install(FILES ${runtime_files} DESTINATION .)
list(APPEND deploy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime_files}
     ${CMAKE_BINARY_DIR})
foreach(entry IN LISTS KARUTEN_QT_PLUGINS)
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 plugin)
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${folder})
  list(APPEND deploy_commands COMMAND ${CMAKE_COMMAND} -E make_directory
       ${CMAKE_BINARY_DIR}/${folder} COMMAND ${CMAKE_COMMAND} -E copy_if_different
       $<TARGET_FILE:${plugin}> ${CMAKE_BINARY_DIR}/${folder})
endforeach()
if(KARUTEN_QTBASE_JA)
  install(FILES ${KARUTEN_QTBASE_JA} DESTINATION translations)
  list(APPEND deploy_commands COMMAND ${CMAKE_COMMAND} -E make_directory
       ${CMAKE_BINARY_DIR}/translations COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${KARUTEN_QTBASE_JA} ${CMAKE_BINARY_DIR}/translations)
else()
  message(WARNING "qtbase_ja.qm not found (qt6-translations-l10n): Qt's dialogs stay English")
endif()
add_custom_target(windows-runtime ALL ${deploy_commands} VERBATIM)
add_dependencies(karuten windows-runtime)
