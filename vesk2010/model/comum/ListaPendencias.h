#pragma once
// The pending-issues list as the checks see it: the checks hand their
// messages over through ListaErros() and AdicionaErros(), add section and
// header rows, report progress and poll the stop flag. The pending-issues
// frame of the main window derives from this class and shows the rows; tests
// use it as it is.

#include "vesk2010/model/comum/Erro.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

struct LinhaPendencia {
  std::string descricao;      // two-digit row kind + text
  std::string aQuemPertence;  // source key
  std::string quemEh;         // person key
  std::uint8_t gravidade = 255;
  std::uint8_t objeto = 255;
};

class ListaPendencias {
public:
  static constexpr std::uint16_t LimiteLinhas = 10000;

  virtual ~ListaPendencias() = default;

  // --- what the checks use ---
  TErros& ListaErros() { return erros_; }
  bool Interrompida() const { return interrompida_; }
  bool ModoJanela() const { return modoJanela_; }
  int QtdErros() const { return qtdErros_; }
  int QtdAvisos() const { return qtdAvisos_; }

  // Moves the entries of ListaErros() into rows; true when this call added
  // the limit notice. Does not empty ListaErros().
  bool AdicionaErros();
  void AdicionaLinha(const std::string& texto);
  void AdicionaCabecalhoDeclaracao(const std::string& ni, const std::string& nome, const std::string& ano);
  void AdicionaCabecalhoFundo(const std::string& ni, const std::string& nome);
  void AdicionaCabecalhoProcesso(const std::string& ni, const std::string& nome, bool ehProcesso);
  virtual void MostraVerificados(int n);
  virtual void SetaConcluida(bool concluida);

  // --- what the owner sets ---
  void SetaInterrompida(bool f) { interrompida_ = f; }
  void SetaModoJanela(bool f) { modoJanela_ = f; }
  // The "show warnings" box.
  bool MostraAvisos() const { return mostraAvisos_; }
  bool MostraAvisosHabilitado() const { return mostraAvisosHabilitado_; }
  void SetaMostraAvisos(bool f) { mostraAvisos_ = f; }
  // Clears rows and counters for a new run.
  void Reinicia();

  const std::vector<LinhaPendencia>& Linhas() const { return linhas_; }
  std::vector<LinhaPendencia>& Linhas() { return linhas_; }
  bool Concluida() const { return concluida_; }
  int QtdVerificados() const { return qtdVerificados_; }

protected:
  // Called after each row added or counter changed (the frame repaints).
  virtual void Atualiza() {}

private:
  void AdicionaLinhaCompleta(LinhaPendencia linha);

  TErros erros_;
  std::vector<LinhaPendencia> linhas_;
  int qtdErros_ = 0;
  int qtdAvisos_ = 0;
  int qtdVerificados_ = 0;
  bool interrompida_ = false;
  bool concluida_ = true;
  bool modoJanela_ = true;
  bool mostraLinhas_ = true;
  bool mostraAvisos_ = true;
  bool mostraAvisosHabilitado_ = true;
};

} // namespace vesk
