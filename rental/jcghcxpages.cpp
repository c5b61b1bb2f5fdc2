// What the buttons of the lending window's pages do.
#include "cards/czkhcx.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "rental/dcwpxx.h"
#include "rental/jcghcx.h"
#include "rental/lending.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The card by the beginning of its number or chip serial; of several, the operator picks one.
void TFormjcghcx::lookupCard() {
    // Copied first, so the search uses the text as it stood when the lookup began, whatever
    // happens to the box meanwhile.
    const QString text = Edit1->text();
    guarded([&] {
        const std::optional<RowValues> card = pickCard(
            this, mainDb(),
            QStringLiteral("select * from fkb where (snr like :sswe or khkh like :khkh ) "
                           "order by khkh"),
            [text](Query& q) {
                // The wildcard stands only at the end: "12" finds 1234 but not 312. An empty box
                // becomes "%" and matches every card that has a number or a serial.
                q.bind(QStringLiteral("sswe"), text + u'%').bind(QStringLiteral("khkh"), text + u'%');
            });
        // The name of an earlier card must not stay beside a number that was not found. Edit1
        // keeps its text for correction.
        if (!card) {
            showMessage(QStringLiteral("没有查询到您的卡号！"));
            Edit2->clear();
            Edit1->setFocus();
            return;
        }
        // The three boxes take their values from the same row, so number, name and chip serial
        // belong together when lendItem() reads them.
        Edit1->setText(card->text(QStringLiteral("khkh")));
        Edit2->setText(card->text(QStringLiteral("khmc")));
        Edit11->setText(card->text(QStringLiteral("snr")));
        Edit2->setFocus();
    });
}

void TFormjcghcx::lookupItem() {
    guarded([this] {
        const LendableItemLookup found = lookupLendableItem(mainDb(), Edit3->text(), this);
        // Two outcomes are kept apart: `matched` is false when nothing fits the text, while a
        // match without an item means the operator cancelled the choice.
        if (!found.matched) {
            showMessage(QStringLiteral("没有查询到您需要的记录！"));
            return;
        }
        if (!found.item)
            return; // cancelled: the boxes stay as they were
        Edit3->setText(found.item->wpbh);
        Edit4->setText(found.item->wpmc);
        Edit5->setText(found.item->dw);
        Edit6->setFocus();
    });
}

void TFormjcghcx::lendItem() {
    if (Edit1->text().isEmpty()) {
        showMessage(QStringLiteral("卡号不能为空！"));
        return;
    }
    // lookupItem() fills Edit4, so an empty name shows that no item has been looked up yet.
    if (Edit4->text().isEmpty()) {
        showMessage(QStringLiteral("物品名称不能为空！"));
        return;
    }
    // A blank quantity counts as 1, and the box shows it before the loan is stored.
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("1"));
    // The quantity is converted inside the guarded step, before the loan is stored, so a text that
    // is no number leaves `lent` false and stores nothing.
    const bool lent = guarded([this] {
        lending::Loan loan;
        loan.khkh = Edit1->text();
        loan.khmc = Edit2->text();
        loan.wpbh = Edit3->text();
        loan.wpmc = Edit4->text();
        loan.dw = Edit5->text();
        loan.idbh = Edit11->text();
        loan.sl = numberFromText(Edit6->text());
        lending::lendItem(mainDb(), loan, shared.operatorName, appclock::now());
    });
    // The boxes keep their values, so the operator can correct the entry and confirm again.
    if (!lent) {
        Edit6->setFocus();
        return;
    }
    // Cleared before the list is read, so a failing refresh does not leave a stored loan in the
    // boxes to be confirmed twice.
    clearLendingBoxes();
    showRecentLoans();
}

void TFormjcghcx::deleteLoanRow() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？"), QStringLiteral("询问")))
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    guarded([&] { lending::deleteLoan(mainDb(), iid); });
    // Also when it was refused: the list shows how things stand now.
    showRecentLoans();
}

// Edit11 is cleared by name, because clear() on Edit1 does not emit the textEdited signal that
// otherwise empties it.
void TFormjcghcx::clearLendingBoxes() {
    for (QLineEdit* b : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit11})
        b->clear();
    Edit1->setFocus();
}

// The loans of every card still out, lent in the last seven days.
void TFormjcghcx::showRecentLoans() {
    const QDate today = appclock::today();
    guarded([&] {
        DBGrid1->open(mainDb(), lending::recentLoans,
                      [today](Query& q) { lending::bindRecentLoans(q, today); });
    });
}

// The card's loans still out, by card number or chip serial, whatever the day they were lent.
void TFormjcghcx::searchOpenLoans() {
    const QString text = Edit7->text();
    guarded([&] {
        DBGrid2->open(mainDb(), lending::openLoansOfCardOrChip,
                      [text](Query& q) { lending::bindOpenLoansOfCardOrChip(q, text); });
        // The grid already holds the empty result, so no rows of an earlier card remain behind the
        // message.
        if (DBGrid2->recordCount() == 0)
            showMessage(QStringLiteral("没有查询到您的记录！"));
    });
}

void TFormjcghcx::returnItem() {
    if (!DBGrid2->hasRecords())
        return;
    const QString question = QStringLiteral("您确定要归还卡号为:") + DBGrid2->text(QStringLiteral("khkh")) +
                             QStringLiteral("物品名称为:") + DBGrid2->text(QStringLiteral("wpmc")) +
                             QStringLiteral("的记录吗？");
    if (!askYesNo(question, QStringLiteral("询问")))
        return;
    // Read before the grid is reopened, while the selected row is still the one named in the
    // question.
    const qint64 iid = DBGrid2->integer(QStringLiteral("iid"));
    const bool returned = guarded([&] { lending::returnLoan(mainDb(), iid, appclock::now()); });
    // Runs after a refused return too, to show the current state. It has its own guarded step, so
    // a failing refresh does not suppress the success message.
    guarded([this] { DBGrid2->reopen(); });
    if (returned)
        showMessage(QStringLiteral("归还成功！"));
}

void TFormjcghcx::queryLoans() {
    guarded([this] {
        lending::LoanQuery query;
        query.cardOrChip = Edit8->text();
        query.returned = ComboBox1->currentText();
        // An empty box leaves its end of the range unset, so a search can be limited on one side
        // only. A filled box that holds no date ends the step before the grid is opened.
        if (!dateFrom->isEmpty())
            query.from = dateFrom->dateTime().date();
        if (!dateTo->isEmpty())
            query.to = dateTo->dateTime().date();
        // Statement and binder are made from the same query values, so the placeholders and the
        // bound values fit each other.
        DBGrid3->open(mainDb(), lending::loanQueryStatement(query),
                      [query](Query& q) { lending::bindLoanQuery(q, query); });
    });
}
