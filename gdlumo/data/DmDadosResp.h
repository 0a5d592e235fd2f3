#pragma once
// The responsible-person and wizard data module: the responsible-person
// table, a second pair of establishment and link tables, the work copies
// (Te8) that a declaration file or a retification is loaded into, and the
// state the recording and retification wizards keep between their pages.
// Created by the first wizard that needs it; its tables open on demand.
#include "gdlumo/data/DmGDLumo.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>

namespace gdlumo {

class TdmDadosResp {
  Database banco_; // first: the tables below refer to it

public:
  // dmDadosRespCreate: clears the two flags and loads the wizard picture.
  TdmDadosResp();
  explicit TdmDadosResp(const std::filesystem::path& dataFolder);
  ~TdmDadosResp();
  TdmDadosResp(const TdmDadosResp&) = delete;
  TdmDadosResp& operator=(const TdmDadosResp&) = delete;

  const Database& banco() const { return banco_; }

  Table ta8Resp; // bd8resp.DB
  Table ta8Emp;  // Bd8emp.DB
  Table ta8Vinc; // Bd8vinc.DB
  Table te8Resp; // Te8resp.db
  Table te8Emp;  // Te8emp.db, opened exclusively (AbreTe8Emp)
  Table te8Vinc; // Te8vinc.db, opened exclusively (AbreTe8Vinc)

  // Free queries of the wizards' selections.
  Query quEmpresas;
  Query quVinculos;

  void AbreTe8Emp();
  void AbreTe8Vinc();

  // Wizard state.
  bool FechaAssistente = false;
  bool AssistenteRetificacao = false; // set by the retification wizard
  bool PaginaConcluida = false;       // a page handed over to the next
  int ResultadoConsistencia = 0;      // result bits of the consistency run
  QString AnoBase;
  QString TextoCaption;
  QImage ImagemAssistente; // the picture shown on every page
  QRect PosicaoJanela, PosicaoImagem, PosicaoBevel, PosicaoPainel, PosicaoTexto, PosicaoMemo;
  QRect PosicaoBotoes[3];
};

// The program-wide instance, or null while none exists.
TdmDadosResp* dmDadosResp();

} // namespace gdlumo
