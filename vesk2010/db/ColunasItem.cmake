# The columns of an item, written once. The 91 monthly columns (seven series
# of thirteen months: income REND, deductions DED, social security PREV,
# private pension PRIV, dependants DEP, alimony PENS, tax withheld IRRF) in
# every form the scripts use them, and the lists every item search shares.
# A script writes @MESES@, @ITEM_SAIDAS@, ... and the build puts the list in
# its place, so a column is added or renamed in one place.
set(_series REND DED PREV PRIV DEP PENS IRRF)
set(_colunas "")
foreach(_s ${_series})
  foreach(_m 01 02 03 04 05 06 07 08 09 10 11 12 13)
    list(APPEND _colunas "${_s}_${_m}")
  endforeach()
endforeach()

# meses_lista(<variable> <item with {c}> <separator>): the items joined by the
# separator and a line break, without a trailing separator.
function(meses_lista var item sep)
  set(out "")
  foreach(c ${_colunas})
    string(REPLACE "{c}" "${c}" one "${item}")
    if(out STREQUAL "")
      set(out "${one}")
    else()
      string(APPEND out "${sep}\n    ${one}")
    endif()
  endforeach()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

meses_lista(MESES "{c}" ",")                                          # column names
meses_lista(MESES_I "I.{c}" ",")                                      # columns of alias I
meses_lista(MESES_VAR ":{c}" ",")                                     # variables
meses_lista(MESES_DECLARADOS "{c} NUMERIC(18,4)" ",")                 # declarations
meses_lista(MESES_ZERO "{c} = 0" ";")                                 # zeroing statements
meses_lista(MESES_ATRIBUI "{c} = :{c}" ",")                           # SET from variables
meses_lista(MESES_SOMA "{c} = {c} + COALESCE(:{c}, 0)" ",")           # SET adding variables

# What the item searches return, select and read into, the same in each.
string(CONFIGURE [=[VESK_ITEM_DK INTEGER,
  E_FONTE_DK INTEGER,
  TRIB_TRIBU CHAR(4),
  E_IN_PF_PJ CHAR(1),
  E_NR_PF_PJ VARCHAR(12),
  @MESES_DECLARADOS@,
  NM_NM_EMPR VARCHAR(150),
  E_PROCESSO VARCHAR(30),
  E_VARA VARCHAR(60),
  E_MUNICIPIO VARCHAR(60),
  DEDUCAO_ESPECIALIZADA CHAR(1),
  TEM_SUBJUDICE SMALLINT]=] ITEM_SAIDAS @ONLY)
string(CONFIGURE [=[I.VESK_ITEM_DK, I.E_FONTE_DK, I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ,
           @MESES_I@,
           B.NM_NM_EMPR, I.E_PROCESSO, I.E_VARA, I.E_MUNICIPIO, I.DEDUCAO_ESPECIALIZADA,
           IIF(EXISTS (SELECT 1 FROM JUDICIAIS J WHERE J.E_VESK_ITEM_DK = I.VESK_ITEM_DK), 1, 0)]=] ITEM_COLUNAS @ONLY)
string(CONFIGURE [=[:VESK_ITEM_DK, :E_FONTE_DK, :TRIB_TRIBU, :E_IN_PF_PJ, :E_NR_PF_PJ,
           @MESES_VAR@,
           :NM_NM_EMPR, :E_PROCESSO, :E_VARA, :E_MUNICIPIO, :DEDUCAO_ESPECIALIZADA, :TEM_SUBJUDICE]=] ITEM_DESTINOS @ONLY)
