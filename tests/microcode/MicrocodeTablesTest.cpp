// Every register table of the three builds, expanded as the views expand them, against the
// address ranges the downloads use and the rows the chips' documentation fixes.

#include "IstrelBuild.h"
#include "IstrelTables.h"
#include "PallixBuild.h"
#include "PallixTables.h"
#include "QuarrowBuild.h"
#include "QuarrowTables.h"
#include "RegisterTableModel.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace microcode;

namespace {
// Prints a QString in double quotes through its std::string form, as text for gtest's value
// printing in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A row's marker counts as present only when it is in markers. A failed Build is reported with the
// model's error text, but the model is still returned and the caller goes on checking it.
RegisterTableModel build(const RegisterRows& rows, const QStringList& markers)
{
    RegisterTableModel model;
    QString error;
    EXPECT_TRUE(model.Build(rows, [&](const QString& m) { return markers.contains(m); }, &error)) << error.toStdString();
    return model;
}

// Linear search by exact name. When no row matches, it records a non-fatal failure and returns 0,
// so the caller reads row 0 instead of indexing out of range.
int indexOf(const RegisterTableModel& m, const char* name)
{
    for (int i = 0; i < m.Count(); ++i)
        if (m.Entries()[std::size_t(i)].name == QLatin1String(name))
            return i;
    ADD_FAILURE() << "no row " << name;
    return 0;
}

QString label(const RegisterTableModel& m, const char* name, int bit)
{
    // value(bit) yields an empty QString for a bit outside the label list instead of failing.
    return m.Labels(indexOf(m, name)).value(bit);
}

// Marker paths as the rows' marker fields hold them; build() matches them by exact string
// comparison.
const QString kPallixTM = QStringLiteral("C:\\PallixTM.txt");
const QString kIstrelTM = QStringLiteral("C:\\IstrelTM.txt");
const QString kCorvane = QStringLiteral("C:\\Corvane.txt");
} // namespace

TEST(MicrocodeTables, CountsRangesAndFilesOfEveryTable)
{
    struct Row
    {
        const char* what;
        // A function pointer rather than the rows themselves, so the same table can be listed
        // twice with different markers (plain and test mode).
        RegisterRows (*rows)();
        QStringList markers;
        // Rows expected after the markers are applied, the selection register included.
        int count;
        int first, last;       // lowest and highest address (the selection register aside)
        bool contiguous;       // every address in between named, in combo order
        RegisterFile file;     // the download's register file: the table lies within it
        bool fileExact;        // ... and covers it from end to end
        const char* firstName;
        const char* lastName;
    };
    const MicrocodeBuild& p = pallix::Build();
    const MicrocodeBuild& q = quarrow::Build();
    const MicrocodeBuild& i = istrel::Build();
    // Worked example: Pallix channel has 20 contiguous rows from 0x100 to 0x113, and 0x113 − 0x100
    // + 1 = 20. The Pallix test-mode marker adds two main rows, 26 → 28, and raises the highest
    // address from 0x1BD to 0x1BE.
    const std::vector<Row> rows = {
        {"Pallix channel", &pallix::ChannelRows, {}, 20, 0x100, 0x113, true, p.channelFile, true, "flash enable", "unlock word"},
        {"Pallix main", &pallix::MainRows, {}, 26, 0x1A0, 0x1BD, false, p.mainFile, false, "Clock Prescaler", "Selection Register"},
        {"Pallix main, test mode", &pallix::MainRows, {kPallixTM}, 28, 0x1A0, 0x1BE, false, p.mainFile, false, "Clock Prescaler", "Selection Register"},
        {"Pallix IO", &pallix::IoRows, {}, 73, 0x154, 0x19C, true, p.ioFile, true, "fbk_sens_uc0_ch1 part 1", "meas_func3"},
        {"Pallix diagnosis", &pallix::DiagRows, {}, 64, 0x1C0, 0x1FF, true, p.diagFile, true, "ls1_diag_config1", "diagnosis_option"},
        {"Quarrow channel", &quarrow::ChannelRows, {}, 19, 0x100, 0x112, true, q.channelFile, true, "flash enable", "rxtx cr config"},
        {"Quarrow main", &quarrow::MainRows, {}, 24, 0x1C0, 0x1DC, false, q.mainFile, false, "Clock Prescaler", "Selection Register"},
        {"Quarrow main, test mode", &quarrow::MainRows, {kIstrelTM}, 26, 0x1C0, 0x1DE, false, q.mainFile, true, "Clock Prescaler", "Selection Register"},
        {"Quarrow IO", &quarrow::IoRows, {}, 49, 0x180, 0x1B4, false, q.ioFile, true, "fbk_sens_uc0_ch1", "batt_result"},
        {"Quarrow diagnosis", &quarrow::DiagRows, {}, 44, 0x140, 0x16B, true, q.diagFile, true, "ls1_diag_config1", "diagnosis_option"},
        {"Istrel channel", &istrel::ChannelRows, {}, 19, 0x100, 0x112, true, i.channelFile, true, "flash enable", "control register split"},
        {"Istrel main", &istrel::MainRows, {}, 24, 0x1C0, 0x1DC, false, i.mainFile, false, "Clock Prescaler", "Selection Register"},
        {"Istrel main, test mode", &istrel::MainRows, {kIstrelTM, kCorvane}, 26, 0x1C0, 0x1DE, false, i.mainFile, true, "Clock Prescaler", "Selection Register"},
        {"Istrel IO", &istrel::IoRows, {kIstrelTM}, 44, 0x180, 0x1AB, true, i.ioFile, true, "fbk_sens_uc0_ch1", "oa_out2_config"},
        {"Istrel IO, variant", &istrel::IoRows, {kCorvane}, 46, 0x180, 0x1AD, true, i.ioVariantFile, true, "fbk_sens_uc0_ch1", "meas_func2"},
        {"Istrel diagnosis", &istrel::DiagRows, {kCorvane}, 44, 0x140, 0x16B, true, i.diagFile, true, "ls1_diag_config1", "diagnosis_option"},
    };
    for (const Row& r : rows) {
        const RegisterTableModel m = build(r.rows(), r.markers);
        ASSERT_EQ(m.Count(), r.count) << r.what;
        EXPECT_EQ(m.Entries().front().name, QLatin1String(r.firstName)) << r.what;
        EXPECT_EQ(m.Entries().back().name, QLatin1String(r.lastName)) << r.what;
        QSet<QString> names;
        // low starts at 0x3FF so the first counted address replaces it, and previous starts at −1
        // so the first address always passes the ascending check.
        int low = 0x3FF, high = 0, previous = -1;
        bool ascending = true;
        for (const auto& e : m.Entries()) {
            // Names must be unique within a table, because the views and indexOf find rows by
            // name.
            EXPECT_FALSE(names.contains(e.name)) << r.what << ": " << e.name.toStdString() << " twice";
            names.insert(e.name);
            // The row index is recovered from the pointer difference into the contiguous Entries
            // storage; every row must expand to exactly 16 labels, one per bit.
            EXPECT_EQ(m.Labels(int(&e - m.Entries().data())).size(), 16) << e.name.toStdString();
            if (e.address == 0x3FF)
                continue; // the selection register ends every main table
            low = std::min(low, e.address);
            high = std::max(high, e.address);
            // Uses >= rather than >, so two rows may share an address; in Pallix test mode, BIST
            // Interface and Test Reg1 both sit at 0x1BD.
            ascending = ascending && e.address >= previous;
            previous = e.address;
        }
        EXPECT_EQ(low, r.first) << r.what;
        EXPECT_EQ(high, r.last) << r.what;
        EXPECT_TRUE(ascending) << r.what;
        // Only gap-free tables are checked against the span. Pallix main, for instance, has 25
        // rows besides the selection register, but its span 0x1A0..0x1BD covers 30 addresses, so
        // it is marked non-contiguous.
        if (r.contiguous) {
            EXPECT_EQ(high - low + 1, r.count) << r.what;
        }
        // Register files are downloaded from their first register on: the table's registers
        // are the file's.
        EXPECT_EQ(low, r.file.first) << r.what;
        // file.first + maxLines − 1 is the last address the download reaches. Pallix channel is
        // marked exact with its last row at 0x113, so that file starts at 0x100 and has 20 lines.
        EXPECT_LE(high, r.file.first + r.file.maxLines - 1) << r.what;
        if (r.fileExact) {
            EXPECT_EQ(high, r.file.first + r.file.maxLines - 1) << r.what;
        }
    }
}

TEST(MicrocodeTables, RowsTheDocumentationFixes)
{
    // Built with the test marker. Test Reg1 shares 0x1BD with BIST Interface and lands at index
    // 25, the index the selection register has in the 26-row plain table.
    const RegisterTableModel pMain = build(pallix::MainRows(), {kPallixTM});
    EXPECT_EQ(pMain.Entries()[std::size_t(indexOf(pMain, "BIST Interface"))].address, 0x1BD);
    EXPECT_EQ(pMain.Entries()[std::size_t(indexOf(pMain, "Test Reg1"))].address, 0x1BD);
    EXPECT_EQ(indexOf(pMain, "Test Reg1"), 25);
    EXPECT_EQ(label(pMain, "BIST Interface", 8), QStringLiteral("BIST activation password"));
    // Labels can hold CR LF line breaks, and they are compared verbatim, breaks included.
    EXPECT_EQ(label(pMain, "BIST Interface", 15), QStringLiteral("\r\n<----------"));
    EXPECT_EQ(label(pMain, "Selection Register", 2), QStringLiteral("CRAM\r\nch3\r\nselect"));
    EXPECT_EQ(label(pMain, "Selection Register", 8), QStringLiteral("common page select"));

    const RegisterTableModel pDiag = build(pallix::DiagRows(), {});
    // Indexed directly: the 64 diagnosis rows are contiguous from 0x1C0, so row 46 is at 0x1C0 +
    // 46 = 0x1EE and row 48 at 0x1F0, as asserted.
    EXPECT_EQ(pDiag.Entries()[46].name, QStringLiteral("err_uc0ch1_2"));
    EXPECT_EQ(pDiag.Entries()[46].address, 0x1EE);
    EXPECT_EQ(pDiag.Labels(46)[0], QStringLiteral("Vds\r\nHs6"));
    EXPECT_EQ(pDiag.Entries()[48].name, QStringLiteral("err_uc1ch1_1"));
    EXPECT_EQ(pDiag.Entries()[48].address, 0x1F0);
    EXPECT_EQ(pDiag.Labels(48)[14], QStringLiteral("cmd\r\nHs5"));
    EXPECT_EQ(pDiag.Labels(48)[15], QStringLiteral("X"));
    EXPECT_EQ(pDiag.Entries()[62].name, QStringLiteral("err_uc1ch3_3"));
    EXPECT_EQ(pDiag.Labels(62)[15], QStringLiteral("cmd\r\nLs8"));
    EXPECT_EQ(pDiag.LabelSetCount(), 9); // sets 1 to 8 and the option's

    // 20 channel rows with four pairs sharing a layout give 20 − 4 = 16 label sets.
    const RegisterTableModel pChan = build(pallix::ChannelRows(), {});
    // Four pairs share their layouts.
    EXPECT_EQ(pChan.LabelSetCount(), 16);

    const RegisterTableModel qMain = build(quarrow::MainRows(), {});
    // Index 6 at 0x1C6 = 0x1C0 + 6 shows that the first seven Quarrow main rows have consecutive
    // addresses; index 23 is the last of 24 rows.
    EXPECT_EQ(qMain.Entries()[6].name, QStringLiteral("PLL Config"));
    EXPECT_EQ(qMain.Entries()[6].address, 0x1C6);
    EXPECT_EQ(qMain.Entries()[23].name, QStringLiteral("Selection Register"));
    EXPECT_EQ(label(qMain, "Flags Source", 3), QStringLiteral("flag src\r\n3"));

    // Three different registers are expected to carry the same bit-0 label, so the label is not
    // built from the row's own name.
    const RegisterTableModel qIo = build(quarrow::IoRows(), {});
    for (const char* name : {"out_acc_uc1_ch1", "out_acc_uc0_ch2", "out_acc_uc1_ch2"})
        EXPECT_EQ(label(qIo, name, 0), QStringLiteral("Acc\r\nuc0\r\nch1\r\nhs1")) << name;
    const RegisterTableModel qDiag = build(quarrow::DiagRows(), {});
    EXPECT_EQ(qDiag.LabelSetCount(), 10);
    EXPECT_EQ(label(qDiag, "ls7_output_config", 5), QStringLiteral("fast\r\ndcdc enable"));

    const RegisterTableModel iIo = build(istrel::IoRows(), {});
    // Istrel IO is contiguous from 0x180, so row 13 is at 0x180 + 13 = 0x18D; its bit 3, like
    // other unused bits, is labelled "x".
    EXPECT_EQ(iIo.Entries()[13].name, QStringLiteral("vds_threshold_ls_2"));
    EXPECT_EQ(iIo.Entries()[13].address, 0x18D);
    EXPECT_EQ(iIo.Labels(13)[2], QStringLiteral("Vds thr Ls6"));
    EXPECT_EQ(iIo.Labels(13)[3], QStringLiteral("x"));
    EXPECT_EQ(label(iIo, "oa_out1_config", 6), QStringLiteral("x"));
    // Compares the same-named register across builds: Quarrow's bit 6 has a real label, while
    // Istrel's above is "x".
    EXPECT_EQ(label(qIo, "oa_out1_config", 6), QStringLiteral("oa1\r\ng1"));
    const RegisterTableModel iDiag = build(istrel::DiagRows(), {});
    EXPECT_EQ(iDiag.LabelSetCount(), 9);
    EXPECT_EQ(label(iDiag, "ls7_output_config", 5), QStringLiteral("x"));
    EXPECT_EQ(iDiag.Entries()[42].name, QStringLiteral("fw_ext_req"));
    // Bits 3 and 4 of fw_ext_req carry labels for different outputs, so the expected label order
    // does not follow output numbering.
    EXPECT_EQ(iDiag.Labels(42)[4], QStringLiteral("Ls4\r\nfw\r\nen"));
    EXPECT_EQ(iDiag.Labels(42)[3], QStringLiteral("Hs5\r\nfw\r\nen"));
    const RegisterTableModel iChan = build(istrel::ChannelRows(), {});
    EXPECT_EQ(iChan.Labels(18)[2], QStringLiteral("x"));
}

TEST(MicrocodeTables, MarkerRowsUseTheBuildsMarkers)
{
    const struct
    {
        const MicrocodeBuild& build;
        RegisterRows rows;
    } mains[] = {{pallix::Build(), pallix::MainRows()}, {quarrow::Build(), quarrow::MainRows()},
                 {istrel::Build(), istrel::MainRows()}};
    // Each build's main table must hold exactly two marked rows, and every marker must equal that
    // build's testMarker.
    for (const auto& m : mains) {
        int marked = 0;
        for (const RegisterRow& r : m.rows) {
            if (!r.marker.isEmpty()) {
                EXPECT_EQ(r.marker, m.build.testMarker) << r.name.toStdString();
                ++marked;
            }
        }
        EXPECT_EQ(marked, 2) << m.build.deviceName.toStdString();
    }
    // Istrel IO rows may only be marked with the variant marker; this loop checks the marker's
    // value, not how many rows carry one.
    for (const RegisterRow& r : istrel::IoRows()) {
        if (!r.marker.isEmpty()) {
            EXPECT_EQ(r.marker, istrel::Build().variantMarker);
        }
    }
}
