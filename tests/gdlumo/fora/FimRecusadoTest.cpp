// A value the establishment's or the employee's checks refuse, typed and
// not left, when the program is asked to end from outside: with the display
// there the program stays up with the check's box, which says the program
// was asked to end, and the form keeps the value; with the display gone, or
// the program killed while it waited (SIGKILL 8 s after SIGTERM), the next
// start offers the form back with it.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

std::string Digitos(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// A box of the window shows the value (a masked box by its digits).
bool Mostra(const fora::No& janela, const std::string& valor) {
  const bool soDigitos = valor == Digitos(valor);
  return janela.Busca([&](const fora::No& n) {
    return n.papel == "text" && (n.texto == valor || (soDigitos && Digitos(n.texto) == valor));
  }) != nullptr;
}

class GdlumoForaFimRecusado : public ComDeclaracao {
protected:
  // For every end, on a copy of the suite's declaration: edita leaves a
  // refused value pending in the form whose title starts with janela; the
  // end comes; the form keeps the value, up with the check's box or, with
  // no display, offered back at the next start with that question.
  void TodosOsFins(const std::function<void(fora::Programa&)>& edita, const std::string& janela,
                   const std::string& valor, const std::string& oferta) {
    std::vector<fora::Cenario> cenarios;
    const std::vector<Fim> fins = Fins(false);
    for (const Fim& f : fins) {
      std::shared_ptr<fora::Instalacao> i = Copia();
      cenarios.push_back({f.nome, [i, &f, &edita, &janela, &valor, &oferta] {
                            const auto NaJanela = [&janela](const fora::No& a) { return a.nome.rfind(janela, 0) == 0; };
                            {
                              fora::Tela tela;
                              fora::Programa p(*i, tela);
                              Abre(p, false);
                              edita(p);
                              const std::optional<fora::Caixa> esperando = f.termina(tela, p);
                              if (!f.semTela && !f.morte) {
                                const fora::Caixa c = p.EsperaCaixa();
                                // The check's box, which says why the program stays up.
                                EXPECT_NE(c.Texto().find(kPedidoDeFim), std::string::npos) << c.Texto();
                                p.Tecla("Return");
                                const fora::No a = p.EsperaAtiva(NaJanela, "the form after the check's box");
                                EXPECT_TRUE(p.Vivo()) << p.Saida();
                                EXPECT_TRUE(Mostra(a, valor)) << valor << " not in\n" << a.Desenho();
                                return;
                              }
                              const fora::Fim fim = p.EsperaFim();
                              if (f.morte) {
                                // Killed while it waited for the clerk, and said so.
                                ASSERT_TRUE(esperando) << p.Saida();
                                EXPECT_NE(esperando->Texto().find(kPedidoDeFim), std::string::npos)
                                    << esperando->Texto();
                              } else {
                                EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
                              }
                            }
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            p.EsperaJanela("GDLumo2009");
                            const fora::Caixa c = p.EsperaCaixa();
                            EXPECT_EQ(c.Texto(), oferta);
                            EXPECT_EQ(c.focado, "Sim");
                            p.Tecla("Return");
                            const fora::No a = p.EsperaAtiva(NaJanela, "the form offered back");
                            EXPECT_TRUE(Mostra(a, valor)) << valor << " not in\n" << a.Desenho();
                          }});
    }
    fora::ComTempos(cenarios);
    fora::EmParalelo(cenarios);
  }
};

// The establishment's e-mail typed over with one that has no domain.
TEST_F(GdlumoForaFimRecusado, OEstabelecimentoRecusadoFicaNoFormulario) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEstabelecimento(p);
        Ate(p, "E-mail do Estabelecimento");
        p.Digita("padaria@");
      },
      "GDLumo - Informações Referentes ao Estabelecimento", "padaria@",
      std::string("Quando o programa foi encerrado, o que estava digitado nas informações do "
                  "estabelecimento ") +
          kRazao + " (" + kCnpj + ") não pôde ser gravado. Deseja abrir o estabelecimento com o que foi digitado?");
}

// The employee's CPF typed over with one whose check digits are wrong.
TEST_F(GdlumoForaFimRecusado, OEmpregadoRecusadoFicaNoFormulario) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEmpregado(p);
        Ate(p, "CPF ");
        p.Digita("12345678900");
      },
      std::string(kRazao) + " - ", "12345678900",
      std::string("Quando o programa foi encerrado, o que estava digitado no vínculo do PIS ") + kPis +
          " do estabelecimento " + kRazao + " (" + kCnpj +
          ") não pôde ser gravado. Deseja abrir o vínculo com o que foi digitado?");
}

// The employee's name typed on with a "Ç", which the declaration file does
// not take.
TEST_F(GdlumoForaFimRecusado, UmNomeComCedilhaFicaNoFormulario) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEmpregado(p);
        p.Tecla("End");
        p.Digita(" CONCEIÇÃO");
      },
      std::string(kRazao) + " - ", std::string(kEmpregado) + " CONCEIÇÃO",
      std::string("Quando o programa foi encerrado, o que estava digitado no vínculo do PIS ") + kPis +
          " do estabelecimento " + kRazao + " (" + kCnpj +
          ") não pôde ser gravado. Deseja abrir o vínculo com o que foi digitado?");
}

// A new employee with only its PIS and name typed: not complete.
TEST_F(GdlumoForaFimRecusado, UmEmpregadoNovoIncompletoFicaNoFormulario) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEstabelecimento(p);
        p.Tecla("Alt+V");
        Em(p, "the employee list's filter", Texto("PIS/PASEP"));
        p.Tecla("Alt+N");
        Em(p, "the new employee's PIS", Texto("Código PIS/PASEP"));
        p.Digita("13000000010");
        Ate(p, "Nome do empregado / servidor");
        p.Digita("MARIA DA SILVA");
      },
      std::string(kRazao) + " - ", "MARIA DA SILVA",
      std::string("Quando o programa foi encerrado, o que estava digitado no vínculo novo do estabelecimento ") +
          kRazao + " (" + kCnpj + ") não pôde ser gravado. Deseja abrir o vínculo com o que foi digitado?");
}

} // namespace
