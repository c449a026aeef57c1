# The command line of q905, as pure logic the tests link without the program.
q905_library(q905_app_start ${CMAKE_CURRENT_LIST_DIR}/StartOptions.cpp)
target_link_libraries(q905_app_start PUBLIC Qt6::Core)
# Which Qt platform the program runs on.
target_sources(q905_app_start PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DisplayPlatform.cpp)
