#pragma once
// What the backup and restore wizards share on screen: their picture, the
// database going into an archive (backup) or coming out of it (restore), and
// the page where the whole database or one declaration is chosen.

#include <QPixmap>

class QRadioButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace vesk {

QPixmap FaixaCopia(bool restauracao);

// The choice between the whole database (ticked) and one declaration, under
// "Escolha a opção:".
void EscolhaCopia(QWidget* pagina, QVBoxLayout* conteudo, const QString& banco, const QString& declaracao,
                  QRadioButton*& rbBanco, QRadioButton*& rbDeclaracao);

} // namespace vesk
