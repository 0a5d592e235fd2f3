// How field 01 shares its two lines between the name and the telephone.
#include "bolk32cb/DesenhoBolk.h"

#include <gtest/gtest.h>

namespace {

// Feeds quebraNome() a full name and a telephone and compares the four strings it returns. A name
// of up to 40 characters stays whole on the first line. A longer one breaks after the last blank
// that counts, or after 40 characters, and its rest is cut so that the telephone still fits on the
// second line.
TEST(DesenhoBolk, NameAndTelephoneShareTwoLines) {
  const std::string quarenta = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
  struct Caso {
    const char* nome;
    std::string completo, telefone;
    // recuo is the first line's last character followed by the whole second line, as "J" and "K"
    // give "JK"; it is empty when nothing wraps.
    std::string primeira, segunda, recuo, telefoneImpresso;
  } casos[] = {
      {"40 characters stay on one line", quarenta, "TEL", quarenta, "", "", "TEL"},
      {"41 without a blank break after 40", quarenta + "K", "TEL", quarenta, "K", "JK", "TEL"},
      {"break at the last blank up to 40", "JOAQUIM JOSE DA SILVA XAVIER COMERCIO DE ALIMENTOS", "(61) 3412-0000",
       "JOAQUIM JOSE DA SILVA XAVIER COMERCIO ", "DE ALIMENTOS", " DE ALIMENTOS", "(61) 3412-0000"},
      {"a blank before character 11 does not count", "ABCDE " + std::string(40, 'X'), "",
       "ABCDE " + std::string(34, 'X'), "XXXXXX", "XXXXXXX", ""},
      {"rest too long: cut at a blank that fits", quarenta + " " + "AAAA BBBB CCCC DDDD EEEE FFFF GGGG", "0123456789",
       quarenta, " AAAA BBBB CCCC DDDD EEEE ", "J AAAA BBBB CCCC DDDD EEEE ", "0123456789"},
      {"rest too long without a blank: cut to fit", quarenta + std::string(60, 'Z'), "0123456789",
       quarenta, std::string(29, 'Z'), "J" + std::string(29, 'Z'), "0123456789"},
      {"telephone cut to 35", quarenta, std::string(40, '9'), quarenta, "", "", std::string(35, '9')},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto q = bolk::quebraNome(c.completo, c.telefone);
    EXPECT_EQ(q.primeiraLinha, c.primeira);
    EXPECT_EQ(q.segundaLinha, c.segunda);
    EXPECT_EQ(q.recuoTelefone, c.recuo);
    EXPECT_EQ(q.telefone, c.telefoneImpresso);
  }
}

} // namespace
