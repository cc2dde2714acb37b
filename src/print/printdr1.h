#pragma once
// The preview window: shows the recorded pages one at a time at one of five
// zoom steps, pages through them and prints them. It draws a page by having
// the print object replay it on the page image.

#include "printcmds.h"
#include "printdrv.h"

#include <QDialog>
#include <QImage>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The engine's texts, by their numbers 1001 to 1013.
QString PrintString(int id);

class TPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  const QImage& GetCurrentPage() const { return m_image; }
  int GetPageNumber() const { return m_page; }
  void SetPreviewPrn(TMWPrintObject* prn);
  // Pages of the served object's document.
  int PageTotal() const;
  void SetOrient(TPrinterOrientation orientation);
  // The zoom step to open with; the full page for P6_Full.
  void SetStartPercent(Percentages percent);
  // The page's size in pixels at 100 %.
  int GetWidth() const;
  int GetHeight() const;
  void CopyCurrentCanvas();
  void ClearDisplayCanvas();
  void Abort();

  // The form sees every key first.
  bool FormKeyDown(int key);
  bool FormKeyPress(QChar key);

 public Q_SLOTS:
  void FormShow();
  void FormResize();
  void ZoomFactorChange();
  void PgNumbExit();
  void FirstPageClick();
  void PrevPageClick();
  void NextPageClick();
  void LastPageClick();
  void PrintBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Resolution() const { return m_resolution; }

  QWidget* Panel2 = nullptr;
  QPushButton* CloseBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QLabel* ZoomLabel = nullptr;
  QComboBox* ZoomFactor = nullptr;
  QToolButton* FirstPage = nullptr;
  QToolButton* PrevPage = nullptr;
  QLineEdit* PgNumb = nullptr;
  QToolButton* NextPage = nullptr;
  QToolButton* LastPage = nullptr;
  QLabel* TMWPanelLabel = nullptr;
  QScrollArea* PreviewPane = nullptr;
  QWidget* m_sheet = nullptr;     // what the pane scrolls
  QLabel* DisplayPage = nullptr;  // shows the page image

  QImage m_image;
  TMWPrintObject* m_prn = nullptr;
  int m_page = 1;
  TPrinterOrientation m_orientation = poPortrait;
  int m_resolution = MeasureDpi;
  int m_fontDpi = MeasureDpi;
  int m_startStep = P6_Full;
};

extern TPreviewForm* PreviewForm;
extern QImage* NewImage;            // the preview's page image
extern TMWPrintObject* PreviewPrn;  // the print object the preview serves
// Zoom factors in percent of the zoom list's entries ("60 %" shows 52 %).
extern std::array<int, 6> ScaleAmount;
