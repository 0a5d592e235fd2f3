#pragma once
// The search for recorded delivery files over the drives A to Z of the drive
// table: a removable A: or B: in its root, every other drive in the folders
// of the delivery layout ("Declaracoes Gravadas OZT\Vesk2010\<number>\<year>").
// A file counts when its name fits the delivery-file pattern and its first
// volume's header says a 2010 declaration of this layout; its receipt is
// the file of the same name with the extension ".REC" beside it. The list is
// kept in Geradas.xml of the data folder, one file per search.

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// One delivery file found; texts in CP1252, as the header holds them.
struct TDeclaracaoGerada {
  std::string Ano;          // header 13-16
  QDateTime DataGera;       // the file's modification time
  std::string Hash;         // with a receipt: header 102-111 and its two check digits; else empty
  std::string Tipo;         // "Original" or "Retificadora"
  std::string NomeArquivo;  // file name
  std::string Caminho;      // folder in drive-letter form, without a trailing "\"
  std::string Nome;         // header 40-99, trailing blanks removed
  std::string InPfPj;       // "1" individual, "2" legal entity
  std::string NrPfPj;       // CPF (header 22-32) or CNPJ (22-35)
  bool ComRecibo = false;

  // NR_PF_PJ masked by its length.
  std::string CpfCnpj() const;
  // The receipt number with its mask, or empty.
  std::string HashFormatado() const;
  // CAMINHO + "\" + NOME_ARQUIVO.
  std::string CaminhoCompleto() const;
};

class TPesquisaDeclaracoes {
public:
  enum : std::uint8_t { SemRecibo = 0, ComRecibo = 1, Todas = 2 };

  // 0 files without a receipt, 1 with one, 2 all.
  std::uint8_t Modo = SemRecibo;
  // Set by the print wizards: CD drives are searched too (in their root);
  // with mode 0 only they are. The drive table knows no CD drives.
  bool IncluiCD = false;

  // Searches every drive; the rows in the list's order (individuals first,
  // then by number and by the time of recording).
  std::vector<TDeclaracaoGerada> Pesquisa() const;

  // The files of one folder that qualify in the mode; pastaUnidade is the
  // folder in drive-letter form (no trailing "\").
  void PesquisaPasta(const std::filesystem::path& pasta, const std::string& pastaUnidade,
                     std::vector<TDeclaracaoGerada>& achadas) const;

  // Whether a name fits "???????????*-VESK-2010-????-*-*.*", case ignored.
  static bool NomeDeEntrega(std::string_view nome);
  // The row for a file whose first bytes are cabecalho, or false when the
  // header is not the first volume of a 2010 delivery file of this layout.
  static bool LeCabecalho(std::string_view cabecalho, TDeclaracaoGerada& linha);

  static void Ordena(std::vector<TDeclaracaoGerada>& linhas);
  // The list as our own XML (CP1252), written whole as Geradas.xml of the
  // data folder through its door; false when it cannot be written.
  static bool GravaGeradas(const std::vector<TDeclaracaoGerada>& linhas);
  // Geradas.xml in the data folder, once the door's gate let through.
  static std::filesystem::path ArquivoGeradas();
};

} // namespace vesk
