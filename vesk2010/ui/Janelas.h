#pragma once
// Small helpers every window of the program uses: the main caption, the first
// button to focus, help contexts kept as widget properties, the width a
// window opens at, the nature list.

#include <string_view>

class QWidget;
class QComboBox;

namespace vesk {

class TVesk;

void AtualizaTituloPrincipal(std::string_view nome);
void FocaPrimeiroBotao(QWidget* b1, QWidget* b2, QWidget* b3, QWidget* b4);
// Help context: a widget's "ContextoAjuda" property, else its parents'; 10000.
int ObtemContextoAjuda(const QWidget* controle);
void DefineContextoAjuda(QWidget* controle, int contexto);
// The width a window opens at: what it asks (a list of many columns asks
// much), at least minima, within the screen's width.
int LarguraNaTela(const QWidget& janela, int minima);
// Fills a combo box with the natures the declaration allows.
void PreencheNaturezas(QComboBox* combo, const TVesk& vesk);

} // namespace vesk
