# The viewer pane's renderer: a small program of ours that decodes the pictures whose
# reading can run away (PDF pages above all), so the loader can stop it after a time
# limit. Installed beside vellumpix, which starts it from its own folder.
add_executable(vellumpix-renderer
  ${CMAKE_SOURCE_DIR}/src/platform/pane/renderer/main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/pane/PictureDecoder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/pane/HtmlPictureLayout.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/pane/RenderWire.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/pane/TiffPageReader.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/desktop/FileNames.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/desktop/ReachableName.cpp)
target_include_directories(vellumpix-renderer PRIVATE ${CMAKE_SOURCE_DIR}/src)
find_package(TIFF REQUIRED)
target_link_libraries(vellumpix-renderer PRIVATE Qt6::Core Qt6::Gui TIFF::TIFF)
set_target_properties(vellumpix-renderer PROPERTIES AUTOMOC OFF)
install(TARGETS vellumpix-renderer RUNTIME DESTINATION ${VELLUMPIX_INSTALL_DIR})
# the program and every test that shows a picture start it from their own folder
add_dependencies(vellumpix_core vellumpix-renderer)
