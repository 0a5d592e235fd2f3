// The employee form's interplay between fields: the exit wiring (which
// check runs on leaving each control, behind which guards, and where the
// focus goes next), what entering a control does, the PIS of a stored link,
// and the pick buttons.
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"

#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/forms/FocusRouting.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace gdlumo {

namespace {

std::string texto(const QString& q) { return TextoDaCaixa(q); }

// When a control's check runs on leaving it.
enum class Quando {
  Sempre,
  CampoPreenchido, // its field, trimmed, is not empty
  TextoPreenchido, // its box's text is not empty (a masked box's separators count)
  ValorPreenchido, // what its box holds, trimmed, is not empty
  ValorInformado,  // its money box holds neither nothing nor "0,00"
};

// One row of the exit wiring.
struct Saida {
  const char* controle;
  std::function<bool()> critica;
  Quando quando = Quando::Sempre;
  const char* campo = nullptr;     // the field of CampoPreenchido
  int pagina = -1;                 // P(n): only while the focus stays on this page
  const char* descricao = nullptr; // emptied when the field is empty
  std::function<void()> depois;    // after a pass: where the user goes next
  bool guarda = true;              // G: not when the focus went to Cancelar, Excluir or Ajuda
};

} // namespace

void TfmDadosEmpreg::registraSaidas() {
  using P = Pagina;
  TCriticasEmpreg* k = criticas_.get();
  auto vai = [this](const char* nome) { return [this, nome] { criticas_->Foca(Controle(nome)); }; };
  auto grupo = [this](const char* campo) { return escolhas_.at(campo); };
  std::vector<Saida> saidas = {
      {"dePisPasep", [this] { return saidaPis(); }},
      {"deNomeEmpregado", [k] { return k->CriticaNomeEmpregado(); }, Quando::CampoPreenchido, "NoEmpregado"},
      {"deNascimento", [k] { return k->CriticaNascimento(true); }, Quando::CampoPreenchido, "DaNascimentoEmpregado"},
      {"deRaca", [k] { return k->CriticaRaca(true); }, Quando::CampoPreenchido, "CoTipoRaca", -1, "edTxRaca",
       [this, grupo] { criticas_->Foca(grupo("InDeficienteFisico")->BotaoAtual()); }},
      {"edTxRaca", [] { return true; }, Quando::Sempre, nullptr, -1, nullptr,
       [this, grupo] { criticas_->Foca(grupo("InDeficienteFisico")->BotaoAtual()); }, false},
      {"dgDeficiencia", [k] { return k->SaidaDeficiencia(); }},
      {"deDeficiente", [k] { return k->CriticaTipoDeficiencia(true); }},
      {"cbSexo", [k] { return k->CriticaSexo(true); }, Quando::Sempre, nullptr, P::kDadosPessoais},
      {"deNacionalidade", [k] { return k->CriticaNacionalidade(true); }, Quando::CampoPreenchido, "CoNacionalidade",
       -1, "edTxNacionalidade"},
      {"deAnoChegada", [k] { return k->CriticaAnoChegada(); }},
      {"deInstrucao", [k] { return k->CriticaInstrucao(); }, Quando::CampoPreenchido, "CoInstrucao", -1,
       "edTxInstrucao"},
      {"deCarteiraTrab", [k] { return k->CriticaNumeroCtps(); }},
      {"deCarteiraTrabSerie", [k] { return k->CriticaSerieCtps(); }},
      {"deCPF", [k] { return k->CriticaCpf(); }, Quando::TextoPreenchido},
      // The end of page 1.
      {"deUsoEmpregado", [k] { return k->CriticaUsoEmpresa(); }, Quando::CampoPreenchido, "TxUsoEmpregado", -1,
       nullptr, vai("deAdmissao")},
      {"deAdmissao", [k] { return k->CriticaAdmissao(true); }, Quando::CampoPreenchido, "DaAdmissaoEmpregado",
       P::kAdmissao},
      {"deTipoAdmissao", [k] { return k->CriticaTipoAdmissao(); }, Quando::CampoPreenchido, "CoTipoAdmissao",
       P::kAdmissao, "edTxAdmissao"},
      {"edSalario", [k] { return k->CriticaSalario(); }, Quando::ValorInformado, nullptr, P::kAdmissao},
      {"deHoras", [k] { return k->CriticaHorasSemanais(); }, Quando::CampoPreenchido, "HoSemanaisEmpregado",
       P::kAdmissao},
      {"deTipoSalContratual", [k] { return k->CriticaTipoSalario(true); }, Quando::CampoPreenchido,
       "CoTipoSalarioContratual", P::kAdmissao, "edTxSalContratual"},
      {"deCBO", [k] { return k->CriticaCbo(true); }, Quando::Sempre, nullptr, P::kAdmissao},
      {"deVinculo", [k] { return k->CriticaVinculo(true) && k->CriticaAlvara(); }, Quando::CampoPreenchido,
       "CoVinculo", P::kVinculo, "edTxVinculo"},
      {"dgAlvara", [k] { return k->SaidaAlvara(); }, Quando::Sempre, nullptr, -1, nullptr, {}, false},
      {"deCodDeslig", [k] { return k->SaidaCausaDesligamento(); }, Quando::Sempre, nullptr, P::kVinculo},
      // Its page follows the date even when the date is not checked.
      {"deDataDeslig", [k] { return k->SaidaDataDesligamento(); }, Quando::Sempre, nullptr, P::kVinculo, nullptr, {},
       false},
      {"edAvisoPrevio", [k] { return k->SaidaAvisoPrevio(); }, Quando::Sempre, nullptr, P::kVinculo},
      {"deMunicipioTrabalho", [k] { return k->CriticaMunicipioTrabalho(); }, Quando::CampoPreenchido,
       "CoMunicipioTrabalho"},
      {"dePrimCod", [k] { return k->CriticaMotivoAfastamento(1, true); }, Quando::CampoPreenchido,
       "CoMotivoPrimAfas", -1, "edTxPrimAfast"},
      {"deSegCod", [k] { return k->CriticaMotivoAfastamento(2, true) && k->CriticaOrdemAfastamentos(); },
       Quando::CampoPreenchido, "CoMotivoSeguAfas", -1, "edTxSegAfas"},
      {"deTerCod", [k] { return k->CriticaMotivoAfastamento(3, true) && k->CriticaOrdemAfastamentos(); },
       Quando::CampoPreenchido, "CoMotivoTercAfas", -1, "EdTxTerAfas"},
      {"dePrimInicio", [k] { return k->CriticaInicioAfastamento(1); }},
      {"dePrimFinal", [k] { return k->CriticaFimAfastamento(1); }},
      {"deSegInicio", [k] { return k->CriticaInicioAfastamento(2); }},
      {"deSegFinal", [k] { return k->CriticaFimAfastamento(2); }},
      {"deTerInicio", [k] { return k->CriticaInicioAfastamento(3); }},
      {"deTerFinal", [k] { return k->CriticaFimAfastamento(3); }},
      // The end of page 4.
      {"deAfastQtDias", [k] { return k->CriticaDiasAfastamento(); }, Quando::Sempre, nullptr, -1, nullptr,
       vai("deCNPJSindical")},
      {"deCNPJSindical", [k] { return k->SaidaCnpjContribuicao(0); }, Quando::ValorPreenchido},
      {"deValorSindical", [k] { return k->CriticaValorContribuicao(0, true); }, Quando::Sempre, nullptr, -1,
       nullptr, [this, grupo] { criticas_->Foca(grupo("InSindicalizadoVinculo")->BotaoAtual()); }},
      {"dbrSindicalizado", [k] { return k->SaidaSindicalizado(); }, Quando::Sempre, nullptr, P::kSindicais},
      {"deCNPJPrimeiroAssociativa", [k] { return k->SaidaCnpjContribuicao(1); }, Quando::ValorPreenchido},
      {"devalorPrimeiroAssociativa", [k] { return k->CriticaValorContribuicao(1, true); }, Quando::ValorInformado},
      {"deCNPJSegundoAssociativa", [k] { return k->SaidaCnpjContribuicao(2); }, Quando::ValorPreenchido},
      {"deValorSegundoAssociativa", [k] { return k->CriticaValorContribuicao(2, true); }, Quando::ValorInformado},
      {"deCNPJAssistencial", [k] { return k->SaidaCnpjContribuicao(3); }, Quando::ValorPreenchido},
      {"deValorAssistencial", [k] { return k->CriticaValorContribuicao(3, true); }},
      {"deCNPJConfederativa", [k] { return k->SaidaCnpjContribuicao(4); }, Quando::ValorPreenchido},
      // The end of page 5.
      {"deValorConfederativa", [k] { return k->CriticaValorContribuicao(4, true); }, Quando::ValorInformado,
       nullptr, -1, nullptr, vai("edJaneiro")},
      {"deMesAdiantamento", [k] { return k->CriticaMes13Adiantamento(true); }, Quando::CampoPreenchido,
       "Me13AdiantamentoEmpregado", P::kRemuneracoes, "edTxAdiantamento"},
      {"deMesParcelaFinal", [k] { return k->CriticaMes13ParcelaFinal(true); }, Quando::CampoPreenchido,
       "Me13ParcelaFinalEmpregado", P::kRemuneracoes, "edTxParcelaFinal"},
      {"edAdiantamento", [k] { return k->SaidaValor13(false); }, Quando::Sempre, nullptr, P::kRemuneracoes},
      // The end of page 6: page 7 when it is open.
      {"edParcelaFinal", [k] { return k->SaidaValor13(true); }, Quando::Sempre, nullptr, P::kRemuneracoes, nullptr,
       [this] {
         if (paginas_->isTabEnabled(kVerbas)) criticas_->Foca(Controle("deValorGlobalFerias"));
       }},
  };
  for (int m = 1; m <= 12; ++m) {
    const std::string mes = IdentificadorMes(m);
    saidas.push_back({ControleEmpregDe("ed" + mes)->nome,
                      [k, m] { return k->CriticaRemuneracaoMes(m) && (m < 12 || k->VarreduraRemuneracoes()); },
                      Quando::Sempre, nullptr, P::kRemuneracoes});
    saidas.push_back({ControleEmpregDe("deHoras" + mes)->nome, [k, m] { return k->CriticaHorasMes(m); },
                      Quando::Sempre, nullptr, P::kRemuneracoes});
  }
  const char* const verbas[] = {"deValorGlobalFerias", "deValorGlobalMultas", "deValorGlobalBcoHoras",
                                "deValorGlobalDissidio", "deValorGlobalGratificacoes"};
  for (int i = 0; i < 5; ++i) saidas.push_back({verbas[i], [k, i] { return k->CriticaValorRescisao(i); }});
  const char* const meses[] = {"deCompetenciaHoras", "deCompetenciaDissidio", "deCompetenciaGratificacoes"};
  for (int i = 0; i < 3; ++i) saidas.push_back({meses[i], [k, i] { return k->CriticaMesesRescisao(i); }});

  for (Saida& s : saidas) {
    QWidget* controle = Controle(s.controle);
    // A code's description belongs to the code shown: a code typed over
    // has none until its check gives it one.
    if (s.descricao)
      if (auto* caixa = qobject_cast<QLineEdit*>(controle))
        connect(caixa, &QLineEdit::textEdited, this, [this, d = s.descricao] { DefineDescricao(d, {}); });
    convencoes_->Verificacao(controle, [this, controle, s = std::move(s)] {
      if (!editando() || fechando_) return true;
      // Moving between the items of a choice leaves nothing.
      QWidget* foco = QApplication::focusWidget();
      if (foco && controle->isAncestorOf(foco)) return true;
      if ((s.guarda && !PodeCriticarSaida()) || (s.pagina >= 0 && !VerificaFocoOutraPagina(s.pagina))) return true;
      gravaCaixas();
      bool preenchido = true;
      if (s.quando == Quando::CampoPreenchido) {
        preenchido = !Apara(Valor(s.campo)).empty();
      } else if (s.quando != Quando::Sempre) {
        // ValorPreenchido: what the box holds, without the separators an
        // empty masked box still shows.
        auto* mascarada = qobject_cast<TCaixaMascara*>(controle);
        const std::string t = Apara(texto(s.quando == Quando::ValorPreenchido && mascarada
                                              ? mascarada->Valor()
                                              : static_cast<QLineEdit*>(controle)->text()));
        preenchido = !t.empty() && (s.quando != Quando::ValorInformado || t != "0,00");
      }
      if (preenchido && !s.critica()) return criticas_->RecusaSaida();
      if (!preenchido && s.descricao) DefineDescricao(s.descricao, {});
      // Going back (Shift+Tab) or to the page tabs, the next field is not
      // forced.
      if (s.depois && convencoes_->SegueAdiante()) s.depois();
      return true;
    });
  }
}

// Leaving the PIS of a new link: its check (a refusal keeps the clerk on
// the PIS), then the offer of the personal data of a worker already
// declared in the base year.
bool TfmDadosEmpreg::saidaPis() {
  if (modoEdicao_ != "I") return true; // a stored link's PIS: focoMudou
  if (!criticas_->CriticaPis()) return false;
  const std::string pis = Apara(Valor("CoPisPasepEmpregado"));
  if (!pis.empty() && !EhTudoZero(pis) && pis != criticas_->PisBuscado()) {
    const std::string resposta = criticas_->BuscaDadosPis();
    criticas_->DefinePisBuscado(pis);
    if (resposta == "2") {
      criticas_->Foca(Controle("deCPF"));
    } else if (resposta == "1") {
      // Closed once the focus change under way has run.
      QTimer::singleShot(0, this, [this, pis] { desistePis(pis); });
    }
  }
  criticas_->DefinePisBuscado(pis);
  return true;
}

void TfmDadosEmpreg::focoMudou(QWidget* antigo, QWidget* novo) {
  if (fechando_ || !editando()) return;
  // The PIS of a stored link is part of its key: whatever the user goes to,
  // a changed one is refused and put back.
  if (antigo == Controle("dePisPasep") && modoEdicao_ == "A") {
    auto* pis = qobject_cast<TCaixaMascara*>(antigo);
    if (texto(pis->Valor()) != pisAnterior_) {
      platform::showMessage(QString::fromUtf8("Você não pode alterar o código PIS/PASEP.\rSe o código está errado "
                                              "exclua esse empregado e inclua-o novamente."),
                            platform::DialogType::Error, platform::Button::Ok);
      Define("CoPisPasepEmpregado", pisAnterior_);
    }
  }
  if (!novo || QApplication::focusWidget() != novo || !isAncestorOf(novo)) return;
  for (const auto& [campo, g] : escolhas_)
    if (g->isAncestorOf(novo) && !(antigo && g->isAncestorOf(antigo))) {
      entraGrupo(g);
      return;
    }
  const QString nome = novo->objectName();
  const ControleEmpreg* def = ControleEmpregDe(texto(nome));
  if (def && def->tipo == TipoControleEmpreg::Valor) {
    auto* caixa = static_cast<QLineEdit*>(novo);
    caixa->setText(platform::cp1252ToQString(PreparaValorEdicao(texto(caixa->text()))));
    caixa->selectAll();
  }
  if (nome == QLatin1String("dePisPasep")) {
    pisAnterior_ = Valor("CoPisPasepEmpregado");
  } else if (nome == QLatin1String("deDeficiente")) {
    if (EhTudoZero(Valor("CoDeficienteFisico"))) Define("CoDeficienteFisico", "");
  } else if (nome == QLatin1String("deDataDeslig")) {
    const std::string causa = texto(Caixa("deCodDeslig")->text());
    if (causa.empty() || causa == "78" || causa == "80") Caixa("deAnoDeslig")->clear();
    else MostraAnoDesligamento();
  } else if (nome == QLatin1String("deAnoDeslig") || nome == QLatin1String("tabInnerAd") ||
             nome == QLatin1String("tabInnerVinc")) {
    // Stops that only pass the focus on: reached going back, they pass it
    // back.
    if (convencoes_->Recuando()) {
      platform::forms::focusNextControl(novo, false);
    } else if (nome == QLatin1String("deAnoDeslig")) {
      QLineEdit* aviso = Caixa("edAvisoPrevio");
      criticas_->Foca(aviso->isReadOnly() ? Controle("deMunicipioTrabalho") : aviso);
    } else {
      criticas_->Foca(Controle(nome == QLatin1String("tabInnerAd") ? "deVinculo" : "dePrimCod"));
    }
    return;
  }
  // "&Ajuda" opens the help of the field last entered; the overtime boxes
  // and the final instalment do not count, nor the buttons and the tabs.
  const bool horaExtra = nome.startsWith(QLatin1String("deHoras")) && nome != QLatin1String("deHoras");
  if (def && !horaExtra && nome != QLatin1String("edParcelaFinal")) ultimoCampo_ = novo;
}

// Entering a choice: the focus on the chosen item, or on the first left
// unchosen. An item clicked with the mouse keeps the focus: the click
// chooses it.
void TfmDadosEmpreg::entraGrupo(TGrupoEscolha* grupo) {
  if (grupo == escolhas_.at("InDeficienteFisico"))
    for (int i = 0; i < grupo->Quantidade(); ++i)
      grupo->Botao(i)->setToolTip(QString::fromUtf8("Informe se o empregado é portador de deficiência habilitado"));
  QRadioButton* botao = grupo->BotaoAtual();
  if (QApplication::focusWidget() != botao && QApplication::mouseButtons() == Qt::NoButton)
    botao->setFocus(Qt::OtherFocusReason);
  ultimoCampo_ = QApplication::focusWidget();
}

// The sex shown in the list: its first character is the field.
void TfmDadosEmpreg::escolheSexo(int) {
  if (editando()) Define("InSexo", texto(cbSexo->currentText().left(1)));
}

// A sex chosen with the mouse in the open list goes on to the nationality.
bool TfmDadosEmpreg::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonRelease && objeto == cbSexo->view()->viewport())
    QTimer::singleShot(0, this, [this] {
      if (editando() && cbSexo->currentIndex() >= 0) criticas_->Foca(Controle("deNacionalidade"));
    });
  return TDialogoCadeia::eventFilter(objeto, evento);
}

// The pick buttons: the window writes the code into the link, the field's
// exit handling runs, and the user goes on.
void TfmDadosEmpreg::registraBotoesEscolha() {
  struct Escolha {
    const char* botao;
    TabelaSelecao tabela;
    const char* campo;
    const char* caixa; // whose exit handling runs
    std::function<void()> antes;
    std::function<void()> depois;
  };
  auto vai = [this](const char* nome) { return [this, nome] { criticas_->Foca(Controle(nome)); }; };
  auto afastamento = [](int n) { return [n] { PosicaoAfastamento() = n; }; };
  const std::vector<Escolha> escolhas = {
      {"sbRaca", TabelaSelecao::Raca, "CoTipoRaca", "deRaca", {}, {}},
      {"sbDeficiente", TabelaSelecao::Deficiencia, "CoDeficienteFisico", nullptr, {}, vai("cbSexo")},
      {"sbNacionalidade", TabelaSelecao::Nacionalidade, "CoNacionalidade", "deNacionalidade", {},
       [this] {
         if (Apara(Valor("CoNacionalidade")) == "10") {
           criticas_->Foca(Controle("deInstrucao"));
           return;
         }
         DefineEstadoCaixa(Caixa("deAnoChegada"), EstadoCaixa::Editavel);
         criticas_->Foca(Controle("deAnoChegada"));
       }},
      {"sbInstrucao", TabelaSelecao::Instrucao, "CoInstrucao", "deInstrucao", {}, vai("deCarteiraTrab")},
      {"sbAdmissao", TabelaSelecao::TipoAdmissao, "CoTipoAdmissao", "deTipoAdmissao", {}, vai("edSalario")},
      {"sbSalarioContratual", TabelaSelecao::TipoSalario, "CoTipoSalarioContratual", "deTipoSalContratual", {},
       vai("deCBO")},
      {"sbCBO", TabelaSelecao::Cbo, "CoCbo", "deCBO", {}, vai("deCBO")},
      {"sbVinculo", TabelaSelecao::Vinculo, "CoVinculo", "deVinculo", {}, vai("deCodDeslig")},
      {"sbDesligamento", TabelaSelecao::Desligamento, "CoCausaDesligamento", "deCodDeslig", {}, {}},
      {"bbCodMunicipio", TabelaSelecao::Municipio, "CoMunicipioTrabalho", "deMunicipioTrabalho", {},
       vai("deMunicipioTrabalho")},
      {"sbPrimAfastamento", TabelaSelecao::Afastamento, "CoMotivoPrimAfas", "dePrimCod", afastamento(1),
       vai("dePrimInicio")},
      {"sbSegAfastamento", TabelaSelecao::Afastamento, "CoMotivoSeguAfas", "deSegCod", afastamento(2),
       vai("deSegInicio")},
      {"sbTerAfastamento", TabelaSelecao::Afastamento, "CoMotivoTercAfas", "deTerCod", afastamento(3),
       vai("deTerInicio")},
      {"sbMesAdiantamento", TabelaSelecao::Meses, "Me13AdiantamentoEmpregado", "deMesAdiantamento",
       [] { MesAdiantamento13() = true; }, vai("edAdiantamento")},
      {"sbMesParcelaFinal", TabelaSelecao::Meses, "Me13ParcelaFinalEmpregado", "deMesParcelaFinal",
       [] { MesAdiantamento13() = false; }, vai("edParcelaFinal")},
  };
  for (const Escolha& e : escolhas) {
    // Leaving the box for its pick button checks nothing: the pick checks
    // the box once it filled it, as a click on the button does; leaving the
    // button for anything else checks the box.
    if (e.caixa) convencoes_->BotaoEscolha(Controle(e.caixa), Controle(e.botao));
    else convencoes_->IsentaDestino(Controle(e.botao));
    connect(qobject_cast<QToolButton*>(Controle(e.botao)), &QToolButton::clicked, this, [this, e] {
      if (!editando()) return;
      gravaCaixas();
      if (e.antes) e.antes();
      if (e.tabela == TabelaSelecao::Municipio) {
        if (TfrmT8Munic* municipios = frmT8Munic()) municipios->SelecionaMunicipio(registro().fieldByName(e.campo));
      } else {
        TfmSelecaoCodigo janela(e.tabela, this);
        if (e.tabela == TabelaSelecao::Deficiencia) janela.DefineCaixaDescricao(Caixa("edTxDeficiente"));
        janela.exec();
      }
      mostraCampo(e.campo);
      if (e.tabela == TabelaSelecao::Desligamento) mostraCampo("DaDesligamentoEmpregado");
      if (e.caixa && !convencoes_->VerificaCampo(Controle(e.caixa))) return;
      const int pagina = paginaDe(Controle(e.botao));
      ativaPagina(pagina);
      if (e.depois) e.depois();
    });
  }
}

} // namespace gdlumo
