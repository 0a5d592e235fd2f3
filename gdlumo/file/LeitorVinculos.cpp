/*
 * Reads the links of one establishment by running a single query again and again with a growing
 * offset, each run bringing up to 5000 rows as joined texts. The constructor builds the SQL and
 * the field index from the table's structure, posiciona sets the key and loads the first block,
 * and proximo loads another when the one in hand is used up. The views that valor returns point
 * into the rows of that block, so they must be copied before a call that loads another.
 */
#include "gdlumo/file/LeitorVinculos.h"

#include "platform/table/Query.h"
#include "platform/table/TableTypes.h"

#include <algorithm>

namespace gdlumo {

namespace {

constexpr long long kTamanhoBloco = 5000;
constexpr char kSeparador = '\x01'; // never part of a stored text
constexpr size_t kMaximoCampos = 120; // arguments a local SQL function takes, with room

} // namespace

LeitorVinculos::LeitorVinculos(const platform::table::Database& banco, std::string tabela)
    : banco_(banco), tabela_(std::move(tabela)), consulta_(std::make_unique<platform::table::Query>(banco)) {
  const platform::table::TableStructure estrutura = banco_.structure(tabela_);
  const platform::table::IndexDef* primario = estrutura.primaryIndex();
  // The query filters on the first three key fields by position, so they have to be year, CNPJ/CEI
  // and prefix in that order.
  if (!primario || primario->fields.size() < 3)
    throw platform::table::TableError("The links table " + tabela_ + " has no primary index");

  // Each row as one text: printf joins the fields in a single pass.
  std::string linha;
  for (const auto& campo : estrutura.fields) {
    // Fields of other types get no place in the row, and valor answers an empty text for them.
    if (campo.type != platform::table::FieldType::Text) continue;
    indices_[campo.name] = campos_.size();
    campos_.push_back(campo.name);
    linha += ", " + campo.name;
    formato_ += std::string(formato_.empty() ? "" : std::string(1, kSeparador)) + "%s";
  }
  if (campos_.size() > kMaximoCampos)
    throw platform::table::TableError("The links table " + tabela_ + " has too many fields to read");
  std::string ordem;
  for (const auto& campo : primario->fields) ordem += (ordem.empty() ? "" : ", ") + campo;
  // Ordering by the whole primary key keeps the offsets meaningful between runs; without it a row
  // could come twice or be skipped where two blocks meet.
  consulta_->setSql({"select printf(:Formato" + linha + ") as Linha from " + tabela_,
                     "where " + primario->fields[0] + " = :AnBase and " + primario->fields[1] + " = :Inscricao and " +
                         primario->fields[2] + " = :Prefixo",
                     "order by " + ordem, "limit " + std::to_string(kTamanhoBloco) + " offset :Lidos"});
}

LeitorVinculos::~LeitorVinculos() = default;

void LeitorVinculos::posiciona(const std::string& anoBase, const std::string& inscricao, const std::string& prefixo) {
  ano_ = anoBase;
  inscricao_ = inscricao;
  prefixo_ = prefixo;
  lidos_ = 0;
  carregaBloco();
}

void LeitorVinculos::proximo() {
  if (fim()) return;
  ++atual_;
  // A block of exactly 5000 rows does not prove the end, so one more query runs; when it brings
  // nothing, fim stays true and ultimoBloco_ stops further loads.
  if (fim() && !ultimoBloco_) carregaBloco();
}

void LeitorVinculos::carregaBloco() {
  linhas_.clear();
  atual_ = 0;
  consulta_->setParam("Formato", formato_);
  consulta_->setParam("AnBase", ano_);
  consulta_->setParam("Inscricao", inscricao_);
  consulta_->setParam("Prefixo", prefixo_);
  consulta_->setParamInt("Lidos", lidos_);
  consulta_->open();
  cortes_.clear();
  for (consulta_->first(); !consulta_->eof(); consulta_->next()) {
    std::string texto = consulta_->value("Linha");
    size_t inicio = 0;
    for (size_t i = 0; i < campos_.size(); ++i) {
      // With two fields, "AB", the separator and "C" give the cuts 0, 3 and 5: the last is one
      // past the text's size of 4, as if a separator closed it.
      cortes_.push_back(inicio);
      const size_t fim = inicio >= texto.size() ? std::string::npos : texto.find(kSeparador, inicio);
      inicio = fim == std::string::npos ? texto.size() + 1 : fim + 1;
    }
    cortes_.push_back(inicio);
    // A stored text holding the separator would shift every later field.
    if (inicio != texto.size() + 1 || std::count(texto.begin(), texto.end(), kSeparador) + 1 !=
                                          static_cast<std::ptrdiff_t>(campos_.size()))
      throw platform::table::TableError("A link of " + tabela_ + " holds a control character");
    linhas_.push_back(std::move(texto));
  }
  consulta_->close();
  lidos_ += static_cast<long long>(linhas_.size());
  ultimoBloco_ = static_cast<long long>(linhas_.size()) < kTamanhoBloco;
}

std::string_view LeitorVinculos::valor(std::string_view campo) const {
  if (fim()) return {};
  auto it = indices_.find(campo);
  if (it == indices_.end()) return {};
  const std::string& linha = linhas_[atual_];
  // Each row owns one cut more than it has fields, hence the stride of campos_.size() + 1.
  const size_t base = atual_ * (campos_.size() + 1) + it->second;
  const size_t inicio = std::min(cortes_[base], linha.size());
  // The next cut lies just after the separator, so one less is where this field ends.
  const size_t fim = std::min(cortes_[base + 1] - 1, linha.size());
  return std::string_view(linha).substr(inicio, fim > inicio ? fim - inicio : 0);
}

} // namespace gdlumo
