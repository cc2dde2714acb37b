/*
 * Runs the file copying dialog: UpdateConfigFiles writes the ticked charging sections of the
 * configuration in memory into the saved files of the working directory, and ImportKier takes the
 * area codes over from a file the user picks. Start reports its progress through a callback that
 * rewrites tekst1 for each file. It then puts the outcome into tekst2, or says no files were
 * found, and lists any files left unwritten. Each opening by the program clears both texts first.
 */
#include "k_opiuj.h"

#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcheckbox.h"
#include "savedfiles.h"
#include "userprompt.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TKopiuj* Kopiuj = nullptr;

namespace {
// A boxed status label at least 300 pixels wide, with the given object name.
QLabel* StatusText(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setMinimumWidth(300);
  return label;
}
}  // namespace

TKopiuj::TKopiuj(QWidget* parent) : QDialog(parent) {
  Kopiuj = this;
  setObjectName(QStringLiteral("Kopiuj"));
  setWindowTitle(QStringLiteral("Kopiowanie plikow"));
  // Like the other copying dialogs, it closes only by "Zamknij" or the
  // close box, not by Esc.
  EditorWidgets::KeepOpenOnEscape(this);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* boxes = new QVBoxLayout(Panel1);
  // Each new check box is stored into its member through this table in the order of
  // kUpdateSections, the first into CzyCen and the fourth into CzyUlg; the table has four places,
  // so kUpdateSections must hold no more than four.
  TFlatCheckBox** places[] = {&CzyCen, &CzyTar, &CzyDni, &CzyUlg};
  for (std::size_t i = 0; i < kUpdateSections.size(); ++i) {
    auto* box = new TFlatCheckBox(Panel1);
    box->setObjectName(QString::fromLatin1(kUpdateSections[i].checkBox));
    box->setText(QString::fromLatin1(kUpdateSections[i].caption));
    boxes->addWidget(box);
    *places[i] = box;
  }

  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Kopiuj"));
  connect(FlatButton1, &QAbstractButton::clicked, this, &TKopiuj::Start);
  tekst1 = StatusText(this, "tekst1");
  tekst2 = StatusText(this, "tekst2");
  StaticText1 = new QLabel(QStringLiteral("Importuj z KRT200 lub KRT50"), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  FlatButton3 = new TFlatButton(this);
  FlatButton3->setObjectName(QStringLiteral("FlatButton3"));
  FlatButton3->setText(QStringLiteral("Kierunki"));
  connect(FlatButton3, &QAbstractButton::clicked, this, &TKopiuj::ImportKier);
  FlatButton2 = new TFlatButton(this);
  FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
  FlatButton2->setText(QStringLiteral("Zamknij"));
  FlatButton2->SetModalResult(mrCancel);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Panel1, 0, 0, 2, 1);
  grid->addWidget(FlatButton1, 0, 1, Qt::AlignTop);
  grid->addWidget(tekst1, 2, 0, 1, 2);
  grid->addWidget(tekst2, 3, 0, 1, 2);
  grid->addWidget(StaticText1, 4, 0);
  grid->addWidget(FlatButton3, 4, 1);
  grid->addWidget(FlatButton2, 5, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

TKopiuj::~TKopiuj() {
  if (Kopiuj == this) Kopiuj = nullptr;
}

void TKopiuj::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only an opening by the program clears the texts; restoring the window keeps the last report.
  if (!event->spontaneous()) StarOkna();
}

void TKopiuj::StarOkna() {
  tekst1->clear();
  tekst2->clear();
}

void TKopiuj::Start() {
  // The ticks are read in the order the boxes were built, which is the order of kUpdateSections
  // that UpdateConfigFiles receives.
  const std::array<bool, 4> chosen = {CzyCen->Checked(), CzyTar->Checked(), CzyDni->Checked(),
                                      CzyUlg->Checked()};
  tekst2->setText(QStringLiteral("Aktualizacja..."));
  const UpdateOutcome outcome =
      UpdateConfigFiles(QDir::currentPath(), chosen, [this](int count, const QString& name) {
        // Called for each file as it is updated; the count is padded to three digits, so 7 and
        // "a.k40" show " Aktualizuje 007       .. a.k40".
        tekst1->setText(
            QStringLiteral(" Aktualizuje %1       .. %2").arg(count, 3, 10, QLatin1Char('0')).arg(name));
        // The update runs inside this slot without returning to the event loop, so without an
        // immediate repaint the label would not show the progress until the whole update ends.
        tekst1->repaint();
      });
  // With no file found tekst2 keeps "Aktualizacja..." and no warning follows.
  if (outcome.found == 0) {
    tekst1->setText(QStringLiteral("Brak plikow !!"));
    return;
  }
  tekst2->setText(QStringLiteral("Zakonczone !!"));
  // Every other file was written; those left as they were are named.
  if (!outcome.failed.isEmpty())
    UserPrompt::Message(
        this, QStringLiteral("..UWAGA.."),
        QStringLiteral("Nie zaktualizowano plików:\n%1").arg(outcome.failed.join(QLatin1Char('\n'))),
        QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Warning);
}

void TKopiuj::ImportKier() {
  const QString path = UserPrompt::OpenFileName(
      this, {QStringLiteral("Pliki KRT200 (*.k20)|*.k20|Pliki KRT50 (*.k50)|*.k50"), QString(), QString()});
  // An empty path, nothing chosen, ends here without an import.
  if (path.isEmpty()) return;
  QString error;
  // On failure the error text that ImportAreaCodes filled in is shown together with the path.
  if (!ImportAreaCodes(path, &error))
    UserPrompt::FileError(this, QStringLiteral("Nie można odczytać pliku"), path, error);
}
