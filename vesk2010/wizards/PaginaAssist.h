#pragma once
// The look the wizards share: a page with the wizard's picture on the left
// (a navy band with the program's name, the wizard's subject and a drawing
// of its own) and the page's content on the right, and the texts of the
// pages in the wizards' font.

#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QPainter;
class QVBoxLayout;
class QWidget;

namespace vesk {

// The band is 110 x 330 pixels; the drawing is made below the titles.
using TDesenhoFaixa = std::function<void(QPainter& pintor)>;
QPixmap FaixaAssistente(const QString& assunto, const TDesenhoFaixa& desenho);

// A page named nome with the picture; conteudo receives the layout of the
// right-hand side.
QWidget* PaginaAssistente(const char* nome, const QPixmap& faixa, QVBoxLayout*& conteudo);

// A page named nome without the picture, its content filling it (work
// pages, previews and lists); conteudo receives its column.
QWidget* PaginaSemFigura(const char* nome, QVBoxLayout*& conteudo);

// A word-wrapped plain text of a page.
QLabel* TextoAssistente(const QString& texto, QWidget* pai, bool negrito = false);

} // namespace vesk
