/*
 * Builds the fixed-width records 0, 1, 2 and 9 of a declaration file, each 550 columns long
 * without a line end. Values come by field name from a FonteCampos, pass through AcrescentaColuna,
 * which fits them to their width, and are put together by Montador, which checks the column before
 * each field. Sequence numbers, record counts and the run's settings come from the caller, so
 * nothing here keeps state between records.
 */
#include "gdlumo/file/RegistrosDeclaracao.h"

#include "platform/text/Text.h"

#include <cstdio>
#include <stdexcept>

namespace gdlumo {

namespace {

std::string aparado(std::string_view valor) { return std::string(platform::trim(valor)); }

// Control characters (C0, DEL, and the C1 controls the code page's undefined
// bytes stand for) never reach the file: a stored CR LF would break its line
// structure and a NUL cut a line short. They are written as blanks.
bool ehControle(char c) {
  // Where char is signed, bytes from 0x80 up are negative; without the cast every accented letter
  // would pass as a control below 0x20.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Controls count as blank because they are written as blanks, so a field holding only a CR LF
// still gets its default. An empty value is blank too.
bool ehBranco(std::string_view valor) {
  for (char c : valor)
    if (c != ' ' && !ehControle(c)) return false;
  return true;
}

std::string zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

// Pads with zeros on the left: 42 in six columns gives "000042". TextoColuna keeps the first
// characters, so a number wider than its column would lose its last digits; callers must stay
// within the width.
std::string numero(long long valor, int largura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", largura, valor);
  return TextoColuna(texto, largura);
}

// Builds a record field after field; each field names its first column, so a
// layout that drifts is caught at once rather than written.
class Montador {
public:
  // Only the address of the source is kept, so it must outlive the builder.
  explicit Montador(const FonteCampos* fonte) : fonte_(fonte) { registro_.reserve(kTamanhoRegistro); }

  // The text goes in as it stands, neither fitted nor cleaned. A wrong length shows only at the
  // next check of a column.
  void fixo(int coluna, std::string_view texto) {
    confere(coluna);
    registro_ += texto;
  }
  void brancos(int coluna, int largura) { fixo(coluna, std::string(static_cast<size_t>(largura), ' ')); }
  void campo(int coluna, std::string_view nome, int largura) {
    confere(coluna);
    AcrescentaColuna(registro_, fonte_->valor(nome), largura);
  }
  // The default replaces a blank value before fitting, so it is padded or cut to the width like
  // the value itself.
  void campoOu(int coluna, std::string_view nome, int largura, std::string_view padrao) {
    confere(coluna);
    const std::string_view valor = fonte_->valor(nome);
    AcrescentaColuna(registro_, ehBranco(valor) ? padrao : valor, largura);
  }
  // The temporary zeros live until campoOu returns, which has copied them into the record by then.
  void campoOuZeros(int coluna, std::string_view nome, int largura) { campoOu(coluna, nome, largura, zeros(largura)); }

  // Checks that the last field ended exactly at the record's length, then moves the text out, so a
  // builder gives its record once.
  std::string fim() {
    confere(kTamanhoRegistro + 1);
    return std::move(registro_);
  }

private:
  // Columns count from 1: a field at column 7 needs six characters before it. The check runs
  // before a field is added, so the error names the field after the one whose width is wrong.
  void confere(int coluna) const {
    if (static_cast<int>(registro_.size()) != coluna - 1)
      throw std::logic_error("record field at column " + std::to_string(registro_.size() + 1) + " expected at " +
                             std::to_string(coluna));
  }

  const FonteCampos* fonte_;
  std::string registro_;
};

// A date column is never left blank: a missing date becomes eight zeros, and any other value is
// fitted to eight columns without being checked as a date.
std::string data8(std::string_view valor) { return ehBranco(valor) ? zeros(8) : TextoColuna(valor, 8); }

} // namespace

CamposFixos::CamposFixos(std::initializer_list<std::pair<const std::string, std::string>> valores) {
  for (const auto& [campo, valor] : valores) define(campo, valor);
}

// Names match without regard to ASCII case, so defining a field again under another case replaces
// its value and keeps the first spelling.
void CamposFixos::define(std::string_view campo, std::string valor) {
  auto it = valores_.find(campo);
  if (it == valores_.end())
    valores_.emplace(std::string(campo), std::move(valor));
  else
    it->second = std::move(valor);
}

// An unknown field gives an empty view, which the records treat as blank. A view of a known field
// holds only until that field is defined again or the object is gone.
std::string_view CamposFixos::valor(std::string_view campo) const {
  auto it = valores_.find(campo);
  return it == valores_.end() ? std::string_view() : std::string_view(it->second);
}

// Adds exactly `largura` characters: "ab" in four columns gives "AB" and two blanks, and "abcde"
// gives "ABCD". Only ASCII letters are raised; accented CP1252 bytes stay as stored. The width
// must not be negative, since it is converted to an unsigned size.
void AcrescentaColuna(std::string& destino, std::string_view valor, int largura) {
  const size_t n = static_cast<size_t>(largura);
  for (char c : valor.substr(0, n))
    destino += ehControle(c) ? ' ' : (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (valor.size() < n) destino.append(n - valor.size(), ' ');
}

std::string TextoColuna(std::string_view valor, int largura) {
  std::string r;
  r.reserve(static_cast<size_t>(largura));
  AcrescentaColuna(r, valor, largura);
  return r;
}

std::string TextoColunaOuPadrao(std::string_view valor, int largura, std::string_view padrao) {
  return ehBranco(valor) ? TextoColuna(padrao, largura) : TextoColuna(valor, largura);
}

// Each part is fitted on its own, so the prefix begins at the fifteenth character even when the
// CNPJ/CEI is shorter. The 16 characters fill columns 7 to 22 of a record.
std::string InscricaoPrefixo(const FonteCampos& estabelecimento) {
  std::string r = TextoColuna(estabelecimento.valor("CoCgcCeiEstabelecimento"), 14);
  AcrescentaColuna(r, estabelecimento.valor("NuPrefixoEstabelecimento"), 2);
  return r;
}

// Returns the retification date first, then the generation date. A new declaration has no
// retification date and is generated on the recording date; a new retification takes the recording
// date for both. A loaded file keeps its stored dates: as a retification, blank ones take the
// recording date, otherwise they become zeros.
std::pair<std::string, std::string> DatasCabecalho(const ContextoGravacao& contexto, const FonteCampos& responsavel) {
  const std::string& gravacao = contexto.dataGravacao;
  const std::string retificacao(responsavel.valor("DaRetificacao"));
  const std::string geracao(responsavel.valor("DaGeracao"));
  // A date that is missing is written as "no date" so the columns keep their place.
  if (!contexto.retificacao && !contexto.arquivoCarregado) return {zeros(8), data8(gravacao)};
  if (contexto.retificacao && contexto.arquivoCarregado)
    return {data8(ehBranco(retificacao) ? gravacao : retificacao), data8(ehBranco(geracao) ? gravacao : geracao)};
  if (contexto.arquivoCarregado) return {data8(retificacao), data8(geracao)};
  return {data8(gravacao), data8(gravacao)};
}

std::string MontaRegistro0(const ContextoGravacao& contexto, const FonteCampos& responsavel,
                           std::string_view estabelecimento) {
  Montador m(&responsavel);
  m.fixo(1, "000001");
  m.fixo(7, TextoColuna(estabelecimento, 16));
  m.fixo(23, "0");
  m.fixo(24, "1");
  m.campo(25, "CoCgcCeiResponsavel", 14);
  m.campo(39, "InInscrResponsavel", 1);
  m.campo(40, "NoResponsavelArquivo", 40);
  m.campo(80, "EdLogradouroRespArquivo", 40);
  m.campo(120, "NuLogradouroRespArquivo", 6);
  m.campo(126, "TxComplementoRespArquivo", 21);
  m.campo(147, "NoBairroRespArquivo", 19);
  m.campo(166, "CoCepRespArquivo", 8);
  m.campo(174, "CoMunicipioRespArquivo", 7);
  m.campo(181, "NoMunicipioRespArquivo", 30);
  m.campo(211, "SgUfRespArquivo", 2);
  m.campo(213, "NuFoneDDD", 2);
  m.campo(215, "NuFoneAssinante", 8);
  m.fixo(223, contexto.retificacao ? "1" : "2");
  const auto [dataRetificacao, dataGeracao] = DatasCabecalho(contexto, responsavel);
  m.fixo(224, dataRetificacao);
  m.fixo(232, dataGeracao);
  m.campo(240, "TxEMailRespArquivo", 45);
  m.campo(285, "NoResponsavelDeclaracao", 52);
  m.brancos(337, 20);
  m.fixo(357, "0550");
  m.campo(361, "CoCpfResponsavel", 11);
  // Cutting before the test matters: when the first 12 characters are blank the column gets zeros,
  // even if text follows them.
  const std::string crea = contexto.crea.substr(0, 12);
  m.fixo(372, TextoColunaOuPadrao(crea, 12, zeros(12)));
  m.campo(384, "DaNascimentoRespArquivo", 8);
  const std::string& v = contexto.versao;
  // "2009.01.00" gives "V0100": the two middle pieces of the version.
  std::string versao = "V";
  // The size tests keep append within the text. A shorter version simply gives fewer digits,
  // filled with blanks to five columns: "2009.01" gives "V01" and two blanks.
  if (v.size() >= 7) versao.append(v, 5, 2);
  if (v.size() >= 10) versao.append(v, 8, 2);
  m.fixo(392, TextoColuna(versao, 5));
  m.fixo(397, contexto.particionamento ? " P" : "A ");
  m.brancos(399, 152);
  return m.fim();
}

// Unlike the other records, this one takes its key from the establishment's own fields. Columns
// set with campo stay blank when the value is missing, while campoOuZeros fills the whole width
// with zeros.
std::string MontaRegistro1(int sequencia, const ContextoGravacao& contexto, const FonteCampos& estabelecimento) {
  Montador m(&estabelecimento);
  m.fixo(1, numero(sequencia, 6));
  m.fixo(7, InscricaoPrefixo(estabelecimento));
  m.fixo(23, "1");
  m.campo(24, "NoRazaoEstabelecimento", 52);
  m.campo(76, "EdEstabelecimento", 40);
  m.campo(116, "NuEnderecoEstabelecimento", 6);
  m.campo(122, "TxComplemEstabelecimento", 21);
  m.campo(143, "NoBairroEstabelecimento", 19);
  m.campo(162, "CoCepEstabelecimento", 8);
  m.campo(170, "CoMunicipio", 7);
  m.campo(177, "NoMunicEstabelecimento", 30);
  m.campo(207, "SgUf", 2);
  m.campo(209, "NuDDD", 2);
  m.campo(211, "NuTelefone", 8);
  m.campo(219, "TxEmailEstabelecimento", 45);
  m.campo(264, "CoCnae2", 7);
  m.campo(271, "CoNaturezaJuridica", 4);
  m.campo(275, "NuProprietEstabelecimento", 2);
  m.campo(277, "MeDataBase", 2);
  m.campo(279, "InInscrEstabelecimento", 1);
  m.campo(280, "InLumoNegEstabelecimento", 1);
  m.campo(281, "CoCgcVinculado", 14);
  // The year is the run's base year, not a value read from the establishment.
  m.fixo(295, numero(contexto.anoBase, 4));
  m.campo(299, "InPorte", 1);
  m.campo(300, "InOptanteSimples", 1);
  m.campo(301, "InParticipaPAT", 1);
  m.campoOuZeros(302, "NuVinculoPatMenor5", 6);
  m.campoOuZeros(308, "NuVinculoPatMaior5", 6);
  m.campoOuZeros(314, "PoServicoProprio", 3);
  m.campoOuZeros(317, "PoAdmCozinha", 3);
  m.campoOuZeros(320, "PoRefeicaoConvenio", 3);
  m.campoOuZeros(323, "PoRefeicaoTransportadora", 3);
  m.campoOuZeros(326, "PoCestaAlimento", 3);
  m.campoOuZeros(329, "PoAlimentacaoConvenio", 3);
  // Only a trimmed "1" is kept; a blank or any other value is written as "2".
  m.fixo(332, aparado(estabelecimento.valor("InEncerramentoAtividade")) == "1" ? "1" : "2");
  m.campoOuZeros(333, "DaEncerramentoAtividade", 8);
  m.campoOuZeros(341, "CoCNPJAssociativa", 14);
  m.campoOuZeros(355, "VaGlobalAssociativa", 9);
  m.campoOuZeros(364, "CoCNPJSindical", 14);
  m.campoOuZeros(378, "VaGlobalSindical", 9);
  m.campoOuZeros(387, "CoCNPJAssistencial", 14);
  m.campoOuZeros(401, "VaGlobalAssistencial", 9);
  m.campoOuZeros(410, "CoCNPJConfederativa", 14);
  m.campoOuZeros(424, "VaGlobalConfederativa", 9);
  m.campo(433, "InAtividadeAnoBase", 1);
  // Blank here means "2", as it does for InSindicalizada below, so neither column is ever empty.
  m.campoOu(434, "InCentralizada", 1, "2");
  m.campoOuZeros(435, "CoCNPJCentralizada", 14);
  m.campoOu(449, "InSindicalizada", 1, "2");
  m.brancos(450, 89);
  m.campo(539, "TxUsoEstabelecimento", 12);
  return m.fim();
}

// The caller passes the establishment key, so all links of one establishment can carry the same 16
// characters as its record 1 without reading them from each link.
std::string MontaRegistro2(int sequencia, std::string_view estabelecimento, const FonteCampos& vinculo) {
  // The position in these two lists decides the column, so both must stay in calendar order; a
  // swapped pair would pass the column check unnoticed.
  static const char* const kValores[] = {
      "VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado",    "VaAbrilEmpregado",
      "VaMaioEmpregado",    "VaJunhoEmpregado",     "VaJulhoEmpregado",    "VaAgostoEmpregado",
      "VaSetembroEmpregado", "VaOutubroEmpregado",  "VaNovembroEmpregado", "VaDezembroEmpregado"};
  static const char* const kHoras[] = {
      "HoTrabalhadasJaneiro", "HoTrabalhadasFevereiro", "HoTrabalhadasMarco",    "HoTrabalhadasAbril",
      "HoTrabalhadasMaio",    "HoTrabalhadasJunho",     "HoTrabalhadasJulho",    "HoTrabalhadasAgosto",
      "HoTrabalhadasSetembro", "HoTrabalhadasOutubro",  "HoTrabalhadasNovembro", "HoTrabalhadasDezembro"};
  Montador m(&vinculo);
  m.fixo(1, numero(sequencia, 6));
  m.fixo(7, TextoColuna(estabelecimento, 16));
  m.fixo(23, "2");
  m.campo(24, "CoPisPasepEmpregado", 11);
  m.campo(35, "NoEmpregado", 52);
  m.campo(87, "DaNascimentoEmpregado", 8);
  m.campo(95, "CoNacionalidade", 2);
  m.campo(97, "AnChegadaEmpregado", 4);
  m.campo(101, "CoInstrucao", 2);
  m.campo(103, "CoCpfEmpregado", 11);
  m.campo(114, "NuCartTrabEmpregado", 8);
  m.campoOuZeros(122, "SeCartTrabEmpregado", 5);
  m.campo(127, "DaAdmissaoEmpregado", 8);
  m.campo(135, "CoTipoAdmissao", 1);
  m.campo(136, "VaSalContratualEmpregado", 9);
  m.campo(145, "CoTipoSalarioContratual", 1);
  m.campo(146, "HoSemanaisEmpregado", 2);
  m.campo(148, "CoCbo", 6);
  m.campo(154, "CoVinculo", 2);
  m.campo(156, "CoCausaDesligamento", 2);
  m.campo(158, "DaDesligamentoEmpregado", 4);
  // Twelve values of nine columns: January starts at 162 and December at 162 + 99 = 261, ending at
  // 269, just before the next field at 270.
  for (int i = 0; i < 12; ++i) m.campo(162 + 9 * i, kValores[i], 9);
  m.campo(270, "Va13AdiantamentoEmpregado", 9);
  m.campo(279, "Me13AdiantamentoEmpregado", 2);
  m.campo(281, "Va13ParcelaFinalEmpregado", 9);
  m.campo(290, "Me13ParcelaFinalEmpregado", 2);
  // A blank value becomes "9" here and "0" in CoDeficienteFisico below; the fields between and
  // around them keep their blanks.
  m.campoOu(292, "CoTipoRaca", 1, "9");
  m.campo(293, "InDeficienteFisico", 1);
  m.campoOu(294, "CoDeficienteFisico", 1, "0");
  m.campo(295, "InAlvaraEmpregado", 1);
  m.campo(296, "VaAvisoPrevioEmpregado", 9);
  m.campo(305, "InSexo", 1);
  m.campo(306, "CoMotivoPrimAfas", 2);
  m.campo(308, "DaInicioprimeiroAfas", 4);
  m.campo(312, "DaFinalPrimeiroAfas", 4);
  m.campo(316, "CoMotivoSeguAfas", 2);
  m.campo(318, "DaInicioSegundoAfas", 4);
  m.campo(322, "DaFinalSegundoAfas", 4);
  m.campo(326, "CoMotivoTercAfas", 2);
  m.campo(328, "DaInicioTerceiroAfas", 4);
  m.campo(332, "DaFinalTerceiroAfas", 4);
  m.campo(336, "QtDiasAfas", 3);
  m.campo(339, "VaGlobalFerias", 8);
  m.campo(347, "VaGlobalBcoHoras", 8);
  m.campo(355, "QtCompBcoHoras", 2);
  m.campo(357, "VaGlobalDissidio", 8);
  m.campo(365, "QtCompDissidio", 2);
  m.campo(367, "VaGlobalGratificacoes", 8);
  m.campo(375, "QtCompGratificacoes", 2);
  m.campo(377, "VaGlobalMultas", 8);
  m.campoOuZeros(385, "CoCNPJPrimAssociativa", 14);
  m.campo(399, "VaGlobalPrimAssociativa", 8);
  m.campoOuZeros(407, "CoCNPJSegAssociativa", 14);
  m.campoOuZeros(421, "VaGlobalSegAssociativa", 8);
  m.campoOuZeros(429, "CoCNPJSindical", 14);
  m.campo(443, "VaGlobalSindical", 8);
  m.campoOuZeros(451, "CoCNPJAssistencial", 14);
  m.campo(465, "VaGlobalAssistencial", 8);
  m.campoOuZeros(473, "CoCNPJConfederativa", 14);
  m.campo(487, "VaGlobalConfederativa", 8);
  m.campoOuZeros(495, "CoMunicipioTrabalho", 7);
  // Three columns per month: December starts at 502 + 33 = 535 and ends at 537, which leaves 538
  // for the next field.
  for (int i = 0; i < 12; ++i) m.campoOuZeros(502 + 3 * i, kHoras[i], 3);
  m.campo(538, "InSindicalizadoVinculo", 1);
  m.campo(539, "TxUsoEmpregado", 12);
  return m.fim();
}

// The trailer closes a file with the number of its type 1 and type 2 records. Both counts come
// from the caller and are written as given, so they must match what was really recorded.
std::string MontaRegistro9(int sequencia, std::string_view estabelecimento, int registros1, int registros2,
                           const ContextoGravacao& contexto, const FonteCampos& responsavel) {
  Montador m(&responsavel);
  m.fixo(1, numero(sequencia, 6));
  m.fixo(7, TextoColuna(estabelecimento, 16));
  m.fixo(23, "9");
  m.fixo(24, numero(registros1, 6));
  m.fixo(30, numero(registros2, 6));
  m.fixo(36, TextoColuna(contexto.digitoSistema, 1));
  // "2" marks a declaration that came from a loaded file, "1" one that did not.
  m.fixo(37, contexto.arquivoCarregado ? "2" : "1");
  m.campo(38, "NuRespostaPesquisa", 22);
  m.brancos(60, 459);
  m.brancos(519, 32); // the hash slot, filled once the file is whole
  return m.fim();
}

} // namespace gdlumo
