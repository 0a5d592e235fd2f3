#pragma once
// The code-table data module: the "GDLUMO" database over the program's
// "dados" folder, the twenty code tables (open for the whole run on their
// primary index, looked up by key), the state postal-code query and one free
// query for ad-hoc lists. One program-wide instance, created first at start.
#include "gdlumo/data/ugMensagens.h"
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace gdlumo {

using platform::table::Database;
using platform::table::Query;
using platform::table::Table;

// The "GDLUMO" database: the "dados" folder beside the program.
Database BancoGDLumo();

class TdmGDLumo {
  Database dbLumo_; // first: the tables below refer to it

public:
  // dmGDLumoCreate: opens the tables in their fixed order; a missing table
  // or an engine error propagates to the creator. Becomes the program-wide
  // instance and the source of the message boxes.
  TdmGDLumo();
  explicit TdmGDLumo(const std::filesystem::path& dataFolder);
  // dmGDLumoDestroy: closes the tables.
  ~TdmGDLumo();
  TdmGDLumo(const TdmGDLumo&) = delete;
  TdmGDLumo& operator=(const TdmGDLumo&) = delete;

  const Database& dbLumo() const { return dbLumo_; }

  Table taMunicipio;
  Table taUF;
  Table taCNAE;
  Table taNatJu;
  Table taNacionalidade;
  Table taMensagem;
  Table taInstrucao;
  Table taAdmissao;
  Table taRaca;
  Table taCBO;
  Table taTpVinc;
  Table taDesl;
  Table taSalario;
  Table taFaixaCEP;
  Table TaAfastamento;
  Table taDeficiente;
  Table tbSindic;
  Table tbEmpreg;
  Table tbTrab;
  Table tbPisInval;

  // "Select * from tbUfCep" / "where CoUf = :xCoUf".
  Query qryUfCep;
  // Free query whose users set their own statement.
  Query quBd8Emp;

private:
  class Mensagens : public FonteMensagens {
  public:
    explicit Mensagens(Table& tabela) : tabela_(tabela) {}
    std::optional<Mensagem> busca(std::string_view numero) override;

  private:
    Table& tabela_;
  };

  Mensagens mensagens_;
  FonteMensagens* fonteAnterior_ = nullptr;
};

// The program-wide instance, or null before creation and after destruction.
TdmGDLumo* dmGDLumo();

} // namespace gdlumo
