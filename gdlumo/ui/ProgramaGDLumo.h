#pragma once
// How the program comes up: the two single-instance guards, the splash
// window, the check of the data folder, the program-wide data modules and
// windows in their fixed order, and the message loop. The main window is the
// first window created and the one the loop shows.

#include <filesystem>
#include <memory>
#include <optional>

namespace gdlumo {

class TAssistentesVinculos;
class TdmEntradaDados;
class TdmGDLumo;
class TdmRaveRelatorios;
class TFimGDLumo;
class TfmConEmpreg;
class TfmConEstab;
class TfmGDLUMO;
class TfmInicioRegras;
class TfmSelecaoCodigo;
class TfmSemEmpregados;
class TfmSplash;
class TfmTransmite;
class TfrmT8Munic;

class TProgramaGDLumo {
public:
  TProgramaGDLumo();
  ~TProgramaGDLumo();
  TProgramaGDLumo(const TProgramaGDLumo&) = delete;
  TProgramaGDLumo& operator=(const TProgramaGDLumo&) = delete;

  // Everything before the message loop. nullopt: the program is up and its
  // main window shown; otherwise the exit code of a start that ended.
  std::optional<int> Inicia();
  // Inicia, then the message loop until the main window closes or the
  // program is asked to end.
  int Executa();

  // An end requested from outside (SIGTERM when the session ends, SIGHUP,
  // SIGINT): what every window holds of the clerk's typing is kept first,
  // then each data-entry form open stores it through its checks
  // (IFormularioNoFim), innermost first, and every event loop is left. A
  // form whose check refuses, a box already up over a form and typing no
  // record keeps hold the program up for the clerk, with a box that says
  // why (TFimGDLumo).
  void PedeEncerramento();
  bool EncerramentoPedido() const;
  // The display went: the forms store what they can with no one to answer
  // a box, what they could not store is kept for the next start
  // (FormulariosPendentes.h), and the process ends, within a bound.
  [[noreturn]] void FimSemTela();

  TfmGDLUMO* principal() const { return principal_.get(); }
  TfmInicioRegras* dicas() const { return dicas_.get(); }
  TfmConEstab* listaEstabelecimentos() const { return conEstab_.get(); }
  TdmRaveRelatorios* relatorios() const { return relatorios_.get(); }
  bool splashExiste() const { return splash_ != nullptr; }

private:
  std::unique_ptr<TFimGDLumo> fim_;
  std::unique_ptr<TfmSplash> splash_;
  std::unique_ptr<TdmGDLumo> dmGDLumo_;
  std::unique_ptr<TfmGDLUMO> principal_;
  std::unique_ptr<TdmEntradaDados> dmEntradaDados_;
  std::unique_ptr<TfmInicioRegras> dicas_;
  std::unique_ptr<TfmSelecaoCodigo> cnae_;
  std::unique_ptr<TfrmT8Munic> municipios_;
  std::unique_ptr<TfmConEmpreg> conEmpreg_;
  std::unique_ptr<TfmConEstab> conEstab_;
  std::unique_ptr<TfmSemEmpregados> semEmpregados_;
  std::unique_ptr<TdmRaveRelatorios> relatorios_;
  std::unique_ptr<TAssistentesVinculos> assistentesVinculos_;
  std::unique_ptr<TfmTransmite> transmissao_;
};

} // namespace gdlumo
