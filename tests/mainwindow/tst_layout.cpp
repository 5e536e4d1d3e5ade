// The main window as it was drawn: every control where the form puts it (in
// twips), its caption and access key, the locked result boxes, the menus
// with their separators and the toolbar with its tooltips.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"

namespace {
// The caption of every item of a menu, "-" for a separator.
QStringList Items(const QMenu *menu)
{
    // Keeps the order of the menu. A separator is recognised before its text is looked at, so New,
    // a line and Open give {"新規作成(&N)", "-", "開く(&O)"}.
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
}  // namespace

// Each test function, and each row of a table, gets a window of its own from init() and loses it
// in cleanup(). The tables give positions in twips and controls by name; control(), frame() and
// labelWith() find the widget, and the window's own twips() converts the expected numbers, so that
// no pixel value is written down here. Keys and clicks go through real events, and their effect is
// read from the widgets, from the record in MdlMelko() or from the requests Prompt has recorded.
class TstLayout : public QObject {
    Q_OBJECT
    WindowFixture fx;
    // Only points at the window that fx owns. It is valid from init() to cleanup().
    FrmMelkoMa *w = nullptr;

    // Turns a name from the tables into the widget, with the array index as the last digit:
    // "TxbPWL5" is TxbPWL[5]. The map is built on each call because every test has a new window.
    // An unknown name gives null, which in accessKeys would equal the buddy of a label that has
    // none, so a control has to be entered here before a table names it.
    QWidget *control(const QString &n)
    {
        const QMap<QString, QWidget *> m = {
            {"TxbWName0", w->TxbWName[0]}, {"TxbWName1", w->TxbWName[1]}, {"TxbSikenbi", w->TxbSikenbi},
            {"TxbJikoku", w->TxbJikoku},   {"TxbSikensya", w->TxbSikensya}, {"TxbPWL5", w->TxbPWL[5]},
            {"TxbTdep0", w->TxbTdep[0]},   {"TxbTdep1", w->TxbTdep[1]},   {"TxbPWL1", w->TxbPWL[1]},
            {"TxbPWL3", w->TxbPWL[3]},     {"TxbPWL2", w->TxbPWL[2]},     {"TxbKyoukai0", w->TxbKyoukai[0]},
            {"TxbKyoukai1", w->TxbKyoukai[1]}, {"Picture1", w->Picture1}, {"TxbTkeisu1", w->TxbTkeisu[1]},
            {"TxbTkeisu0", w->TxbTkeisu[0]}, {"TxtKiji", w->TxtKiji},     {"User1", w->User1},
        };
        return m.value(n);
    }
    // The title has to match exactly, with the "&" of its access key. Null when no frame has it,
    // so callers check before use.
    QGroupBox *frame(const QString &title)
    {
        for (QGroupBox *g : w->findChildren<QGroupBox *>())
            if (g->title() == title)
                return g;
        return nullptr;
    }
    // Compares the whole caption, including "&", full-width blanks and a blank at the end. The
    // first match wins, which matters for a caption that occurs more than once.
    QLabel *labelWith(const QString &text)
    {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text() == text)
                return l;
        return nullptr;
    }

private slots:
    void init() { w = fx.start(); }
    // Destroys the window, so that no text, focus or choice of one test reaches the next.
    void cleanup() { fx.w.reset(); }

    void windowSize()
    {
        // The form below the menu bar, toolbar included.
        QCOMPARE(w->centralWidget()->size(), w->twips().rect(0, 0, 10785, 8490).size());
        // A twip is 1/1440 inch, so the bar is a quarter of an inch high. It lies inside the
        // form's area, and the topmost controls in the table below start at 450, under its lower
        // edge at 360.
        QCOMPARE(w->Toolbar1->geometry(), w->twips().rect(0, 0, 10785, 360));
    }

    void controlPositions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<int>("align");  // horizontal alignment of a text box, 0 when not one
        const int l = Qt::AlignLeft, r = Qt::AlignRight, c = Qt::AlignHCenter;
        // The 0 in the last column suits only a control that is neither a QLineEdit nor a QLabel.
        // For those two the value is compared, and 0 would mean no horizontal flag at all.
        QTest::newRow("TxbWName0") << "TxbWName0" << QRect(1395, 450, 4605, 300) << 0;
        QTest::newRow("TxbWName1") << "TxbWName1" << QRect(2040, 915, 3960, 300) << 0;
        QTest::newRow("TxbSikenbi") << "TxbSikenbi" << QRect(1500, 1455, 1680, 300) << c;
        QTest::newRow("TxbJikoku") << "TxbJikoku" << QRect(1500, 1830, 930, 300) << c;
        QTest::newRow("TxbSikensya") << "TxbSikensya" << QRect(1500, 2235, 1500, 300) << 0;
        QTest::newRow("TxbPWL5") << "TxbPWL5" << QRect(1500, 2625, 1500, 300) << l;
        QTest::newRow("TxbTdep0") << "TxbTdep0" << QRect(1740, 3120, 690, 270) << r;
        QTest::newRow("TxbTdep1") << "TxbTdep1" << QRect(2100, 3450, 690, 270) << r;
        QTest::newRow("TxbPWL1") << "TxbPWL1" << QRect(1965, 3885, 735, 270) << r;
        QTest::newRow("TxbPWL3") << "TxbPWL3" << QRect(1965, 4305, 735, 270) << r;
        QTest::newRow("TxbPWL2") << "TxbPWL2" << QRect(5010, 2160, 825, 270) << r;
        QTest::newRow("TxbKyoukai0") << "TxbKyoukai0" << QRect(5010, 3270, 735, 270) << r;
        QTest::newRow("TxbKyoukai1") << "TxbKyoukai1" << QRect(5010, 3600, 735, 270) << r;
        QTest::newRow("Picture1") << "Picture1" << QRect(600, 5055, 3750, 2000) << 0;
        QTest::newRow("TxbTkeisu1") << "TxbTkeisu1" << QRect(4950, 5655, 825, 270) << c;
        QTest::newRow("TxbTkeisu0") << "TxbTkeisu0" << QRect(4950, 6450, 825, 270) << c;
        QTest::newRow("TxtKiji") << "TxtKiji" << QRect(6585, 450, 3960, 1005) << 0;
        // The lowest control of the table: it ends at 8205 + 180 = 8385, still inside the form's
        // height of 8490.
        QTest::newRow("User1") << "User1" << QRect(6990, 8205, 3480, 180) << r;
    }
    void controlPositions()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(int, align);
        QWidget *c = control(name);
        QVERIFY(c);
        // Checked first because geometry() is relative to the parent: inside a frame the same
        // numbers would mean another place on the form.
        QCOMPARE(c->parentWidget(), w->centralWidget());
        QCOMPARE(c->geometry(), w->twips().rect(twips.x(), twips.y(), twips.width(), twips.height()));
        // The mask drops the vertical flag. A centred box with AlignHCenter (4) and AlignVCenter
        // (128) would report 132 and not equal the 4 of the table.
        if (auto *e = qobject_cast<QLineEdit *>(c))
            QCOMPARE(int(e->alignment() & Qt::AlignHorizontal_Mask), align);
        if (auto *lbl = qobject_cast<QLabel *>(c))
            QCOMPARE(int(lbl->alignment() & Qt::AlignHorizontal_Mask), align);
    }

    void initialTexts()
    {
        QCOMPARE(WindowTitleText, QStringLiteral("透水試験（定常法）"));
        // A value of zero is shown with two decimals in these boxes, not as an empty box.
        QCOMPARE(w->TxbTdep[0]->text(), QString("0.00"));
        QCOMPARE(w->TxbTdep[1]->text(), QString("0.00"));
        QCOMPARE(w->TxbPWL[3]->text(), QString("0.00"));
        QCOMPARE(w->User1->text(), MdlMelko().OrganisationName);
        QVERIFY(w->User1->testAttribute(Qt::WA_TranslucentBackground));
    }

    void resultBoxesAreLockedAndCyan()
    {
        for (QLineEdit *box : w->TxbTkeisu) {
            QVERIFY(box->isReadOnly());
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
            // A read-only box can still take the focus, so the key really reaches it. The text has
            // no 9 beforehand, hence a 9 could only come from the typing.
            FocusOn(box);
            Type("9");
            QVERIFY(!box->text().contains('9'));
        }
        // The refused keys must not count as an edit of the record either.
        QVERIFY(!MdlMelko().Record.DataChanged);
    }

    void frames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("twips");  // left and top; (-1, -1) when the form leaves it free
        QTest::addColumn<QStringList>("options");  // captions from left to right or top to bottom
        QTest::newRow("method") << "試験方法(&A)" << QPoint(3330, 1365) << QStringList{"揚水法", "注水法"};
        QTest::newRow("timing") << "平衡水位測定(&J)" << QPoint(3330, 2490) << QStringList{"試験前", "試験後"};
        // The captions stand in the order they are drawn, which is not the order of their indexes:
        // "L'≧4D" comes first here but is OptWR[1].
        QTest::newRow("aquifer") << "帯水層区分(&V)" << QPoint(3330, 3945) << QStringList{"L'≧4D", "L'＜4D"};
        QTest::newRow("form") << "データシート様式(&E)" << QPoint(870, 7650) << QStringList{"JGS1995", "JGS2003"};
        QTest::newRow("quantity") << "水量単位(&Q)" << QPoint(-1, -1) << QStringList{"cm", "リットル", "ｍ"};
        QTest::newRow("time") << "時間単位(&U)" << QPoint(-1, -1) << QStringList{"秒(sec)", "分(min)"};
    }
    void frames()
    {
        QFETCH(QString, title);
        QFETCH(QPoint, twips);
        QFETCH(QStringList, options);
        QGroupBox *g = frame(title);
        QVERIFY(g);
        // A negative x marks a frame without a fixed place; y is not looked at. Only the corner is
        // compared, so the size passed to the conversion can be zero.
        if (twips.x() >= 0)
            QCOMPARE(g->pos(), w->twips().rect(twips.x(), twips.y(), 0, 0).topLeft());
        QList<QRadioButton *> buttons = g->findChildren<QRadioButton *>();
        // findChildren does not promise the order on screen, so the buttons are sorted by y and,
        // within one row, by x. The same rule thus serves frames with buttons side by side and
        // frames with buttons stacked.
        std::sort(buttons.begin(), buttons.end(), [](QRadioButton *a, QRadioButton *b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        QStringList captions;
        for (QRadioButton *b : buttons)
            captions << b->text();
        QCOMPARE(captions, options);
    }

    void optionIndexes()
    {
        // The index each button stands for, as the record and the settings keep it.
        QCOMPARE(w->OptWR[1]->text(), QString("L'≧4D"));
        // For these two pairs index 1 belongs to the button drawn first. Swapping the array to
        // follow the screen would turn the meaning of stored values round.
        QCOMPARE(w->OptWR[0]->text(), QString("L'＜4D"));
        QCOMPARE(w->OptJGSver[1]->text(), QString("JGS1995"));
        QCOMPARE(w->OptJGSver[0]->text(), QString("JGS2003"));
        QCOMPARE(w->OptPackr[0]->text(), QString("揚水法"));
        QCOMPARE(w->OptHkTime[1]->text(), QString("試験後"));
        // OptTani spans two frames: [2] is the third quantity unit, while [4] is the second time
        // unit.
        QCOMPARE(w->OptTani[2]->text(), QString("ｍ"));
        QCOMPARE(w->OptTani[4]->text(), QString("分(min)"));
        // The raised "3" and "(ﾄﾝ)" behind "ｍ" choose the button too.
        QLabel *tail = labelWith("(ﾄﾝ)");
        QVERIFY(tail);
        // Chooses another button first, so that the click on the label has a choice to change.
        QTest::mouseClick(w->OptTani[0], Qt::LeftButton);
        QTest::mouseClick(tail, Qt::LeftButton);
        QVERIFY(w->OptTani[2]->isChecked());
        // The click has to reach the record as well as the button. QCOMPARE wants the same type on
        // both sides, hence the qint16.
        QCOMPARE(MdlMelko().Record.QuantityUnit, qint16(2));
    }

    void accessKeys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target");
        // The letter after "&" in the caption and the key have to agree, and the last column must
        // be a name that control() knows.
        QTest::newRow("K") << "調査件名(&K)" << int(Qt::Key_K) << "TxbWName0";
        QTest::newRow("N") << "地点番号（地盤高）(&N)" << int(Qt::Key_N) << "TxbWName1";
        QTest::newRow("D") << "試験年月日(&D)" << int(Qt::Key_D) << "TxbSikenbi";
        QTest::newRow("M") << "試 　験 　者(&M)" << int(Qt::Key_M) << "TxbSikensya";
        QTest::newRow("W") << "試験区間(&W)" << int(Qt::Key_W) << "TxbTdep0";
        QTest::newRow("B") << "試 験 孔 径 (&B)" << int(Qt::Key_B) << "TxbPWL1";
        QTest::newRow("G") << "平衡水位(&G)" << int(Qt::Key_G) << "TxbPWL2";
        QTest::newRow("C") << "試験区間端と帯水層境界の距　　　 離(&C)" << int(Qt::Key_C) << "TxbKyoukai0";
        QTest::newRow("X") << "特記事項(&X)" << int(Qt::Key_X) << "TxtKiji";
    }
    void accessKeys()
    {
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QString, target);
        QLabel *l = labelWith(caption);
        QVERIFY(l);
        QCOMPARE(l->buddy(), control(target));
        // No row has TxbJikoku as its target, so the focus can arrive at the expected box only by
        // being moved there.
        FocusOn(w->TxbJikoku);
        QTest::keyClick(w, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(Focused(), control(target));
    }

    void captionsWithoutAccessKey()
    {
        // The blanks inside and at the end of these captions belong to them, as labelWith compares
        // exactly. The caption is also the failure message, so the missing one is named.
        for (const char *c : {"時刻", "天　　　候 ", "GL", "～", "ｍ", "D=", "管 口 の 高 さ", "h0 GL", "上方", "下方",
                              "ｈ ～ t  図", "水位差", "s0=", "透水係数", "k=", "ｍ/s", "No."})
            QVERIFY2(labelWith(QString::fromUtf8(c)), c);
    }

    void menus()
    {
        const QList<QAction *> bar = w->menuBar()->actions();
        QStringList titles;
        for (const QAction *a : bar)
            titles << a->text();
        // Also guards the indexes below: with fewer than four menus the test stops here and does
        // not read past the end of the list.
        QCOMPARE(titles, (QStringList{"ファイル(&F)", "印刷(&P)", "設定(&S)", "ヘルプ(&H)"}));
        QCOMPARE(Items(bar[0]->menu()), (QStringList{"新規作成(&N)", "-", "開く(&O)", "-", "名前を付けて保存(&A)",
                                                     "上書保存(&S)", "-", "データ取込(&I)...", "元に戻す(&U)", "-",
                                                     "データシートをPDFで保存(&D)...", "-",
                                                     "終了(&E)"}));
        QCOMPARE(Items(bar[1]->menu()),
                 (QStringList{"データシート(&D)", "-", "一覧表(&L)", "-", "データ交換(XML)ファイル(&X)"}));
        QCOMPARE(Items(bar[2]->menu()), (QStringList{"プリンタ(&P)", "-", "オプション(&O)"}));
        QCOMPARE(Items(bar[3]->menu()), (QStringList{"使用方法(&R)", "バージョン情報(&V)"}));
        // The lists above show what the user sees. These two lines show that the members the
        // program works with are the actions behind those captions.
        QCOMPARE(w->mnuSaveAs->text(), QString("名前を付けて保存(&A)"));
        QCOMPARE(w->mnuEnd->text(), QString("終了(&E)"));
    }

    void toolbar()
    {
        QStringList keys, tips;
        for (const QAction *a : w->Toolbar1->actions()) {
            // The buttons are told apart by object name. Because every action must have an icon, a
            // separator added to the bar would fail the loop.
            keys << a->objectName();
            tips << a->toolTip();
            QVERIFY(!a->icon().isNull());
        }
        QCOMPARE(keys, (QStringList{"新規作成", "開く", "保存", "上書保存", "データシート", "一覧表", "プリンタ設定"}));
        QCOMPARE(tips, (QStringList{"[ファイル]-[新規作成]", "[ファイル]-[開く]", "[ファイル]-[保存]",
                                    "[ファイル]-[上書保存]", "[印刷]-[データシート]", "[印刷]-[一覧表]",
                                    "[印刷]-[プリンタ設定]"}));
        // "保存" is Save As: it asks for a name even for a record with a file.
        Prompt::scriptFiles({});
        // The counts below start from zero only after this.
        Prompt::clearRecorded();
        // With a path set, a plain save would have no need to ask for a name, which is what sets
        // the two kinds of saving apart.
        MdlMelko().Record.SavePath = fx.path("a.CSE");
        // Position 2 is "保存" and position 1 is "開く" in the list of keys checked above, so a change
        // of the bar's order has to be followed here.
        w->Toolbar1->actions()[2]->trigger();
        QCOMPARE(Prompt::recordedFileRequests().size(), 1);
        QVERIFY(Prompt::recordedFileRequests()[0].Save);
        w->Toolbar1->actions()[1]->trigger();
        // The requests add up: the first is still the one for saving, the second belongs to Open.
        QCOMPARE(Prompt::recordedFileRequests().size(), 2);
        QVERIFY(!Prompt::recordedFileRequests()[1].Save);
    }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
