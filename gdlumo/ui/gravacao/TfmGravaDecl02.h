#pragma once
// "Assistente para Gravação", page 2: the establishments of the base year
// to record, ticked in a list (the wizards' toggle rule) or all at once.
// Avançar marks the ticked ones in the first page's hidden list and opens
// the data page.

#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

class QCheckBox;
class QPushButton;

namespace gdlumo {

class TfmGravaDecl02 : public TPaginaGravacao {
  Q_OBJECT
public:
  TfmGravaDecl02(TdmDadosResp& dados, QListWidget* lbEmpresas00, QWidget* parent = nullptr);

  QListWidget* clEmpresas() const { return empresas_; }
  QCheckBox* ckTodas() const { return todas_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }

private:
  void avanca();

  QListWidget* lbEmpresas00_;
  QListWidget* empresas_;
  QCheckBox* todas_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// The item of an establishment in the choice lists: registration by its
// kind in 18 places, prefix, name in 30 places and the number of links,
// two blanks between them (CP1252).
std::string ItemEscolhaEstabelecimento(const std::string& inscricao, const std::string& tipo,
                                       const std::string& prefixo, const std::string& nome,
                                       const std::string& vinculos);

} // namespace gdlumo
