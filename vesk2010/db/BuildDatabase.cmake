# Builds one database file: cmake -DDB=<file> -DSCRIPTS=<folder> -DCSV=<a.csv|b.csv>
# -DISQL=<isql-fb> -P BuildDatabase.cmake
# The scripts run in the order of their names; each CSV file (";"-separated,
# UTF-8, a header line with the column names, named after its table) becomes
# the rows of that table.
cmake_minimum_required(VERSION 3.25)

file(REMOVE "${DB}")
get_filename_component(work "${DB}" DIRECTORY)
get_filename_component(base "${DB}" NAME_WE)
set(script "${work}/${base}.build.sql")

set(sql "SET SQL DIALECT 3;\nSET NAMES UTF8;\n")
string(APPEND sql "CREATE DATABASE '${DB}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n")

# @MESES@ and its kin stand for the monthly columns of an item.
include("${CMAKE_CURRENT_LIST_DIR}/ColunasItem.cmake")

file(GLOB parts "${SCRIPTS}/*.sql")
list(SORT parts)
foreach(part ${parts})
  file(READ "${part}" text)
  string(CONFIGURE "${text}" text @ONLY)
  string(APPEND sql "\n${text}\n")
endforeach()

if(CSV)
  string(REPLACE "|" ";" csv_files "${CSV}")
  foreach(csv ${csv_files})
    get_filename_component(table "${csv}" NAME_WE)
    file(READ "${csv}" content)
    string(REPLACE "\r" "" content "${content}")
    # Fields are ";"-separated: keep them apart from the lines while splitting.
    string(REPLACE ";" "\t" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(columns "")
    foreach(line IN LISTS lines)
      if(line STREQUAL "")
        continue()
      endif()
      string(REPLACE ";" "" line "${line}")
      string(REPLACE "\t" ";" fields "${line}")
      if(columns STREQUAL "")
        string(REPLACE ";" ", " columns "${fields}")
        continue()
      endif()
      set(values "")
      foreach(field IN LISTS fields)
        string(REPLACE "'" "''" field "${field}")
        if(values STREQUAL "")
          set(values "'${field}'")
        else()
          string(APPEND values ", '${field}'")
        endif()
      endforeach()
      string(APPEND sql "INSERT INTO ${table} (${columns}) VALUES (${values});\n")
    endforeach()
  endforeach()
endif()
string(APPEND sql "COMMIT;\n")
file(WRITE "${script}" "${sql}")

execute_process(
  COMMAND "${ISQL}" -q -b -i "${script}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${DB}")
  message(FATAL_ERROR "isql failed on ${script} (${rc}):\n${out}\n${err}")
endif()
