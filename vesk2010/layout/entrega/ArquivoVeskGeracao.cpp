// Generation of the declaration text from the database and of its delivery
// file: the free-space budget, the record writers called declaration by
// declaration (declarant, its code groups, fund/club and court annexes), the
// generation recorded in the catalogue, the receipt settings, the header
// record and the delivery file, and the volume count stored back.

#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/entrega/RegistroCabecalho.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/registros/RegistroTipo6.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/layout/registros/RegistroTipo8.h"
#include "vesk2010/layout/registros/RegistroTipo9.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Cronometro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"

#include <QDateTime>

#include <functional>
#include <system_error>

namespace vesk {

namespace {

constexpr std::int64_t ReservaDisco = 102400;

std::string Apara(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(' ');
  if (inicio == std::string_view::npos) return {};
  const auto fim = texto.find_last_not_of(' ');
  return std::string(texto.substr(inicio, fim - inicio + 1));
}

// Year and registration number (with its check digits) of a list key.
void DefineChave(TVesk& vesk, const std::string& chave) {
  vesk.Limpa();
  vesk.CarregaAnoCalendario(chave.substr(0, 4));
  const std::string base = chave.size() > 4 ? Apara(chave.substr(4, 14)) : std::string();
  vesk.ObtemContribuinte().CarregaNi(base + TNi::CalculaDVPorTamanho(base));
}

// A declaration object that loads headers for recording: its person
// responsible may lack extension, e-mail and the whole fax.
void AceitaVazios(TVesk& vesk) {
  TResponsavel& r = vesk.ObtemResponsavel();
  r.Fone.Ramal.DefinePermiteVazio(true);
  r.Email.DefinePermiteVazio(true);
  r.Fax.DDD.DefinePermiteVazio(true);
  r.Fax.Numero.DefinePermiteVazio(true);
  r.Fax.Ramal.DefinePermiteVazio(true);
}

// Lines the data folder's drive still takes: its free bytes less a reserve,
// 730 bytes a line. A drive that cannot be measured has no room.
std::int64_t OrcamentoLinhas(const TPastaDados::TDisco& disco) {
  const std::int64_t livre = disco.unidade ? static_cast<std::int64_t>(disco.livre) : 0;
  return (livre - ReservaDisco) / 730;
}

// The items of a source in the order of the text, read only: the lines are
// written from them and none is saved, so the walk keeps no saved copies and
// reads its rows ahead (TColecaoVeskItem::DefineSomenteLeitura).
void LeituraPorChave(TColecaoVeskItem& itens) {
  itens.DefineOrdem(1);
  itens.DefineSomenteLeitura(true);
  itens.DefineModoLista(1);
}

// Beneficiary lines of one item and the totals line of one code group.
using EscreveBeneficiario = std::function<std::uint16_t(TVeskItem&)>;
using EscreveTotais = std::function<std::uint16_t(const TVeskItem&, std::int32_t, const std::string&)>;

} // namespace

std::uint16_t TArquivoVesk::GeraDeclaracao(std::string& resultado, const bool& cancelar, TVesk& escolhida,
                                           TColecaoVesk& catalogo, TMedidor* medidorLinhas,
                                           TMedidor* medidorCompactacao, TMedidor* medidorTexto,
                                           const ParametrosGeracao& p) {
  TCronometro cronometro;
  cronometro.Decorrido();

  // Nothing is written while the data folder's gate keeps it shut. The
  // text goes into the driver's work folder, beside the data folder on its
  // disk; the library takes it by its drive-letter path: a data folder on
  // no drive cannot be measured and is no full disk either.
  const TPastaDados::TDisco disco = TPastaDados::Disco();
  if (!disco || !disco.unidade) return 178;
  const std::int64_t orcamento = OrcamentoLinhas(disco);
  if (p.QuantidadeEsperada >= orcamento) return 172;
  // A receipt that cannot be had whole is not begun on (FalhaRecibo()).
  if (ReciboRecusado()) return 180;
  const fs::path nomeTexto = pasta_->Arquivo(NomeTexto);
  if (nomeTexto.empty()) return 180;

  std::uint16_t numero = 178;
  medidorCompactacao_ = medidorCompactacao;
  medidorTexto_ = medidorTexto;
  estado_.Inicia();
  ArquivoTexto texto;
  auto apagaTexto = [&] {
    texto.Fecha();
    pasta_->Apaga(NomeTexto);
  };
  if (!CriaArquivoTexto(texto, nomeTexto)) {
    apagaTexto();
    return 180;
  }

  try {
    if (medidorLinhas) medidorLinhas->DefineMaximo(p.QuantidadeEsperada);
    std::int64_t quantidadePF = 0, quantidadePJ = 0;
    TRegistroTipo1 tipo1;
    TRegistroTipo2 tipo2;
    TRegistroTipo3 tipo3;
    TRegistroTipo4 tipo4;
    TRegistroTipo5 tipo5;
    TRegistroTipo6 tipo6;
    TRegistroTipo7 tipo7;
    TRegistroTipo8 tipo8;
    TRegistroTipo9 tipo9;
    TTotaisDeclaracao& totais = estado_.Totais;
    totais.Zera();

    const bool pessoaJuridica = escolhida.ObtemContribuinte().TipoNi() == TiposNi::Cnpj;
    const std::size_t tamanhoRaiz = pessoaJuridica ? 8 : 9;
    std::string ordem = p.OrdemCnpj;
    if (pessoaJuridica && ordem.empty()) ordem = TNi::ObtemOrdemCnpj(escolhida.ObtemContribuinte().ObtemNi());

    std::uint16_t erroEscrita = 0;
    auto limite = [&] { return estado_.ContadorLinhas >= orcamento; };
    auto para = [&] { return erroEscrita != 0 || cancelar || limite(); };
    std::int32_t& linhas = estado_.ContadorLinhas;
    std::uint32_t& crc = crc_;
    TVesk& trabalho = *declaracao_;

    // Code groups of one source: the beneficiary lines of every item of a
    // code, then the group's totals. The declarant's own loop also stops
    // within a group at the budget; the annexes check it per group.
    auto grupos = [&](TColecaoVeskItem& itens, TVeskItem& item, const EscreveBeneficiario& beneficiario,
                      const EscreveTotais& totaisGrupo, bool orcamentoNoGrupo) {
      while (!itens.NoFim() && !para()) {
        estado_.Acumuladores.Zera();
        const std::string codigo = item.CodigoRetencao().Codigo();
        const std::int32_t inicio = linhas;
        while (!itens.NoFim() && item.CodigoRetencao().Codigo() == codigo && erroEscrita == 0 && !cancelar &&
               !(orcamentoNoGrupo && limite())) {
          erroEscrita = beneficiario(item);
          if (item.Beneficiario().TipoNi() == TiposNi::Cpf) ++quantidadePF;
          else ++quantidadePJ;
          itens.CarregaProximo(item);
          if (medidorLinhas) medidorLinhas->DefinePosicao(medidorLinhas->Posicao() + 1);
        }
        if (erroEscrita == 0) erroEscrita = totaisGrupo(item, linhas - inicio, codigo);
      }
    };

    for (const std::string& chave : p.Chaves) {
      platform::pumpEvents();
      if (para()) continue;
      DefineChave(trabalho, chave);
      if (!catalogo.AbreDeclaracao(trabalho)) continue;
      trabalho.DefineScp(p.Scp);

      erroEscrita = tipo1.GravaLinha(trabalho, texto, p.ReciboAnterior, std::atoi(ordem.c_str()),
                                     *recibo_, crc, linhas);
      if (erroEscrita != 0) ReciboRecusado();
      UltimoBeneficiarioDeclarante.assign(34, '0');
      UltimoBeneficiarioAnexo.assign(34, '0');
      std::string chaveAtual;

      // The declarant's own items.
      {
        TColecaoVeskItem& itens = trabalho.Colecoes().Obtem<TColecaoVeskItem>(trabalho, static_cast<TVeskAnexo&>(trabalho));
        LeituraPorChave(itens);
        auto item = TVeskItem::Create(trabalho, trabalho);
        itens.CarregaPrimeiro(*item);
        grupos(
            itens, *item,
            [&](TVeskItem& i) {
              return tipo2.GravaLinha(i, crc, UltimoBeneficiarioDeclarante, chaveAtual, totais,
                                      estado_.Acumuladores, linhas, texto);
            },
            [&](const TVeskItem&, std::int32_t n, const std::string& codigo) {
              return tipo3.GravaLinha(trabalho, crc, n, estado_.Acumuladores, linhas, texto, codigo);
            },
            true);
        item.reset();
        trabalho.Colecoes().LiberaUma<TColecaoVeskItem>();
      }

      // Annexes of one kind: the source line, then its code groups.
      auto anexos = [&](std::int16_t tipo, const std::function<std::uint16_t(TAnexoFC&)>& linhaFonte,
                        const EscreveBeneficiario& beneficiario, const EscreveTotais& totaisGrupo) {
        LiberaAnexos(trabalho);
        trabalho.TipoAnexo = tipo;
        // Court lines (process numbers) need not sort after fund lines (CNPJs):
        // the order is checked within each kind of annex.
        UltimoBeneficiarioAnexo.assign(34, '0');
        TColecaoAnexo& colecao = ObtemAnexos(trabalho);
        colecao.AbrePorTipo(tipo);
        TAnexoFC fonte(trabalho, tipo);
        colecao.CarregaPrimeiro(fonte);
        while (!colecao.NoFim() && erroEscrita == 0 && !cancelar) {
          TColecaoVeskItem& itens = fonte.ObtemItens();
          LeituraPorChave(itens);
          auto item = TVeskItem::Create(trabalho, fonte);
          erroEscrita = linhaFonte(fonte);
          itens.CarregaPrimeiro(*item);
          grupos(itens, *item, beneficiario, totaisGrupo, false);
          item.reset();
          fonte.LiberaItens();
          if (tipo == 1) fonte.Advogado().Limpa();
          colecao.CarregaProximo(fonte);
        }
        LiberaAnexos(trabalho);
        trabalho.TipoAnexo = 0;
      };

      if (trabalho.AdministradorFundos == 1 && !para() && ObtemAnexos(trabalho).QuantidadePorTipo(0) != 0)
        anexos(
            0,
            [&](TAnexoFC& f) {
              const std::uint16_t r = tipo4.GravaLinha(f, crc, *recibo_, estado_, texto);
              if (r != 0) ReciboRecusado();
              return r;
            },
            [&](TVeskItem& i) {
              return tipo5.GravaLinha(i, crc, UltimoBeneficiarioAnexo, chaveAtual, totais, estado_.Acumuladores,
                                      linhas, texto);
            },
            [&](const TVeskItem& i, std::int32_t n, const std::string& codigo) {
              return tipo6.GravaLinha(i, crc, n, estado_.Acumuladores, linhas, texto, codigo);
            });
      if (trabalho.DepositarioJudicial == 1 && !para())
        anexos(
            1, [&](TAnexoFC& f) { return tipo7.GravaLinha(f, crc, texto, linhas); },
            [&](TVeskItem& i) {
              return tipo8.GravaLinha(i, crc, UltimoBeneficiarioAnexo, chaveAtual, totais, estado_.Acumuladores,
                                      linhas, texto);
            },
            [&](const TVeskItem& i, std::int32_t n, const std::string& codigo) {
              return tipo9.GravaLinha(i, crc, n, estado_.Acumuladores, linhas, texto, codigo);
            });
      LiberaAnexos(trabalho);
    }

    if (limite()) erroEscrita = 180;
    FinalizaCRC();

    if (erroEscrita != 0 || cancelar) {
      apagaTexto();
      if (!cancelar) numero = erroEscrita;
    } else {
      numero = RegistraGeracao(resultado, escolhida, catalogo, medidorLinhas, p, texto, ordem, tamanhoRaiz,
                               quantidadePF, quantidadePJ);
      // Whatever refused or failed leaves no text behind (a copy asked for
      // is beside the delivery file already).
      if (numero != 0) apagaTexto();
    }
  } catch (...) {
    apagaTexto();
    medidorCompactacao_ = medidorTexto_ = nullptr;
    throw;
  }
  medidorCompactacao_ = medidorTexto_ = nullptr;
  TArquivoIni::GravaValor("Tempo", "GerarDeclaracao", cronometro.Decorrido());
  return numero;
}

std::uint16_t TArquivoVesk::RegistraGeracao(std::string& resultado, TVesk& escolhida, TColecaoVesk& catalogo,
                                            TMedidor* medidorLinhas, const ParametrosGeracao& p,
                                            ArquivoTexto& texto, const std::string& ordem,
                                            std::size_t tamanhoRaiz, std::int64_t quantidadePF,
                                            std::int64_t quantidadePJ) {
  TVesk& trabalho = *declaracao_;
  if (medidorLinhas) medidorLinhas->DefinePosicao(medidorLinhas->Maximo());

  // The catalogue records the generation on every declaration of the list.
  TErros erros;
  TVesk registro;
  registro.DefineErros(&erros);
  AceitaVazios(registro);
  const int estabelecimentos = static_cast<int>(p.Chaves.size());
  for (const std::string& chave : p.Chaves) {
    DefineChave(registro, chave);
    if (!catalogo.AbreDeclaracao(registro)) continue;
    const std::string ni = chave.size() > 4 ? Apara(chave.substr(4, 14)) : std::string();
    const std::string estabelecimento = Apara(ni.substr(0, tamanhoRaiz)) + ordem;
    const QDateTime agora = QDateTime::currentDateTime();
    escolhida.ObtemEstabelecimento().CarregaBase(estabelecimento);
    escolhida.AtribuiDataGeracao(agora);
    escolhida.DefineNumeroEstabelecimentos(estabelecimentos);
    registro.ObtemEstabelecimento().CarregaBase(estabelecimento);
    if (!erros.Vazia()) {
      const TErro primeiro = *erros.begin();
      primeiro.Mostra();
      return primeiro.Numero();
    }
    registro.DefineNumeroEstabelecimentos(estabelecimentos);
    registro.AtribuiDataGeracao(agora);
    registro.DefineScp(p.Scp);
    catalogo.Grava(registro);
  }

  // The establishment the delivery is for.
  TErros errosEntrega;
  TVesk entrega;
  entrega.DefineErros(&errosEntrega);
  AceitaVazios(entrega);
  const std::string raizOrdem = trabalho.ObtemContribuinte().ObtemNi().substr(0, tamanhoRaiz) + ordem;
  const std::string niCompleto = raizOrdem + TNi::CalculaDVPorTamanho(raizOrdem);
  entrega.ObtemContribuinte().CarregaNi(niCompleto);
  entrega.CarregaAnoCalendario(trabalho.ObtemAnoCalendario());
  catalogo.Reabre();
  catalogo.AbreDeclaracao(entrega);

  const TTotaisDeclaracao& totais = estado_.Totais;
  if (!GravaRecibo(quantidadePF, quantidadePJ, totais, entrega)) return 180;
  estado_.TotalControle = (totais.Imposto + totais.CompensacaoAnoAtual + totais.CompensacaoAnosAnteriores +
                           totais.ImpostoSuspenso + totais.DepositoJudicial) /
                          100;
  estado_.QuantidadeBeneficiarios = quantidadePF + quantidadePJ;

  {
    TRegistroCabecalho cabecalho =
        TRegistroCabecalho::CreateGeracao(catalogo, trabalho, p.Estado, p.Removivel, ordem);
    cabecalho.MontaRegistro(trabalho, texto, fundoClubes_, estado_, RegistroCabecalho,
                            std::string_view(p.ReciboAnterior).substr(0, 10));
  }

  const bool pf = entrega.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  const std::uint16_t numero =
      GravaArquivoEntrega(resultado, texto.Nome().string(), trabalho.ObtemAnoCalendario(),
                          p.Removivel, niCompleto, p.Unidade, p.Pasta, entrega.ObtemTipoDeclaracao(),
                          entrega.ObtemSituacaoEspecial() != 0, pf ? 1 : 2, RegistroCabecalho, texto, p.CopiaTexto);

  // The number of volumes the library wrote, on every declaration of the list.
  const int quantidade = static_cast<int>(InteiroAte(recibo_->read("Declaracao", "VOLUMES", "0"), 9999).value_or(0));
  for (const std::string& chave : p.Chaves) {
    DefineChave(entrega, chave);
    if (!catalogo.AbreDeclaracao(entrega)) continue;
    escolhida.DefineNumeroDisquetes(quantidade);
    entrega.DefineNumeroDisquetes(quantidade);
    catalogo.Grava(entrega);
  }
  return numero;
}

} // namespace vesk
