#pragma once
// What the two reports of an import's error files share (the rejected
// income statements, and the import and analysis errors): the pair of
// files read in step, the layout built on the first run once the paper is
// known (scaled down on paper narrower than a landscape Letter page), and
// a run over empty files that still prints its header, summary and footer.
//
// A report derives from it, builds its bands in MontaBandas and, in its
// need-data handler, answers FimDosDados() when the files have ended.

#include "vesk2010/layout/linha/LogErros.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QFont>
#include <QString>

#include <filesystem>

namespace vesk {

class TFoRelatoErros : public TFoRelato {
public:
  // Width between the margins of a landscape Letter page with 10 mm
  // margins: the layout's own width.
  static constexpr double LarguraBase = 2594;

  explicit TFoRelatoErros(const QString& titulo);
  ~TFoRelatoErros() override;

  TLogErros& Log() { return log_; }
  // Records printed in the current run.
  int Contador() const { return contador_; }

  // One of the pair's files as the heading names it: the file on disk,
  // whatever the case it was asked in, in the drive form the clerk's boxes
  // use ("D:\...\DADOS\ErroImp\x.txt"); in capitals when asked.
  static QString NomeExibido(const std::filesystem::path& arquivo, bool maiusculas);

protected:
  virtual void MontaBandas() = 0;
  // Before-print of every run: the bands on the first, both files rewound,
  // the counter zeroed, the preview attached.
  void IniciaExecucao();
  // The end of the files in need-data: true once when the run printed no
  // record (a record that prints nothing, so that the report still has its
  // page), else false.
  bool FimDosDados();
  // A record was read.
  void ContaRegistro() { ++contador_; }
  // The record being printed is that empty one: the detail skips it.
  bool RegistroVazio() const { return vazio_; }

  double E(double medida) const { return medida * escala_; }
  QFont Fonte(double pontos, bool negrito = false) const;
  // Lays a band out at the bottom of the page it prints on, its contents
  // (of height `conteudo`) at its foot.
  double AlturaAteORodape(double conteudo) const;

private:
  TLogErros log_;
  double escala_ = 1;
  bool montado_ = false;
  bool vazio_ = false;
  int contador_ = 0;
};

} // namespace vesk
