#pragma once
// The data-entry data module: the establishment and employee-link tables as
// the data-entry forms edit them, with the counting and listing queries and
// the two notice counters. One program-wide instance, created at start right
// after the main window; its tables open on demand by their users.
#include "gdlumo/data/DmGDLumo.h"

#include <filesystem>
#include <string>

namespace gdlumo {

class TdmEntradaDados {
  Database banco_; // first: the tables below refer to it

public:
  // dmEntradaDadosCreate: both notice counters start at 1.
  TdmEntradaDados();
  explicit TdmEntradaDados(const std::filesystem::path& dataFolder);
  ~TdmEntradaDados();
  TdmEntradaDados(const TdmEntradaDados&) = delete;
  TdmEntradaDados& operator=(const TdmEntradaDados&) = delete;

  const Database& banco() const { return banco_; }

  Table ta8Empresa; // Bd8emp.DB
  Table ta8Empreg;  // Bd8vinc.DB

  // PIS, name, admission, dismissal, birth date and occupation of the links.
  Query quConVinculo;
  // Links of one establishment (parameters sAnoBase, sInscricao, sPrefixo,
  // also by position 0, 1, 2); result field "COUNT(*)".
  Query quContaEmpreg;
  // The same count restricted to foreigners (CoNacionalidade <> '10').
  Query quContaEstrang;
  // Free queries whose users set their own statements.
  Query quBuscaEmpreg;
  Query quValidaEstab;

  // Each of the two establishment notices is shown at most three times per
  // run: shown while not 0, +1 after each showing, 0 once above 3.
  int ContadorAvisoCnae = 1;
  int ContadorAvisoNatJur = 1;

  // How the link list shows an occupation code: "000000" empty, six
  // characters as "9999-99", anything else as stored.
  static std::string quConVinculoCoCboGetText(const std::string& coCbo);
};

// The program-wide instance, or null.
TdmEntradaDados* dmEntradaDados();

} // namespace gdlumo
