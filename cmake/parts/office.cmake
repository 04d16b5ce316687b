# The office helper: the one program that links LibreOffice's UNO libraries. The tool
# starts it for each use of the spreadsheet application and talks to it over stdin/stdout.
set(VELLUMPIX_OFFICE_PROGRAM_DIR /usr/lib/libreoffice/program CACHE PATH "LibreOffice program folder")
set(VELLUMPIX_OFFICE_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "LibreOffice SDK folder")
set(VELLUMPIX_OFFICE_INCLUDE_DIR /usr/include/libreoffice CACHE PATH "LibreOffice SDK headers")

find_program(VELLUMPIX_CPPUMAKER cppumaker PATHS ${VELLUMPIX_OFFICE_SDK_DIR}/bin NO_DEFAULT_PATH)
set(office_type_files ${VELLUMPIX_OFFICE_PROGRAM_DIR}/types.rdb ${VELLUMPIX_OFFICE_PROGRAM_DIR}/types/offapi.rdb)

if(NOT VELLUMPIX_CPPUMAKER OR NOT EXISTS ${VELLUMPIX_OFFICE_INCLUDE_DIR}/cppu/macros.hxx)
  message(WARNING "LibreOffice SDK not found (install libreoffice-dev): vellumpix-office and test.xls are not built")
  return()
endif()

# Headers for the UNO types the helper uses, generated from the installed office's type
# files so that they always match it.
set(office_types
  com.sun.star.uno.XComponentContext
  com.sun.star.uno.DeploymentException
  com.sun.star.bridge.UnoUrlResolver
  com.sun.star.bridge.XUnoUrlResolver
  com.sun.star.connection.NoConnectException
  com.sun.star.frame.Desktop
  com.sun.star.frame.XDesktop2
  com.sun.star.frame.XComponentLoader
  com.sun.star.frame.XStorable
  com.sun.star.frame.XModel
  com.sun.star.beans.PropertyValue
  com.sun.star.beans.XPropertySet
  com.sun.star.container.XIndexAccess
  com.sun.star.container.XNamed
  com.sun.star.document.MacroExecMode
  com.sun.star.document.UpdateDocMode
  com.sun.star.io.IOException
  com.sun.star.lang.XComponent
  com.sun.star.lang.DisposedException
  com.sun.star.lang.IllegalArgumentException
  com.sun.star.lang.IndexOutOfBoundsException
  com.sun.star.sheet.XSpreadsheetDocument
  com.sun.star.sheet.XSpreadsheets
  com.sun.star.sheet.XSpreadsheet
  com.sun.star.sheet.XUsedAreaCursor
  com.sun.star.sheet.XSheetCellCursor
  com.sun.star.sheet.XCellRangeAddressable
  com.sun.star.sheet.XCellRangeData
  com.sun.star.sheet.XCellRangesQuery
  com.sun.star.sheet.XSheetCellRanges
  com.sun.star.sheet.XUniqueCellFormatRangesSupplier
  com.sun.star.util.XNumberFormatsSupplier
  com.sun.star.util.XNumberFormats
  com.sun.star.sheet.CellFlags
  com.sun.star.table.XCellRange
  com.sun.star.table.XColumnRowRange
  com.sun.star.table.XTableRows
  com.sun.star.table.XTableColumns
  com.sun.star.table.CellRangeAddress
  com.sun.star.util.XCloseable
  com.sun.star.util.XModifiable
  com.sun.star.task.XInteractionHandler
  com.sun.star.task.XInteractionRequest
  com.sun.star.task.XInteractionAbort
  com.sun.star.task.XInteractionDisapprove
  com.sun.star.lang.XTypeProvider
  com.sun.star.uno.XWeak
  com.sun.star.uno.XAggregation
  com.sun.star.document.BrokenPackageRequest
  com.sun.star.lang.XMultiComponentFactory
  com.sun.star.io.XInputStream
  com.sun.star.container.XNameAccess
  com.sun.star.xml.sax.InputSource
  com.sun.star.xml.sax.SAXException
  com.sun.star.xml.sax.XParser)
set(office_gen_dir ${CMAKE_BINARY_DIR}/office-uno-headers)
set(office_stamp ${office_gen_dir}/.stamp)
set(office_type_args)
foreach(t ${office_types})
  list(APPEND office_type_args -T${t})
endforeach()
add_custom_command(OUTPUT ${office_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${office_gen_dir}/com
  COMMAND ${VELLUMPIX_CPPUMAKER} -Gc -O${office_gen_dir} ${office_type_args} ${office_type_files}
  COMMAND ${CMAKE_COMMAND} -E touch ${office_stamp}
  DEPENDS ${office_type_files} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Generating UNO headers for the office helper"
  VERBATIM)
add_custom_target(office_uno_headers DEPENDS ${office_stamp})

file(GLOB office_helper_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/office/helper/*.cpp)
add_executable(vellumpix-office ${office_helper_sources} ${CMAKE_SOURCE_DIR}/src/platform/office/OfficeWireFormat.cpp)
target_include_directories(vellumpix-office PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_dependencies(vellumpix-office office_uno_headers)
# the office's own folder alone, in the build tree too (no empty entry meaning "here")
set_target_properties(vellumpix-office PROPERTIES AUTOMOC OFF
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH ${VELLUMPIX_OFFICE_PROGRAM_DIR})
target_include_directories(vellumpix-office SYSTEM PRIVATE ${office_gen_dir} ${VELLUMPIX_OFFICE_INCLUDE_DIR})
target_compile_definitions(vellumpix-office PRIVATE LINUX UNX CPPU_ENV=gcc3
  VELLUMPIX_OFFICE_PROGRAM_DIR="${VELLUMPIX_OFFICE_PROGRAM_DIR}")
target_link_directories(vellumpix-office PRIVATE ${VELLUMPIX_OFFICE_SDK_DIR}/lib)
target_link_libraries(vellumpix-office PRIVATE uno_cppu uno_cppuhelpergcc3 uno_sal uno_salhelpergcc3)
# RUNPATH, not the linker's default RPATH handling, so the office's own libraries resolve
target_link_options(vellumpix-office PRIVATE -Wl,--enable-new-dtags)
install(TARGETS vellumpix-office RUNTIME DESTINATION ${VELLUMPIX_INSTALL_DIR})

# The code table file shipped beside the program, made by the helper itself.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/test.xls
  COMMAND vellumpix-office --profile ${CMAKE_BINARY_DIR}/office-profile-build
          --make-code-table ${CMAKE_BINARY_DIR}/test.xls
  DEPENDS vellumpix-office
  COMMENT "Making the code table file test.xls"
  VERBATIM)
add_custom_target(code_table_file ALL DEPENDS ${CMAKE_BINARY_DIR}/test.xls)
install(FILES ${CMAKE_BINARY_DIR}/test.xls DESTINATION ${VELLUMPIX_INSTALL_DIR})

if(VELLUMPIX_BUILD_BENCH)
  add_executable(code_table_bench ${CMAKE_SOURCE_DIR}/bench/code_table_bench.cpp)
  target_link_libraries(code_table_bench PRIVATE vellumpix_core)
  add_dependencies(code_table_bench vellumpix-office code_table_file)
endif()
