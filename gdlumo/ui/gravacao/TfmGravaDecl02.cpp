/*
 * Lets the clerk tick which establishments go into the declaration and carries the ticks to the
 * next step. The constructor makes one row per record of the query, and going forward copies the
 * ticks by row number into the selection of the list received from outside, which the later pages
 * read. The two lists must therefore keep the same order. The buttons are off while the data page
 * runs and come back only when the clerk returns from it.
 */
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "platform/text/Cp1252.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

// The prefix and the number of links go in as they are; only the registration and the name are
// padded. With an 18-place registration and a two-character prefix, the prefix starts at position
// 21 and the name at 25, so the columns line up only in a fixed-width font.
std::string ItemEscolhaEstabelecimento(const std::string& inscricao, const std::string& tipo,
                                       const std::string& prefixo, const std::string& nome,
                                       const std::string& vinculos) {
  return PreencheComBrancos(FormataCnpjCei(inscricao, tipo), 18) + "  " + prefixo + "  " +
         PreencheComBrancos(nome, 30) + "  " + vinculos;
}

TfmGravaDecl02::TfmGravaDecl02(TdmDadosResp& dados, QListWidget* lbEmpresas00, QWidget* parent)
    : TPaginaGravacao(&dados, parent), lbEmpresas00_(lbEmpresas00) {
  setObjectName(QStringLiteral("fmGravaDecl02"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Selecione as empresas que devem ser gravadas no disquete ou drive C:"), this, "lbTexto"));
  empresas_ = new QListWidget(this);
  empresas_->setObjectName(QStringLiteral("clEmpresas"));
  FonteFixa(empresas_);
  empresas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  TRegraMarcacao::Aplica(empresas_);
  conteudo->addWidget(empresas_, 1);
  todas_ = new QCheckBox(QStringLiteral("Seleciona / Desmarca todas as empresas."), this);
  todas_->setObjectName(QStringLiteral("ckTodas"));
  conteudo->addWidget(todas_);
  // toggled also fires when code changes the box, and unticking it clears rows ticked by hand.
  connect(todas_, &QCheckBox::toggled, this, [this](bool marcada) { MarcaTodos(empresas_, marcada); });

  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "bbVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(avancar_, &QPushButton::clicked, this, &TfmGravaDecl02::avanca);
  connect(cancelar_, &QPushButton::clicked, this, [this] { EncerraAssistente(); });
  setProperty("helpContext", 890);
  TomaPosicao();

  // The establishments in the order of the hidden list.
  auto& q = Dados().quEmpresas;
  for (q.first(); !q.eof(); q.next()) {
    auto* item = new QListWidgetItem(platform::cp1252ToQString(ItemEscolhaEstabelecimento(
                                         q.value("CoCgcCeiEstabelecimento"), q.value("InInscrEstabelecimento"),
                                         q.value("NuPrefixoEstabelecimento"), q.value("NoRazaoEstabelecimento"),
                                         q.value("NuVinculosEstabelecimento"))),
                                     empresas_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the flag alone isn't
    // enough.
    item->setCheckState(Qt::Unchecked);
  }
}

void TfmGravaDecl02::avanca() {
  if (ContaMarcados(empresas_) == 0) {
    MostraMensagemCodigo("1301");
    empresas_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Each row is set on or off, so a choice from an earlier pass doesn't remain. Rows beyond the
  // shorter list are left as they are.
  for (int i = 0; i < empresas_->count() && i < lbEmpresas00_->count(); ++i)
    lbEmpresas00_->item(i)->setSelected(empresas_->item(i)->checkState() == Qt::Checked);
  avancar_->setEnabled(false);
  voltar_->setEnabled(false);
  TfmGravaDecl01 dadosResp(Dados(), lbEmpresas00_, nullptr, parentWidget());
  if (Avanca(&dadosResp) == Voltou) {
    avancar_->setEnabled(true);
    voltar_->setEnabled(true);
  }
}

} // namespace gdlumo
