#pragma once
// State and checks of one consistency run (see AnalisaDeclaracao.h). The
// checks are split by record over several files: the responsible person,
// the establishment, the link, the months of a link, its leaves and
// contributions, and the two checks done by query.

#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/regras/Argumentos.h"
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gdlumo {

enum class Severidade { Erro, Aviso };

// Record type of a log row: which identity columns it carries.
enum class TipoRegistro { Responsavel = 0, Estabelecimento = 1, Vinculo = 2 };

class ExecucaoAnalise {
public:
  static constexpr int LimiteInicial = 250;

  explicit ExecucaoAnalise(const ParametrosAnalise& parametros);
  ~ExecucaoAnalise();
  ExecucaoAnalise(const ExecucaoAnalise&) = delete;
  ExecucaoAnalise& operator=(const ExecucaoAnalise&) = delete;

  int executa();

  // Logging and counting, shared by every check.
  void registra(Severidade severidade, TipoRegistro tipo, std::string_view mensagem, std::string_view rotulo,
                std::string_view conteudo);
  void conta();
  bool excedeuLimite() const { return contadas_ > limite_; }

private:
  // Driver.
  bool foraDaAnalise();
  void avancaProgresso();
  bool verificaInterrupcao();
  void fechaTabelas();
  void limpaContexto();

  // Responsible person.
  void consisteResponsavel();
  void consisteInscricaoResponsavel();
  void consisteUfMunicipioCep(TipoRegistro tipo, const std::string& uf, const std::string& municipio,
                              const std::string& cep);
  std::string codigoUf(std::string_view sigla);

  // Establishment.
  void consisteEstabelecimento();
  void consisteInscricaoEstabelecimento();
  void consisteMesmaInscricao();
  void consisteCeiVinculado();
  void consistePat();
  void consisteCnpjContribuicaoEstab(int numero);
  void consisteValorContribuicaoEstab(int numero);
  void consisteCentralizada();
  void consisteContagens(int vinculos);

  // Link.
  void consisteVinculo();
  void consisteCtps();
  void consisteTipoVinculo();
  void consisteDesligamento();

  // Months of a link.
  void consisteRemuneracaoMes(int mes);
  void consiste13Salario(int passo);
  void consisteRemuneracaoInformada();
  void consiste13Media();
  void consisteHorasMes(int mes);

  // Leaves, contributions and global values.
  void consisteMotivoAfastamento(int k);
  void consisteDataAfastamento(int k, bool inicio);
  void consisteDiasAfastamento();
  void consisteOrdemAfastamentos();
  void consisteMunicipioTrabalho();
  void consisteCnpjContribuicaoVinc(int numero);
  void consisteValorContribuicaoVinc(int numero);
  void consisteValorGlobal(int numero);

  // By query.
  void consisteVinculoDuplicado();
  void consisteIdentidadePis();

  // Fields of the current records.
  std::string e(std::string_view campo) { return emp_->value(campo); }
  std::string v(std::string_view campo) { return vinc_->value(campo); }
  std::string r(std::string_view campo) { return resp_->value(campo); }
  std::string anoRef() const { return std::to_string(anoReferencia_); }
  VarianteArquivo variante() const { return varianteArquivo_ ? VarianteArquivo::Sim : VarianteArquivo::Nao; }

  ParametrosAnalise parametros_;
  platform::table::Database banco_;
  bool varianteArquivo_;

  std::unique_ptr<platform::table::Table> resp_, emp_, vinc_, uf_, log_;
  std::unique_ptr<platform::table::Query> qryMesma_, qryDuplicado_, qryIdentidade_;

  bool erros_ = false;
  bool avisos_ = false;
  int contadas_ = 0;
  int limite_ = LimiteInicial;
  bool duplicadoPendente_ = true;
  bool identidadePendente_ = true;
  std::string duplicadoInscricao_, duplicadoTipo_;
  struct Identidade {
    std::string nome, nascimento, cpf;
  };
  std::multimap<std::string, Identidade> identidades_;  // the identity query's rows by PIS

  // Current link context, copied into every link row.
  std::string pisContexto_, admissaoContexto_;
  std::string anoChave_;  // the establishment's AnBase, seeks its links

  // Progress.
  double unidade_ = 0;
  double acumulado_ = 0;
  int posicao_ = 0;

  // Kept between checks of one link.
  int anoReferencia_ = 0;
  std::string causaDesligamento_;
  bool avisoSalarioDado_ = false;  // the 70 % notice logs the salary row once per link
  std::string valorAnterior_;
  std::string mesDesligamentoHoras_, admissaoMesAnoHoras_, anoEncerramentoHoras_;
};

} // namespace gdlumo
