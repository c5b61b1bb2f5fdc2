#pragma once

#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/statuspanels.h"
#include "tests/cards/carddesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"

#include <QAbstractButton>
#include <QVariant>
#include <memory>
#include <utility>

// The card query windows' tests: rows written straight into the tables, a window opened
// offscreen, and what its grid and status bar show read back.
class CardQueryTest : public DbTest {
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
    }
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        DbTest::TearDown();
    }

    // One row of a table; texts, numbers, dates and date-times bound as such.
    void insert(const QString& table, const Values& values) {
        QStringList columns, params;
        for (const auto& [column, value] : values) {
            columns << column;
            params << u':' + column;
        }
        Query q(db(), QStringLiteral("insert into %1(%2) values(%3)")
                          .arg(table, columns.join(u','), params.join(u',')));
        for (const auto& [column, value] : values) {
            switch (value.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Int:
                q.bindNumber(column, value.toDouble());
                break;
            case QMetaType::QDate:
                q.bindDate(column, value.toDate());
                break;
            case QMetaType::QDateTime:
                q.bindDateTime(column, value.toDateTime());
                break;
            default:
                q.bind(column, value.toString());
            }
        }
        q.exec();
    }

    // A window of the class opened offscreen; the test keeps it until its end.
    template <typename W> W* open() {
        auto* w = new W;
        window.reset(w);
        w->show();
        return w;
    }

    static void click(QWidget* w, const char* button) {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    static QStringList column(QWidget* w, const QString& field) {
        return gridtest::column(*w->findChild<QueryGrid*>("DBGrid1"), field);
    }
    static QueryGrid* grid(QWidget* w) { return w->findChild<QueryGrid*>("DBGrid1"); }
    // The status bar's panels, in order.
    static QStringList panels(QWidget* w, int count) {
        auto* sb = w->findChild<StatusPanels*>("sb1");
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << sb->text(i);
        return texts;
    }

    static QDate day(int month, int d) { return QDate(2026, month, d); }

    RecordingOutput output;
    std::unique_ptr<QWidget> window;
};
