/*
 * A wizard page on which one establishment of the base year is chosen from a combo. The
 * constructor builds the page and wires the buttons: Voltar and Cancelar end it with their own
 * answers, while Avançar hands over to avanca(). The combo is filled on the first show, and a
 * refused choice brings the focus back to it.
 */
#include "gdlumo/ui/assistentes/TPaginaEstabelecimento.h"

#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

TPaginaEstabelecimento::TPaginaEstabelecimento(const QString& titulo, const QString& texto, Ordem ordem,
                                               QWidget* parent)
    : TPaginaAssistente(titulo, parent) {
  auto* conteudo = new QVBoxLayout;
  QLabel* rotuloTexto = TextoAssistente(texto, this);
  QLabel* rotuloAno = RotuloAnoBase(this);
  // The order only swaps the text and the year label; the combo comes below both either way.
  const bool textoPrimeiro = ordem == Ordem::TextoPrimeiro;
  conteudo->addWidget(textoPrimeiro ? rotuloTexto : rotuloAno);
  conteudo->addSpacing(8);
  conteudo->addWidget(textoPrimeiro ? rotuloAno : rotuloTexto);
  lista_ = NovaListaEstabelecimentos(this);
  conteudo->addWidget(lista_);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(avancar_, &QPushButton::clicked, this, [this] { avanca(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
}

void TPaginaEstabelecimento::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // Filling once keeps the clerk's choice when the page shows again after a later page went back.
  // The flag is set after the fill, so a fill that throws is tried again on the next show.
  if (!preenchida_) {
    PreencheEstabelecimentosComEmpregados(lista_);
    preenchida_ = true;
  }
  lista_->setFocus(Qt::OtherFocusReason);
}

void TPaginaEstabelecimento::Recusa(const std::string& codigo) {
  MostraMensagemCodigo(codigo);
  // Set after the message, so the clerk can correct the choice at once.
  lista_->setFocus(Qt::OtherFocusReason);
}

} // namespace gdlumo
