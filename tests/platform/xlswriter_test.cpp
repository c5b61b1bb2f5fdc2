#include "platform/usererror.h"
#include "platform/xls/xlswriter.h"
#include "tests/support/xlssheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// BOF, then the code page of the text bytes (GBK)
const QByteArray bof = QByteArray::fromHex("090808000000100000000000"
                                           "42000200a803");
const QByteArray eof = QByteArray::fromHex("0a000000");

class XlsWriter : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("out.xls")) const {
        return QDir(dir.path()).filePath(name);
    }

    QByteArray written(const TRowDatas& rows, const QList<int>& numberColumns = {}) {
        exportRowsToXls(rows, path(), numberColumns);
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(XlsWriter, RecordsOfTheFile) {
    const struct {
        TRowDatas rows;
        const char* cellsHex; // between the code page and EOF
    } cases[] = {
        {{}, ""},
        {{{"ab", ""}},
         "04020a000000000000000200"
         "6162"
         "0102060000000100"
         "1700"},
        // a row without cells still takes its row number
        {{{"a"}, {}, {"b"}},
         "040209000000000000000100"
         "61"
         "040209000200000000000100"
         "62"},
        // two Chinese characters are their four GBK bytes, n = 4
        {{{"卡号"}},
         "04020c000000000000000400"
         "bfa8bac5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.rows).toHex(), (bof + QByteArray::fromHex(c.cellsHex) + eof).toHex())
            << c.cellsHex;
    EXPECT_EQ(written({}).size(), 22);
}

// In a number column a data cell whose text is a number is a NUMBER record holding the nearest
// double; the caption row and the cells of the other columns stay text, digits or not.
TEST_F(XlsWriter, NumberCellsInTheNumberColumns) {
    EXPECT_EQ(written({{"1", "2"}, {"12.50", "0012", ""}}, {0, 2}).toHex(),
              (bof +
               QByteArray::fromHex("040209000000000000000100"
                                   "31" // the caption "1" stays text
                                   "040209000000010000000100"
                                   "32"
                                   "03020e00010000000000" // NUMBER at row 1, column 0
                                   "0000000000002940"     // 12.5
                                   "04020c000100010000000400"
                                   "30303132" // "0012" in a text column
                                   "0102060001000200"
                                   "1700") +
               eof)
                  .toHex());
    EXPECT_EQ(written({{"a"}, {"12.50"}}).size(), 12 + 6 + 13 + 17 + 4) << "as text without number columns";
}

// What a number column's text is written as: the number it shows, or the text itself when it
// shows none.
TEST_F(XlsWriter, TextsOfANumberColumn) {
    const struct {
        const char* text;
        QVariant cell; // a double for a number cell, a text for a text cell
    } cases[] = {
        {"12.5", 12.5},
        {"0.1", 0.1},
        {"0.3", 0.3},
        {"70.3", 70.3},
        {"-0.01", -0.01},
        {"-3", -3.0},
        {"0", 0.0},
        {"123456789012.5", 123456789012.5},
        {"无", "无"},
        {"1,234.5", "1,234.5"},
        {"2027-03-01", "2027-03-01"},
        {"1e999", "1e999"},
    };
    for (const auto& c : cases) {
        written({{"金额"}, {QString::fromUtf8(c.text)}}, {0});
        const QVariant cell = xlsCells(path()).value(1).value(0);
        EXPECT_EQ(cell.typeId(), c.cell.typeId()) << c.text;
        EXPECT_EQ(cell, c.cell) << c.text;
    }
}

TEST_F(XlsWriter, ReplacesAnExistingFileAndLeavesNothingHalfWritten) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();
    EXPECT_EQ(written({{"a"}}).size(), 12 + 6 + 13 + 4);

    // A cell too long for its record: refused, the earlier file stays as it was.
    const QByteArray before = written({{"keep"}});
    EXPECT_THROW(exportRowsToXls({{"x", QString(70000, u'y')}}, path()), UserError);
    QFile after(path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.xls"});

    // More rows than the row field can number.
    EXPECT_THROW(exportRowsToXls(TRowDatas(65537), path("big.xls")), UserError);
    EXPECT_FALSE(QFile::exists(path("big.xls")));
    exportRowsToXls(TRowDatas(65536), path("full.xls"));
    EXPECT_EQ(QFileInfo(path("full.xls")).size(), 22);
}

TEST_F(XlsWriter, AFileThatCannotBeCreatedIsReported) {
    try {
        exportRowsToXls({{"a"}}, path("missing/folder/out.xls"));
        ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("无法创建文件"))) << e.text().toStdString();
    }
}

TEST(XlsFileName, GetsXlsOnceWhateverItsCase) {
    const struct {
        const char *chosen, *written;
    } cases[] = {{"会员", "会员.xls"}, {"a", "a.xls"},           {"a.xls", "a.xls"},
                 {"A.XLS", "A.XLS"},   {"会员.Xls", "会员.Xls"}, {"a.xlsx", "a.xlsx.xls"}};
    for (const auto& c : cases)
        EXPECT_EQ(xlsFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}
