#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace microcode {

// One row of a register table as the tables are written: the combo text, the register's
// address (channel registers: the channel 1 address) and its bit labels in run notation
// (LabelRuns), or "as entry N" to share the labels of row N of the same table.
struct RegisterRow
{
    RegisterRow(QString n, int a, QString l, QString m = QString())
        : name(std::move(n)), address(a), labels(std::move(l)), marker(std::move(m))
    {
    }

    QString name;
    int address = 0;
    QString labels;
    // Non-empty: the row exists only when this marker file ("C:\...") exists when the view's
    // table is built.
    QString marker;
};

using RegisterRows = std::vector<RegisterRow>;

// A register-table view's form: its ids (kept as object names so tests find the controls),
// its group box caption, the channel radios and its table.
struct RegisterFormSpec
{
    int formId = 0;
    QString caption;        // group box
    int firstCellId = 0;    // bit 0; the next 15 ids follow
    int comboId = 0;
    int addressId = 0;
    int clearId = 0;
    bool registerLabel = false;     // "Register:" above the combo (channel forms)
    std::vector<int> channelRadioIds; // "Channel 1", "Channel 2", ...; empty: no channels
    std::function<RegisterRows()> rows;
};

} // namespace microcode
