#pragma once
// The checks of the establishment form. Each belongs to a field or a group
// of fields, calls the field rules with the row's current values and
// answers whether the user may go on. A check that refuses has shown its
// message and made its page active; how the refusal ends (which control
// takes the focus, whether the next page change is refused) is written
// beside it as a Recusa, which the caller applies:
//
// - leaving a field (the form's exit checks): through the form conventions,
//   RecusaSaida;
// - the whole-record check of "&Ok" and "&Vínculos" (VerificaRegistro) and
//   the handlers that run a check after a click or a pick window: Aplica.
//
// Checks that pad a value keep the padded text as a working copy, which the
// save writes. Warnings are shown on leaving a field only (`saida`).

#include <array>
#include <string>

class QWidget;

namespace gdlumo {

class TfmDadosEstab;

class TCriticasEstab {
public:
  explicit TCriticasEstab(TfmDadosEstab& formulario);

  // How a refusal ends.
  struct Recusa {
    int pagina = -1;              // made active before the message; -1: the page stays
    int paginaDepois = -1;        // made active after the message
    bool mantemPermissao = false; // the next page change is not refused for it
    QWidget* foco = nullptr;      // takes the focus; null: the focus stays
  };
  const Recusa& UltimaRecusa() const { return recusa_; }

  // The working copies: street number, the two meal-programme counts (six
  // digits), the six percentages (three), in the order of their checks.
  struct Copias {
    std::string numero;
    std::string maior5;
    std::string menor5;
    std::array<std::string, 6> percentuais;
  };
  const Copias& CopiasTrabalho() const { return copias_; }
  // After loading: the counts as the boxes show them (a zero count empty).
  void IniciaCopias();

  // The field checks.
  bool Inscricao();
  bool CeiVinculado();
  bool RazaoSocial();
  bool TextoUso();
  bool Encerramento(bool saida);
  bool Logradouro();
  bool Numero();
  bool Complemento();
  bool Bairro();
  bool Cep();
  bool Municipio();
  bool Ddd(bool saida);
  bool Telefone();
  bool Email();
  bool Cnae(bool saida);
  bool Natureza(bool saida);
  void OutrosPrefixos();
  bool Proprietarios();
  bool MesDataBase();
  bool Porte();
  bool Simples();
  bool ParticipaPat();
  bool PatMaior5();
  bool PatMenor5();
  bool VinculosPat();
  // 0 own service .. 5 food agreement.
  bool Percentual(size_t i);
  bool SomaPercentuais();
  bool Centralizacao();
  bool CnpjSindical();
  // 0 union, 1 associative, 2 assistential, 3 confederative.
  bool ValorContribuicao(size_t i);
  bool Sindicalizacao();
  bool CnpjAssociativa();
  // 2 assistential, 3 confederative.
  bool CnpjOutraContribuicao(size_t i);
  bool CnpjCentralizada();
  void SemDadosSindicais();
  // Leaving a contribution's CNPJ: one that is not an employers' union's
  // must be confirmed.
  bool ConfirmaSindicatoPatronal(size_t i);

  // Every check in the order of the save; false at the first refusal, which
  // is applied.
  bool VerificaRegistro();

  // The refusal just made, applied outside the form conventions (page gate,
  // focus); answers false.
  bool Aplica();
  // The same when the check ran on leaving a field: the conventions bring
  // the control forward.
  bool RecusaSaida();
  // Focus on a control without the exit check of the control left.
  void Foca(QWidget* controle);

private:
  bool recusa(const std::string& mensagem, Recusa r);
  std::string valor(const char* campo) const;
  void define(const char* campo, const std::string& valor);
  // The meal-programme choice's "Não" button when "Não" is chosen, else
  // its "Sim" (or the other way round).
  QWidget* botaoPat(bool naoQuandoEscolhido) const;

  TfmDadosEstab& f_;
  Recusa recusa_;
  Copias copias_;
};

} // namespace gdlumo
