#pragma once
// What the wizards' pages share: texts in the wizards' font and a page with
// the wizard's picture, a tall band with the program's name, on its left.

#include <QPixmap>
#include <QPainter>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace vesk {

// A word-wrapped plain text in Arial 13 px.
QLabel* TextoAssistente(const QString& texto, QWidget* pai, bool negrito = false);

// The band: a navy gradient, "Vesk 2010" and the subtitle at its top; the
// caller draws its own sign below them (the painter is set up for it).
QPixmap FaixaAssistente(const QString& subtitulo, const std::function<void(QPainter&)>& desenho);

// A page named nome with the picture on its left; conteudo receives the
// column on its right.
QWidget* PaginaComFigura(const char* nome, const QPixmap& figura, QVBoxLayout*& conteudo);

// A page named nome whose content fills it; conteudo receives its column.
QWidget* PaginaSemFigura(const char* nome, QVBoxLayout*& conteudo);

} // namespace vesk
