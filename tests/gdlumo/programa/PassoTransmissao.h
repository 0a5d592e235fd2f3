#pragma once
// The transmission of a recorded declaration file as the clerk does it in a
// running program: the transmission program and the receipt library laid
// where the program looks for them (C:\LumoNet<year>\LumoNet<year>.exe on
// the drive table's C:, "Tervox32.dll" in the program folder), then only
// windows are driven:
//   "&Transmitir Declaração": C:, the file's row (recorded), "&Transmitir"
//   (the program is started and waited for), the row again (transmitted,
//   with its receipt number), "Consultar &Arquivo": the consultation's
//   responsible page and its list of establishments, "&Fechar", "&Cancelar";
//   "&Imprimir..." > "Protocolo de Transmissão": C:, the row, "&Imprime",
//   the preview printed (the printer writes a PDF), closed, "&Cancelar".
// The checks that follow from the file alone are made on the way (failures
// of the running test); what was typed is the caller's to compare with the
// result.
//
// Usage, after the file was recorded into the program's "Transmite":
//   const auto t = passo_transmissao::TransmiteDeclaracao(*sistema.principal(), programa.pasta(),
//                                                         gravado, dialogos);
//   EXPECT_EQ(t.inscricao, "11.222.333/0001-81");
//   EXPECT_TRUE(passo_transmissao::Contem(t.protocolo, "Inscrição do estabelecimento: 11.222.333/0001-81"));
//   EXPECT_TRUE(t.caixas.isEmpty());
// The declaration tables are left as they were; the receipt stays beside
// the file, so a later listing shows it transmitted.
#include "gdlumo/ui/TfmGDLUMO.h"
#include "platform/windows/Dialogs.h"

#include <QImage>
#include <QStringList>

#include <filesystem>
#include <string>

namespace passo_transmissao {

struct ResultadoTransmissao {
  // The receipt line the transmission program left beside the file (100
  // columns, without its line end); empty when there is none.
  std::string recibo;
  // The receipt number as the list and the protocol show it: "590", "390"
  // or "990" and the line's first nine columns.
  std::string numero;
  // The file's row as the list shows it: the first establishment's
  // registration (masked), its prefix, the counts.
  std::string inscricao, prefixo, estabelecimentos, vinculos;
  // The printed protocol's lines (pdftotext -layout, blanks collapsed, empty
  // lines left out).
  QStringList protocolo;
  // What the consultation showed of the sent file: the responsible's
  // registration, and its establishments as the list's cells joined by " | ".
  std::string responsavel;
  QStringList estabelecimentosConsultados;
  // Every message box shown during the step, in order.
  QStringList caixas;
  // The transmission window after sending, and the protocol's preview.
  QImage janela, visualizacao;
};

// The whole step; `gravado` is the recorded file in the program folder's
// "Transmite", not yet transmitted. `dialogos` answers the message boxes
// (none is expected).
ResultadoTransmissao TransmiteDeclaracao(gdlumo::TfmGDLUMO& principal, const std::filesystem::path& pastaPrograma,
                                         const std::filesystem::path& gravado, platform::ScriptedDialogs& dialogos);

// Whether one of the lines holds the text (UTF-8), blanks collapsed.
bool Contem(const QStringList& linhas, const char* texto);

} // namespace passo_transmissao
