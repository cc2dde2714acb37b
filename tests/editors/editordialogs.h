/*
 * Builds any editor dialog under test from a name, so a data-driven test can list names and get
 * dialogs. MakeEditor keeps a table from each name to a function that creates that dialog type.
 * The table is built on the first call and shared by every later one. Each function is an instance
 * of MakeOne, which default-constructs the dialog and returns it as an owning pointer to QDialog,
 * so the caller's pointer deletes it. A name missing from the table gives a warning and a null
 * pointer, which the caller must check.
 */
#pragma once
// Every editor dialog, made by the name it gives itself (its objectName), so
// that one table of tests can run over many dialogs.

#include "a_parat.h"
#include "b_rama.h"
#include "czas.h"
#include "d_zwonki.h"
#include "dostep.h"
#include "grupy.h"
#include "inne_u.h"
#include "isdn.h"
#include "kody2.h"
#include "kopi_a.h"
#include "kopiawew.h"
#include "lcrform.h"
#include "nowacena.h"
#include "nowy_sys.h"
#include "o_granicz.h"
#include "s_krot.h"
#include "s_wieta.h"
#include "tablicatar.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "ustawcti.h"
#include "ustawnoc.h"
#include "w_prowadz.h"
#include "wzholidays.h"
#include "zmiana_vat.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

namespace EditorTest {

// One instance per dialog type yields a plain function pointer of a single signature, the only
// kind the table holds. T must derive from QDialog and be default-constructible.
template <typename T>
std::unique_ptr<QDialog> MakeOne() {
  return std::make_unique<T>();
}

// The dialog whose objectName is `name`; none, with a warning, for a name no
// dialog has.
inline std::unique_ptr<QDialog> MakeEditor(const QString& name) {
  using Maker = std::unique_ptr<QDialog> (*)();
  // A function-local static, filled once on the first call; later calls only look up.
  static const QHash<QString, Maker> makers = {
      {QStringLiteral("UprAb"), &MakeOne<TUprAb>},
      {QStringLiteral("Linie"), &MakeOne<TLinie>},
      {QStringLiteral("ZmianaVat"), &MakeOne<TZmianaVat>},
      {QStringLiteral("Cena"), &MakeOne<TCena>},
      {QStringLiteral("Taryfy"), &MakeOne<TTaryfy>},
      {QStringLiteral("Ulgi"), &MakeOne<TUlgi>},
      {QStringLiteral("KopiaW"), &MakeOne<TKopiaW>},
      {QStringLiteral("Kopia"), &MakeOne<TKopia>},
      {QStringLiteral("Noc"), &MakeOne<TNoc>},
      {QStringLiteral("Swieta"), &MakeOne<TSwieta>},
      {QStringLiteral("Dzwonki"), &MakeOne<TDzwonki>},
      {QStringLiteral("Ogranicz"), &MakeOne<TOgranicz>},
      {QStringLiteral("Wprowadz"), &MakeOne<TWprowadz>},
      {QStringLiteral("HolidaysCal"), &MakeOne<THolidaysCal>},
      {QStringLiteral("Data"), &MakeOne<TData>},
      {QStringLiteral("Inne"), &MakeOne<TInne>},
      {QStringLiteral("Brama"), &MakeOne<TBrama>},
      {QStringLiteral("i_sdn"), &MakeOne<Ti_sdn>},
      {QStringLiteral("Aparat"), &MakeOne<TAparat>},
      {QStringLiteral("Skrot"), &MakeOne<TSkrot>},
      {QStringLiteral("Kody_2"), &MakeOne<TKody_2>},
      {QStringLiteral("doste_p"), &MakeOne<Tdoste_p>},
      {QStringLiteral("NowySys"), &MakeOne<TNowySys>},
      {QStringLiteral("G_rupy"), &MakeOne<TG_rupy>},
      {QStringLiteral("LCRForm"), &MakeOne<TLCRForm>},
      {QStringLiteral("CTIForm"), &MakeOne<TCTIForm>},
  };
  // value() gives a null pointer for an absent key, which the next two lines test.
  const Maker make = makers.value(name);
  if (!make) qWarning("no editor dialog %s", qPrintable(name));
  return make ? make() : nullptr;
}

}  // namespace EditorTest
