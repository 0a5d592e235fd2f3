/*
 * Copies table structures without their rows and rebuilds single indexes. Both copying functions
 * go through copia(), which reads the source's structure and creates the destination in the same
 * database; one lets errors out, the other turns them into false. RecriaIndiceEm opens the table
 * exclusively, drops the named index and adds it again from the given fields, and RecriaIndice
 * does this on BancoGDLumo().
 */
#include "gdlumo/data/TabelasEstrutura.h"

#include "gdlumo/data/DmGDLumo.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

namespace gdlumo {

using namespace platform::table;

namespace {

Database bancoPorNome(std::string_view banco) {
  // Any other text is taken as a folder and serves as both the database's name and its path.
  if (sameName(banco, "GDLUMO")) return BancoGDLumo();
  return Database(std::string(banco), std::filesystem::path(std::string(banco)));
}

void copia(const Database& banco, std::string_view origem, std::string_view destino, bool comIndices) {
  TableStructure estrutura = banco.structure(origem);
  // Works on a local copy of the structure, so the source keeps its indexes. The primary index
  // goes with the others.
  if (!comIndices) estrutura.indexes.clear();
  banco.createTable(destino, estrutura);
}

void aviso(const std::string& textoCp1252) {
  platform::showMessage(platform::cp1252ToQString(textoCp1252), platform::DialogType::Warning,
                        platform::Button::Ok);
}

} // namespace

void CriaTabelaPelaEstrutura(std::string_view origem, std::string_view destino, std::string_view pastaBanco,
                             bool comIndices) {
  Database banco("GDLUMO", std::filesystem::path(std::string(pastaBanco)));
  copia(banco, origem, destino, comIndices);
}

bool CopiaEstruturaTabela(std::string_view origem, std::string_view destino, std::string_view banco,
                          bool comIndices) {
  try {
    copia(bancoPorNome(banco), origem, destino, comIndices);
    return true;
  } catch (...) {
    return false;
  }
}

bool RecriaIndice(std::string_view, std::string_view tabelaIndice, std::string_view nomeIndice, unsigned opcoes,
                  std::string_view campos) {
  return RecriaIndiceEm(BancoGDLumo(), tabelaIndice, nomeIndice, opcoes, campos);
}

bool RecriaIndiceEm(const Database& banco, std::string_view tabelaIndice, std::string_view nomeIndice,
                    unsigned opcoes, std::string_view campos) {
  auto ponto = tabelaIndice.find('.');
  if (ponto == std::string_view::npos) {
    aviso(platform::utf8ToCp1252("Parâmetro TabelaIndice deve conter nome da Tabela.indice"));
    return false;
  }
  // The point is kept by the + 1: "BD8EMP.PX" gives "BD8EMP." and then "BD8EMP.DB".
  std::string nomeTabela = std::string(tabelaIndice.substr(0, ponto + 1)) + "DB";
  Table tabela(banco, nomeTabela);
  // The try covers the opening alone; what dropIndex or addIndex throws goes on to the caller.
  try {
    tabela.open(OpenMode::Exclusive);
  } catch (const TableBusy& erro) {
    aviso(platform::utf8ToCp1252("Nenhum usuário pode estar usando o sistema: ") + "\"" + erro.what() + "\"");
    return false;
  } catch (const TableError&) {
    // The index lives in the table's file: without opening it nothing can be
    // rebuilt, which is the case of an index file that cannot be removed.
    aviso(platform::utf8ToCp1252("Nenhum usuário pode estar usando o sistema!"));
    return false;
  }
  IndexDef indice;
  indice.name = std::string(nomeIndice);
  indice.fields = splitFieldList(campos);
  indice.primary = (opcoes & ixPrimary) != 0;
  indice.caseInsensitive = (opcoes & ixCaseInsensitive) != 0;
  // The old index goes first so that its name is free for the new one. VerificaTabelas also comes
  // here when the index is absent, so the drop runs for names the table does not hold.
  tabela.dropIndex(indice.name);
  tabela.addIndex(indice);
  tabela.close();
  return true;
}

} // namespace gdlumo
