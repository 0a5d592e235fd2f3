#pragma once
// The open dialog: picks one catalogued declaration (years 2004 to 2010) and
// loads it, with its database connected, into the main window's declaration.

#include <QDialog>

class QPushButton;

namespace vesk {

class TVesk;
class TColecaoVesk;
class TListaCatalogo;

class TFoAbreDeclaracao : public QDialog {
  Q_OBJECT
public:
  TFoAbreDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, const QString& titulo, QWidget* dono);

  void OKBtnClick();

  TListaCatalogo* Lista() const { return lista_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  TVesk& vesk_;
  TColecaoVesk& catalogo_;
  TListaCatalogo* lista_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  bool mostrado_ = false;
};

bool ExecutaAbreDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, const QString& titulo, QWidget* dono);

} // namespace vesk
