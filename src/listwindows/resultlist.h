#pragma once
// The results-list preview: one list page at a time, the paging buttons and
// the two print commands.
// Its name and those of its controls: docs/glossary.md.
#include <QWidget>
#include <functional>
#include <memory>

#include "resultlist/listpage.h"
#include "printing/pageprint.h"

class ImageCanvas;
class QLineEdit;
class QPushButton;

class ResultList : public QWidget {
    Q_OBJECT
public:
    explicit ResultList(QWidget *parent = nullptr);
    ~ResultList() override;

    // Opens the preview on the first page of the list compiled last, or lays
    // the open one out afresh for it.
    static ResultList *Open(QWidget *owner);
    static ResultList *Opened();  // the open preview, or nullptr

    // Lays the window out for the current list and shows its first page.
    void LayOutList();

    void PreviousPage();   // "前ページ(&B)"
    void NextPage();       // "次ページ(&N)"
    bool PrintShownPage(); // "表示頁印刷(&P)"; false when the printer failed
    // "全頁印刷(&A)": prints on a worker and returns at once (false when
    // another print runs); `done` learns whether every page was handed over.
    bool PrintAllPages(std::function<void(bool printed)> done = {});
    void SavePdf();        // "ＰＤＦ保存(&F)": all pages into one PDF file

    const ListPageState &PageState() const { return m_page; }
    QString PText1() const;
    ImageCanvas &Surface() { return *m_canvas; }
    QPushButton *Command1(int i) const { return m_buttons[i]; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage();
    void previewValues();
    void printerValues();
    float printedPageLeft() const;
    PrintCommand printCommand();

    std::unique_ptr<ImageCanvas> m_canvas;
    QPushButton *m_buttons[6] = {};
    QLineEdit *m_pageText = nullptr;
    ListPageState m_page;
    float m_leftPrinterOffset = 0;  // mm, half the paper width the printer cannot reach
};
