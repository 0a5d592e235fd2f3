#pragma once
// The delete dialog: ticks any number of catalogued declarations (every
// year) and deletes each one, its catalogue row and its database file.

#include <QDialog>

#include <memory>

class QPushButton;

namespace vesk {

class TVesk;
class TErros;
class TColecaoVesk;
class TListaCatalogo;

class TFoExcluiDeclaracao : public QDialog {
  Q_OBJECT
public:
  TFoExcluiDeclaracao(TColecaoVesk& catalogo, QWidget* dono);
  ~TFoExcluiDeclaracao() override;

  void OKBtnClick();

  TListaCatalogo* Lista() const { return lista_; }
  QPushButton* OKBtn() const { return ok_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TColecaoVesk& catalogo_;
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> rascunho_;
  TListaCatalogo* lista_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool mostrado_ = false;
};

bool ExecutaExcluiDeclaracao(TColecaoVesk& catalogo, QWidget* dono);

} // namespace vesk
