#include "vesk2010/model/trabalho/PortaoDados.h"

#include "vesk2010/model/trabalho/TextosRestauracao.h"

namespace vesk {

namespace textos = textos_restauracao;

std::string TPortaoDados::Bloqueio() { return Bloqueio(JulgaRestauracoes()); }

std::string TPortaoDados::Bloqueio(const TJuizoRestauracoes& juizo, bool noInicio) {
  using S = TRestauracaoVista::Situacao;
  // A disk that fails to read the folder may not even say it is one.
  if (!juizo.naoListada.empty()) return textos::NaoLida(juizo.naoListada, juizo.erro, true);
  for (const TRestauracaoVista& v : juizo.vistas) {
    switch (v.situacao) {
      case S::Propria:
      case S::Encerrada: break;
      case S::EmAndamento:
        return textos::EmAndamento(v.marca.maquina == TMarcaExecucao::Maquina() ? std::string() : v.marca.maquina,
                                   noInicio);
      case S::OutraMaquina: return textos::InterrompidaOutraMaquina(v.marca.maquina);
      // The work folder itself is a folder by its name, even where the
      // disk cannot say what it is.
      case S::SemAcesso:
        return v.naoLido == v.pasta ? textos::NaoLida(v.naoLido, v.erro, true) : textos::NaoLida(v.naoLido, v.erro);
      case S::Danificada: return textos::DiarioDanificado(v.pasta);
      case S::OutraVersao: return textos::DiarioOutraVersao(v.pasta);
      // Only the start of a user who may take it back does: this run is
      // told what to do.
      case S::Quente:
        return v.semPermissao.empty() ? textos::NaoDesfeita() : textos::InterrompidaSemPermissao(v.semPermissao);
    }
  }
  return {};
}

} // namespace vesk
