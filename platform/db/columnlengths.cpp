/*
 * Reads the lengths of text columns out of DDL and works out from them which length applies to
 * each placeholder of an insert or update. Regular expressions find the statement heads, and small
 * scanners that count parentheses cut the lists into parts. declare fills tables_;
 * placeholderLengths reads it through findPlaceholderLengths and keeps each answer by statement
 * text, so a new declaration drops what was kept. The mutex guards only the kept answers, so
 * declare must not run while another thread reads tables_.
 */
#include "platform/db/columnlengths.h"

#include "platform/db/dialect.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace {

QRegularExpression pattern(const char* text) {
    return QRegularExpression(QString::fromLatin1(text), QRegularExpression::CaseInsensitiveOption);
}

// The index of the parenthesis that closes the one at `open`; -1 when it is not closed.
qsizetype closingParenthesis(const QString& text, qsizetype open) {
    // The scan starts on the opening parenthesis itself, so depth is 1 after the first step. In
    // "(a, (b))" the first ")" takes it from 2 to 1 and the second to 0, which is the one
    // returned.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')' && --depth == 0)
            return i;
    }
    return -1;
}

// The parts of a list at its commas outside parentheses, trimmed.
QStringList topLevelParts(const QString& list) {
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] == u'(')
            ++depth;
        else if (list[i] == u')')
            --depth;
        else if (list[i] == u',' && depth == 0) {
            parts << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last part has no comma after it. An empty list gives one empty part, which none of the
    // callers' patterns match.
    parts << list.mid(start).trimmed();
    return parts;
}

// Where the list of assignments that starts at `from` ends: at "where" or "returning" outside
// parentheses, or at the end of the statement.
qsizetype endOfSetList(const QString& text, qsizetype from) {
    static const QRegularExpression keyword = pattern(R"((where|returning)\b)");
    int depth = 0;
    // `from` must be at least 1, because the character before each position is read; callers pass
    // the position just after "set" and its space. That look back keeps a name such as "nowhere"
    // from ending the list, and the \b in the pattern does the same for "whereabouts".
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')')
            --depth;
        else if (depth == 0 && text[i - 1].isSpace() &&
                 keyword
                     .match(text, i, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            return i;
    }
    return text.size();
}

} // namespace

void ColumnLengths::declare(const QString& neutralScript) {
    static const QRegularExpression create =
        pattern(R"(^create\s+table\s+(?:if\s+not\s+exists\s+)?(\w+)\s*\()");
    // Tried on one definition at a time, so key clauses and columns of other types do not match
    // and get no length.
    static const QRegularExpression column = pattern(R"(^(\w+)\s+(?:TEXT|CODE)\((\d+)\))");
    static const QRegularExpression added =
        pattern(R"(^alter\s+table\s+(\w+)\s+add\s+(?:column\s+)?(\w+)\s+(?:TEXT|CODE)\((\d+)\))");
    static const QRegularExpression altered =
        pattern(R"(^alter\s+table\s+(\w+)\s+alter\s+column\s+(\w+)\s+type\s+(?:TEXT|CODE)\((\d+)\))");
    for (const QString& statement : dialect::splitStatements(neutralScript)) {
        if (const QRegularExpressionMatch m = create.match(statement); m.hasMatch()) {
            QHash<QString, int>& table = tables_[m.captured(1).toLower()];
            table.clear();
            // The pattern ends with the opening parenthesis, so the last captured character is its
            // position.
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = closingParenthesis(statement, open);
            // Splitting only outside parentheses keeps a type such as numeric(19,4) in one piece.
            for (const QString& definition : topLevelParts(statement.mid(open + 1, close - open - 1)))
                if (const QRegularExpressionMatch c = column.match(definition); c.hasMatch())
                    table.insert(c.captured(1).toLower(), c.captured(2).toInt());
            continue;
        }
        // Both patterns capture table, column and length in that order, so one insert serves to
        // add a column or to replace its length.
        for (const QRegularExpression* change : {&added, &altered})
            if (const QRegularExpressionMatch m = change->match(statement); m.hasMatch())
                tables_[m.captured(1).toLower()].insert(m.captured(2).toLower(), m.captured(3).toInt());
    }
    // Kept answers may rest on the lengths from before this script.
    const QMutexLocker lock(&mutex_);
    byStatement_.clear();
}

int ColumnLengths::textLength(const QString& table, const QString& column) const {
    const auto t = tables_.constFind(table.toLower());
    // A missing column also gives 0, the default of value().
    return t == tables_.constEnd() ? 0 : t->value(column.toLower());
}

QList<ColumnLengths::Column> ColumnLengths::columns() const {
    QList<Column> all;
    for (auto t = tables_.constBegin(); t != tables_.constEnd(); ++t)
        for (auto c = t->constBegin(); c != t->constEnd(); ++c)
            all.append({t.key(), c.key(), c.value()});
    // A QHash has no fixed order; sorting makes the list the same on each run.
    std::sort(all.begin(), all.end(), [](const Column& a, const Column& b) {
        return std::tie(a.table, a.column) < std::tie(b.table, b.column);
    });
    return all;
}

QHash<QString, int> ColumnLengths::placeholderLengths(const QString& statement) const {
    const QMutexLocker lock(&mutex_);
    auto found = byStatement_.constFind(statement);
    if (found == byStatement_.constEnd())
        found = byStatement_.insert(statement, findPlaceholderLengths(statement));
    // The copy is made while the lock is still held, so a later clear of the kept answers does not
    // reach the caller.
    return *found;
}

void ColumnLengths::take(QHash<QString, int>& out, const QString& placeholder, int length) {
    // 0 means the target is no known text column; the placeholder then gets no entry at all.
    if (length <= 0)
        return;
    const QString name = placeholder.toLower();
    // One placeholder may go into several columns, and its text must fit them all: lengths 20 and
    // then 10 leave 10.
    const int before = out.value(name);
    out.insert(name, before > 0 ? std::min(before, length) : length);
}

// "a= :x, b=b+ :y": the placeholders that are a column's whole value.
void ColumnLengths::addSetList(const QString& table, const QString& sets, QHash<QString, int>& out) const {
    // The pattern must cover the whole part: "a= :x" gives column a and placeholder x, while "b=b+
    // :y" does not match.
    static const QRegularExpression assignment = pattern(R"(^(\w+)\s*=\s*:(\w+)$)");
    for (const QString& part : topLevelParts(sets))
        if (const QRegularExpressionMatch m = assignment.match(part); m.hasMatch())
            take(out, m.captured(2), textLength(table, m.captured(1)));
}

QHash<QString, int> ColumnLengths::findPlaceholderLengths(const QString& statement) const {
    static const QRegularExpression insert = pattern(R"(^\s*insert\s+into\s+(\w+)\s*\()");
    static const QRegularExpression values = pattern(R"(\s*values\s*\()");
    static const QRegularExpression upsert = pattern(R"(\bdo\s+update\s+set\s)");
    static const QRegularExpression update = pattern(R"(^\s*update\s+(\w+)\s+set\s)");
    static const QRegularExpression placeholder(QStringLiteral(R"(^:(\w+)$)"));
    QHash<QString, int> out;
    if (const QRegularExpressionMatch m = update.match(statement); m.hasMatch()) {
        const qsizetype from = m.capturedEnd();
        // Cutting the list off before "where" keeps the placeholders of the condition out of the
        // result.
        addSetList(m.captured(1), statement.mid(from, endOfSetList(statement, from) - from), out);
        return out;
    }
    const QRegularExpressionMatch m = insert.match(statement);
    if (!m.hasMatch())
        return out;
    const QString table = m.captured(1);
    const qsizetype columnsOpen = m.capturedEnd() - 1;
    const qsizetype columnsClose = closingParenthesis(statement, columnsOpen);
    if (columnsClose < 0)
        return out;
    const QStringList columns = topLevelParts(statement.mid(columnsOpen + 1, columnsClose - columnsOpen - 1));
    // Anchored right after the column list, so an insert that takes its rows from a select yields
    // nothing here.
    const QRegularExpressionMatch v =
        values.match(statement, columnsClose + 1, QRegularExpression::NormalMatch,
                     QRegularExpression::AnchorAtOffsetMatchOption);
    if (v.hasMatch()) {
        const qsizetype valuesOpen = v.capturedEnd() - 1;
        const qsizetype valuesClose = closingParenthesis(statement, valuesOpen);
        const QStringList items = topLevelParts(statement.mid(valuesOpen + 1, valuesClose - valuesOpen - 1));
        // Columns and values pair up by position: in "(a, b) values (:x, 1)" x takes the length of
        // a, and 1 is passed over. The smaller count bounds the loop when the lists differ in
        // size.
        for (qsizetype i = 0; i < std::min(columns.size(), items.size()); ++i)
            if (const QRegularExpressionMatch p = placeholder.match(items[i]); p.hasMatch())
                take(out, p.captured(1), textLength(table, columns[i]));
    }
    // Searched for anywhere after the column list. A placeholder used in both the values and this
    // clause keeps the shorter length.
    if (const QRegularExpressionMatch u = upsert.match(statement, columnsClose); u.hasMatch()) {
        const qsizetype from = u.capturedEnd();
        addSetList(table, statement.mid(from, endOfSetList(statement, from) - from), out);
    }
    return out;
}
