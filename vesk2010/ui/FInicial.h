#pragma once
// The start dialog: create a new declaration, import data, or open one
// picked from the catalogue list. Its answer tells whether the main window's
// declaration is now loaded and should be opened.

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QPushButton;
class QRadioButton;

namespace vesk {

class TVesk;
class TColecaoVesk;
class TListaCatalogo;

class TFoInicial : public QDialog {
  Q_OBJECT
public:
  TFoInicial(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono);

  bool TrataOpcaoInicial();

  QRadioButton* RbNova() const { return rbNova_; }
  QRadioButton* RbImporta() const { return rbImporta_; }
  QRadioButton* RbAbrir() const { return rbAbrir_; }
  TListaCatalogo* Lista() const { return lista_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancelar_; }

  // The import wizard and what follows it (open dialog): set by the window
  // that serves the import; unset, the import choice is disabled. Answers
  // whether a declaration is loaded.
  static inline std::function<bool(TVesk&, TColecaoVesk&)> ExecutaImportacao;

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void escolhe();
  TVesk& vesk_;
  TColecaoVesk& catalogo_;
  QRadioButton* rbNova_ = nullptr;
  QRadioButton* rbImporta_ = nullptr;
  QRadioButton* rbAbrir_ = nullptr;
  TListaCatalogo* lista_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  bool mostrado_ = false;
};

// Clears the declaration and shows the dialog; false at once when it is
// already open or the catalogue cannot be read.
bool ExecutaInicial(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono);

} // namespace vesk
