#include "cashier/basedata.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <functional>

// Every grid-edited list of the program, driven as the operator drives it in the main window:
// keys go to the widget that has the keyboard, and the main window's swipe focus keeper ticks
// between the operator's steps (the station windows leave swipes on, so that it runs there).
// A cell that edits takes the first key after a single click and after the arrows, Ctrl+V opens
// it with the clipboard's text, a pick-list cell takes a pasted entry with its list open, and
// Escape puts back what the cell held.
class EditableGrids : public StationWindowTest {
protected:
    struct Window {
        const char* entry;
        const char* formClass;
        std::function<void(Database&)> seed; // two rows saved before the window opens
        QStringList cells;                   // cells of the first row that take typing
        const char* pickList = nullptr;      // a pick-list cell, and an entry of its list
        const char* entryText = nullptr;
    };

    // The keyboard back in the main window after a drop-down list closed (offscreen, its
    // closing leaves no window active).
    void activate() {
        QApplication::processEvents(); // window changes still queued from the window's opening
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    static QWidget* keyboard() { return QApplication::focusWidget(); }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_NE(keyboard(), nullptr);
        pressKey(keyboard(), key, modifiers);
        QApplication::processEvents();
    }

    // The text of the cell's open editor; "(closed)" when none is open.
    QString editorText() const {
        QWidget* editor = gridtest::openEditor(*grid);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            return box->currentText();
        auto* line = qobject_cast<QLineEdit*>(editor);
        return line ? line->text() : QStringLiteral("(closed)");
    }

    // Escape in the open cell: it closes, holding what it held, and nothing is pending.
    void expectEscapePutsBack(const QString& field, const QString& held) {
        press(Qt::Key_Escape);
        EXPECT_EQ(editorText(), "(closed)");
        EXPECT_EQ(grid->text(field), held);
        EXPECT_EQ(grid->state(), TableGrid::State::Browse);
    }

    void checkCell(const QString& field) {
        SCOPED_TRACE(field.toStdString());
        const QString held = grid->textAt(0, field);

        gridtest::clickCell(*grid, 0, field);
        window->tskTimer();
        EXPECT_EQ(keyboard(), grid) << "the focus keeper leaves the keyboard in the list";
        press(Qt::Key_7);
        EXPECT_EQ(editorText(), "7") << "the first key after a click";
        window->tskTimer();
        EXPECT_NE(gridtest::openEditor(*grid), nullptr) << "the open cell keeps the keyboard";
        expectEscapePutsBack(field, held);

        gridtest::clickCell(*grid, 1, field);
        press(Qt::Key_Up);
        window->tskTimer();
        ASSERT_EQ(grid->currentRecord(), 0);
        press(Qt::Key_7);
        EXPECT_EQ(editorText(), "7") << "the first key after the arrows";
        expectEscapePutsBack(field, held);

        QGuiApplication::clipboard()->setText("7.5");
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editorText(), "7.5") << "Ctrl+V into the closed cell";
        expectEscapePutsBack(field, held);
    }

    void checkPickList(const QString& field, const QString& entry) {
        SCOPED_TRACE(field.toStdString());
        const QString held = grid->textAt(0, field);
        QGuiApplication::clipboard()->setText(entry);

        gridtest::clickCell(*grid, 0, field);
        auto* box = qobject_cast<QComboBox*>(gridtest::openEditor(*grid));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->view()->isVisible()) << "a click opens the list";
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->lineEdit()->text(), entry) << "Ctrl+V with the list open";
        pressKey(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->textAt(0, field), entry);
        grid->cancel();
        activate();

        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, grid->columnOf(field)));
        press(Qt::Key_Up);
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editorText(), entry) << "Ctrl+V into the closed cell";
        expectEscapePutsBack(field, held);
    }

    TableGrid* grid = nullptr;
};

TEST_P(EditableGrids, EveryCellTakesEveryKey) {
    const Window windows[] = {
        {"s_fylx",
         "TFormklx",
         [](Database& db) {
             db.execute("delete from fyklxb");
             db.execute("insert into fyklxb(klx,jfl,zk) values('金卡',1,9)");
             db.execute("insert into fyklxb(klx,jfl,zk) values('银卡',1,9.5)");
         },
         {"klx", "zk"}},
        {"TFormsfxm",
         "TFormsfxm",
         [this](Database& db) {
             basedata::addValue(db, basedata::units, "杯");
             addFeeItem("茶水", 5, 2, false);
             addFeeItem("咖啡", 8, 3, false);
         },
         {"xmmc", "cbdj", "yhhdj", "ygtc", "pyjsm"},
         "dw",
         "杯"},
        {"TFormftsz",
         "TFormftsz",
         [](Database& db) {
             basedata::addValue(db, basedata::stationTypes, "包厢");
             db.execute(
                 "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,bxfy) values(1,'A01','一号','空闲','大厅',4,6)");
             db.execute(
                 "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,bxfy) values(2,'A02','二号','空闲','大厅',4,6)");
         },
         {"fjh", "fjmc", "edrs", "bxfy"},
         "ftlx",
         "包厢"},
        {"s_fwydj",
         "TFormfwydj",
         [](Database& db) {
             db.execute("insert into fwydjb(xh,ygxm,ygxb,nl) values(1,'张三','男',20)");
             db.execute("insert into fwydjb(xh,ygxm,ygxb,nl) values(2,'李四','男',22)");
         },
         {"ygxm", "nl", "lxfs", "jtzz"},
         "ygxb",
         "女"},
        {"s_qddwsz",
         "TFormqddw",
         [](Database& db) {
             db.execute("insert into qddwb(dwbh,dwmc,zkd) values('01','甲公司',9)");
             db.execute("insert into qddwb(dwbh,dwmc,zkd) values('02','乙公司',8)");
         },
         {"dwbh", "dwmc", "zkd", "bz"}},
        {"s_cppd",
         "TFormcppd",
         [](Database& db) {
             db.execute("insert into cppdb(cplb,xmmc,dw,kcsl,pdsl) values('饮料','可乐','瓶',5,5)");
             db.execute("insert into cppdb(cplb,xmmc,dw,kcsl,pdsl) values('饮料','雪碧','瓶',3,3)");
         },
         {"pdsl"}},
        {"s_czygl",
         "Tuserfm",
         [](Database& db) {
             db.execute("insert into userk(dm,loginuser,userid) values('8','小王','008')");
             db.execute("insert into userk(dm,loginuser,userid) values('9','小李','009')");
         },
         {"loginuser"}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.formClass);
        w.seed(db());
        ASSERT_NE(open(w.entry, w.formClass), nullptr);
        grid = find<TableGrid>("DBGrid1");
        ASSERT_NE(grid, nullptr);
        activate();
        gridtest::click(*grid, 0); // a new row the window opened with goes
        for (const QString& cell : w.cells)
            checkCell(cell);
        if (w.pickList)
            checkPickList(w.pickList, QString::fromUtf8(w.entryText));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
        form->close();
    }
}

VQ_DB_TESTS(EditableGrids);
