#pragma once
// The look the wizards share: a page with the wizard's picture on the left
// (a navy band with the program's name, the wizard's subject and a drawing
// of its own) and the page's content on the right, and the texts of the
// pages in the wizards' font.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QPainter;
class QVBoxLayout;
class QWidget;

namespace vesk {

class TGauge;

// The band is 110 pixels wide, 330 high unless told otherwise, navy unless
// given its own top and bottom colours; the drawing is made below the
// titles.
using TDesenhoFaixa = std::function<void(QPainter& pintor)>;
QPixmap FaixaAssistente(const QString& assunto, const TDesenhoFaixa& desenho, int altura = 330,
                        const QColor& topo = QColor(0, 0, 0x80), const QColor& base = QColor(0x40, 0x60, 0xC0));

// A page named nome with the picture; conteudo receives the layout of the
// right-hand side.
QWidget* PaginaAssistente(const char* nome, const QPixmap& faixa, QVBoxLayout*& conteudo);

// A page named nome without the picture, its content filling it (work
// pages, previews and lists); conteudo receives its column.
QWidget* PaginaSemFigura(const char* nome, QVBoxLayout*& conteudo);

// A word-wrapped plain text of a page.
QLabel* TextoAssistente(const QString& texto, QWidget* pai, bool negrito = false);
// The same, named for the tests that read it.
QLabel* TextoAssistente(const char* nome, const QString& texto, QWidget* pai);
// A progress bar of a page: blue, 20 pixels high.
TGauge* MedidorAssistente(const char* nome, QWidget* pai);
// The row of a file's name: the box and its "..." button.
QHBoxLayout* LinhaArquivoAssistente(QWidget* pai, QLineEdit*& caixa, QPushButton*& botao);

} // namespace vesk
