add_library(qel_lua INTERFACE)
