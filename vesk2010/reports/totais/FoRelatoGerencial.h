#pragma once
// The managerial report: one block per declaration of the catalogue, in
// catalogue order, with its identification, status, persons responsible,
// counts, totals and the withholding codes its items use. Each
// declaration's database is connected through the data folder's door on
// the report's own connection, queried and disconnected before the next
// row is loaded; the catalogue's rows are read without their totals, so
// that the declaration open in the editor, and its connection, stay as
// they are.

#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <memory>

namespace vesk {

class TColecaoVesk;
class TErros;
class TVesk;

class TFoRelatoGerencial : public TFoRelato {
public:
  explicit TFoRelatoGerencial(TColecaoVesk& colecao);
  ~TFoRelatoGerencial() override;

  // What one block prints, taken from the declaration before the walk
  // moves on.
  struct Bloco {
    bool pessoaFisica = true;
    QString declarante, nome, ano, dataGravacao, situacaoEspecial, volumes, tipo;
    QString responsavelCnpj, responsavel;
    QString beneficiarios, fundos, processos;
    QString rendimentos, deducoes, imposto, compensadoAno, compensadoAnteriores;
    QString rendimentosSuspensos, deducoesSuspensas, impostoSuspenso, deposito;
    QString codigos;
  };
  const Bloco& BlocoAtual() const { return bloco_; }

  // The responsible person's name as the report prints it: normalised,
  // every word capitalised (two-letter words in lower case), each followed
  // by one blank.
  static QString NomeCapitalizado(const std::string& nome);

private:
  void MontaBandas();
  void AntesDeImprimir();
  bool PrecisaDados();
  // Fills the block from the scratch declaration and its database; the
  // figures of the database stay empty when it cannot be connected.
  void PreencheBloco();

  TColecaoVesk& Colecao;
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> Declaracao;
  Bloco bloco_;
};

// Entry routine: shows the report in the preview (visualizar) or prints it.
// Returns at once while the report is already running.
void ImprimeRelatoGerencial(TColecaoVesk& colecao, bool visualizar);

} // namespace vesk
