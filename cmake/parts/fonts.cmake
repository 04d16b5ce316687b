# The start-up loads the font configuration beside the display connection.
find_package(Fontconfig REQUIRED)
target_link_libraries(vellumpix_core PRIVATE Fontconfig::Fontconfig)
