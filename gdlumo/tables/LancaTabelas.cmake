# Lays the shipped tables into a program's data folder, as every build does
# (cmake/LayDataFile.cmake, which says how a file is judged):
#   cmake -DSOURCE=<tables made> -DFOLDER=<data folder>
#         -DCONTENT=<gdlumo_conteudo> -P LancaTabelas.cmake
# A table is judged by what it holds (CONTENT: its structure and its rows in
# key order), so that the program's own rewrites of a table whose rows it
# did not change ("Indexar Arquivos") never keep the next year's table out.
# The declaration tables ("keep" in tabelas.def: the user's establishments,
# employees and responsible person) are laid only where missing: they are
# the user's from the first start on.
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/tabelas.def" declaracao REGEX "^table +[^ ]+ +keep *$")
set(ONLY_MISSING "")
foreach(linha IN LISTS declaracao)
  string(REGEX REPLACE "^table +([^ ]+) .*$" "\\1.db" tabela "${linha}")
  list(APPEND ONLY_MISSING "${tabela}")
endforeach()
if(NOT ONLY_MISSING)
  message(FATAL_ERROR "No declaration table in ${CMAKE_CURRENT_LIST_DIR}/tabelas.def")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/LayDataFile.cmake")
