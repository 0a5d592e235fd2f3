/*
 * Two lists that live as long as the process: recovered files waiting for a place, and messages
 * for the end. A retry hands the files now written to the caller and keeps the rest in order.
 */
#include "vesk2010/model/banco/DadosRetidos.h"

#include <utility>

namespace vesk {

namespace {

std::vector<TArquivoRecuperado> retidos;
std::vector<std::string> avisos;

} // namespace

void RetemDados(TArquivoRecuperado r) { retidos.push_back(std::move(r)); }

bool HaDadosRetidos() { return !retidos.empty(); }

std::vector<TArquivoRecuperado> TentaDadosRetidos() {
  std::vector<TArquivoRecuperado> gravados;
  for (auto it = retidos.begin(); it != retidos.end();) {
    GravaDados(*it);
    if (!it->Gravado()) {
      ++it;
      continue;
    }
    gravados.push_back(std::move(*it));
    // With [A, B] and A written, erase returns B's position, so no increment here.
    it = retidos.erase(it);
  }
  return gravados;
}

std::string MensagemDadosRetidos() {
  std::string texto;
  for (const TArquivoRecuperado& r : retidos) texto += (texto.empty() ? "" : "\n\n") + r.Mensagem();
  return texto;
}

void DescartaDadosRetidos() { retidos.clear(); }

void AvisaNoFim(std::string mensagem) { avisos.push_back(std::move(mensagem)); }

// Leaves the list empty, so each message is handed out once.
std::vector<std::string> AvisosDoFim() { return std::exchange(avisos, {}); }

} // namespace vesk
