# The configuration folder's lock, shared by q905 and q905ctl.
target_sources(q905_sys PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ConfigLock.cpp)
