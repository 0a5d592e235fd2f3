/*
 * Builds the widgets the wizard pages are made of: a painted band, pages with or without it,
 * texts, a progress bar and a file row. The page builders hand back a bare page and, through a
 * reference, the layout that the caller then fills. Nothing here keeps state or connects signals,
 * so behaviour is left to the caller.
 */
#include "vesk2010/wizards/PaginaAssist.h"

#include <QHBoxLayout>
#include "vesk2010/ui/Gauge.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>


namespace vesk {

QPixmap FaixaAssistente(const QString& assunto, const TDesenhoFaixa& desenho, int altura, const QColor& topo,
                        const QColor& base) {
  QPixmap faixa(110, altura);
  faixa.fill(Qt::transparent);
  QPainter p(&faixa);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, 0, altura);
  fundo.setColorAt(0, topo);
  fundo.setColorAt(1, base);
  p.setBrush(fundo);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(faixa.rect(), 6, 6);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // The title takes y 14 to 37 and the subject y 40 to 73 (40 + 34 = 74), so a drawing that starts
  // at 74 clears both.
  p.drawText(QRect(0, 14, 110, 24), Qt::AlignCenter, QStringLiteral("Vesk 2010"));
  f.setPixelSize(12);
  p.setFont(f);
  p.drawText(QRect(4, 40, 102, 34), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, assunto);
  // Calling an empty std::function throws, so a band without a drawing skips this. The drawing
  // starts with the white pen, the gradient brush and the bold 12-pixel font still set.
  if (desenho) {
    p.save();
    desenho(p);
    p.restore();
  }
  return faixa;
}

QWidget* PaginaAssistente(const char* nome, const QPixmap& faixa, QVBoxLayout*& conteudo) {
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(nome));
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(12, 12, 12, 8);
  l->setSpacing(14);
  auto* figura = new QLabel(p);
  figura->setObjectName(QStringLiteral("ImgAssistente"));
  figura->setPixmap(faixa);
  figura->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  l->addWidget(figura);
  conteudo = new QVBoxLayout;
  conteudo->setSpacing(10);
  // The stretch gives spare width to the content: a page 600 wide leaves it 600 - 12 - 110 - 14 -
  // 12 = 452.
  l->addLayout(conteudo, 1);
  return p;
}

QWidget* PaginaSemFigura(const char* nome, QVBoxLayout*& conteudo) {
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(nome));
  conteudo = new QVBoxLayout(p);
  conteudo->setContentsMargins(12, 12, 12, 8);
  conteudo->setSpacing(10);
  return p;
}

QLabel* TextoAssistente(const QString& texto, QWidget* pai, bool negrito) {
  auto* l = new QLabel(texto, pai);
  l->setWordWrap(true);
  // Keeps "<" or "&" in a text from being read as markup.
  l->setTextFormat(Qt::PlainText);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  f.setBold(negrito);
  l->setFont(f);
  return l;
}

QLabel* TextoAssistente(const char* nome, const QString& texto, QWidget* pai) {
  QLabel* l = TextoAssistente(texto, pai);
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

TGauge* MedidorAssistente(const char* nome, QWidget* pai) {
  auto* g = new TGauge(pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->SetForeColor(QColor(0, 0, 255));
  g->setFixedHeight(20);
  return g;
}

// The row has no parent layout: the caller must add it to one.
QHBoxLayout* LinhaArquivoAssistente(QWidget* pai, QLineEdit*& caixa, QPushButton*& botao) {
  auto* linha = new QHBoxLayout;
  caixa = new QLineEdit(pai);
  caixa->setObjectName(QStringLiteral("EdArquivo"));
  botao = new QPushButton(QStringLiteral("..."), pai);
  botao->setObjectName(QStringLiteral("BitBtn1"));
  botao->setFixedWidth(30);
  linha->addWidget(caixa, 1);
  linha->addWidget(botao);
  return linha;
}

} // namespace vesk
