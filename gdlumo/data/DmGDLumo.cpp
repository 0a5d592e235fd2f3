/*
 * Opens the code tables together and makes them available through one current instance, which also
 * answers message lookups from its message table. Construction opens the tables first and
 * publishes the object and its message source afterwards; destruction withdraws both before it
 * closes the tables. The message source holds a reference to the table member, so it must not
 * outlive the module.
 */
#include "gdlumo/data/DmGDLumo.h"

#include "platform/files/Paths.h"

namespace gdlumo {

namespace {
TdmGDLumo* instancia = nullptr;
}

// Builds a new object on each call, separate from the module's own dbLumo_.
Database BancoGDLumo() { return Database("GDLUMO", platform::dataFolder("dados")); }

TdmGDLumo* dmGDLumo() { return instancia; }

TdmGDLumo::TdmGDLumo() : TdmGDLumo(platform::dataFolder("dados")) {}

TdmGDLumo::TdmGDLumo(const std::filesystem::path& dataFolder)
    : dbLumo_("GDLUMO", dataFolder),
      taMunicipio(dbLumo_, "tb8MUNIC.DB"),
      taUF(dbLumo_, "TbUf.DB"),
      taCNAE(dbLumo_, "tb8Cnae.db"),
      taNatJu(dbLumo_, "tb8NATJU.DB"),
      taNacionalidade(dbLumo_, "tb8NACIO.DB"),
      taMensagem(dbLumo_, "tb8MSG.DB"),
      taInstrucao(dbLumo_, "tb8INSTR.DB"),
      taAdmissao(dbLumo_, "tb8TPADM.DB"),
      taRaca(dbLumo_, "Tb8raca.DB"),
      taCBO(dbLumo_, "tb8cbo.DB"),
      taTpVinc(dbLumo_, "tb8vinc.DB"),
      taDesl(dbLumo_, "tb8DESL.DB"),
      taSalario(dbLumo_, "tb8TPSAL.DB"),
      taFaixaCEP(dbLumo_, "tb8FXCEP.db"),
      TaAfastamento(dbLumo_, "tb8Afast.DB"),
      taDeficiente(dbLumo_, "tbDefi.db"),
      tbSindic(dbLumo_, "tbSindic.db"),
      tbEmpreg(dbLumo_, "tbEmpreg.db"),
      tbTrab(dbLumo_, "tbTrab.db"),
      tbPisInval(dbLumo_, "PISINDEV.db"),
      qryUfCep(dbLumo_),
      quBd8Emp(dbLumo_),
      mensagens_(taMensagem) {
  qryUfCep.setSql({"Select * from tbUfCep", "where CoUf = :xCoUf"});
  Table* ordem[] = {&taMunicipio, &taUF,       &taCNAE,       &taNatJu,       &taNacionalidade,
                    &taMensagem,  &taInstrucao, &taAdmissao,   &taRaca,        &taCBO,
                    &taTpVinc,    &taDesl,     &taSalario,    &taFaixaCEP,    &TaAfastamento,
                    &taDeficiente, &tbSindic,  &tbEmpreg,     &tbTrab,        &tbPisInval};
  // An exception here leaves the constructor before anything is published, so neither the instance
  // pointer nor the message source can refer to a half-built module.
  for (Table* tabela : ordem) tabela->open();
  instancia = this;
  // Remembered so that the destructor can put it back.
  fonteAnterior_ = ObtemFonteMensagens();
  DefineFonteMensagens(&mensagens_);
}

TdmGDLumo::~TdmGDLumo() {
  // Restores the earlier source only while this module's is still the current one; a source set
  // later by someone else stays.
  if (ObtemFonteMensagens() == &mensagens_) DefineFonteMensagens(fonteAnterior_);
  if (instancia == this) instancia = nullptr;
  Table* ordem[] = {&taMunicipio, &taUF,       &taCNAE,       &taNatJu,       &taNacionalidade,
                    &taMensagem,  &taInstrucao, &taAdmissao,   &taRaca,        &taCBO,
                    &taTpVinc,    &taDesl,     &taSalario,    &taFaixaCEP,    &TaAfastamento,
                    &taDeficiente, &tbSindic,  &tbEmpreg,     &tbTrab,        &tbPisInval};
  for (Table* tabela : ordem) tabela->close();
}

std::optional<Mensagem> TdmGDLumo::Mensagens::busca(std::string_view numero) {
  if (!tabela_.active()) return std::nullopt;
  // The search runs on the public taMensagem itself, and the two values are read from the record
  // it finds, so a lookup can move that table's cursor for its other users.
  if (!tabela_.findKey({std::string(numero)})) return std::nullopt;
  return Mensagem{tabela_.value("TpMensagem"), tabela_.value("TxMensagem")};
}

} // namespace gdlumo
