/*
 * Holds the switch-detection label table of the first revision and derives the second revision's
 * table from it. Position maps an id, which is an index into the first table, to its place in the
 * chosen revision. It returns -1 for entries the second revision drops and one shared place for
 * entries it merges. At reads the entry at a position and builds the second table once, through
 * SecondRevisionTable, which passes every id through Position, so the two must agree.
 */
#include "SwitchLabels.h"

#include <QStringList>

namespace templatea {

namespace {
// Step names are keys of the sequence file: their text is part of the format.
const char* const kFirstRevision[SwitchLabels::kFirstRevisionCount] = {
    "All Functions Disabled", // 0
    "Voltage at SG0", // 1
    "Voltage at SG1", // 2
    "Voltage at SG2", // 3
    "Voltage at SG3", // 4
    "Voltage at SG4", // 5
    "Voltage at SG5", // 6
    "Voltage at SG6", // 7
    "Voltage at SG7", // 8
    "Voltage at SG8", // 9
    "Voltage at SG9", // 10
    "Voltage at SG10", // 11
    "Voltage at SG11", // 12
    "Voltage at SG12", // 13
    "Voltage at SG13", // 14
    "Voltage at SG14", // 15
    "Voltage at SG15", // 16
    "Voltage at SG16", // 17
    "Voltage at SG17", // 18
    "Voltage at SG18", // 19
    "Voltage at SG19", // 20
    "Voltage at SG20", // 21
    "Voltage at SP0", // 22
    "Voltage at SP1", // 23
    "Voltage at SP2", // 24
    "Voltage at SP3", // 25
    "Voltage at SP4", // 26
    "Voltage at SP5", // 27
    "Voltage at SP6", // 28
    "Voltage at SP7", // 29
    "Voltage at SP8", // 30
    "Voltage at SP9", // 31
    "Voltage at SP10", // 32
    "Voltage at SP11", // 33
    "Device internal temp sensor voltage", // 34
    "Voltage at SG5 terminal / 6", // 35
    "V2p5a (2.5v analog supply)", // 36
    "V2p5d (2.5 digital supply)", // 37
    "Band Gap voltage", // 38
    "4v Reference voltage", // 39
    "N/A", // 40
    "N/A", // 41
    "N/A", // 42
    "N/A", // 43
    "3.1v Reference voltage", // 44
    "Vptat", // 45
    "Ack Safe Condition", // 46
    "Init Reg Read", // 47
    "Init Reg Write", // 48
    "SPE_MODE Reg Read", // 49
    "SPE_MODE Reg Write", // 50
    "TIMER Reg Read", // 51
    "TIMER Reg Write", // 52
    "AMUX Reg Write", // 53
    "Simple Watchdog Refresh", // 54
    "Out of Watchdog Inhibit", // 55
    "Wakeup Via SPI Write", // 56
    "CAN01 Reg Write", // 57
    "LIN01 Reg Write", // 58
    "LIN23 Reg Write", // 59
    "MODE Reg Write", // 60
    "Regulator Reg Write", // 61
    "SGFS Reg Write", // 62
    "SGM0 Reg Write", // 63
    "SGM1 Reg Write", // 64
    "SGMT Reg Write", // 65
    "SGT Reg Write", // 66
    "SG Continuous Wetting Current Reg Write", // 67
    "SP Continuous Wetting Current Reg Write", // 68
    "SG Comparator Only Reg Write", // 69
    "SP Comparator Only Reg Write", // 70
    "Device Config Reg Write", // 71
    "SG Interrupt Enable Reg Write", // 72
    "SP Interrupt Enable Reg Write", // 73
    "LPM Config Reg Write", // 74
    "Go To LPM Reg Write", // 75
    "Wake Via SPI Reg Read", // 76
    "SG Polling Current Level Reg Write", // 77
    "SP Polling Current Level Reg Write", // 78
    "SG Slow Polling Reg Write", // 79
    "SP Slow Polling Reg Write", // 80
    "SP Tristate Reg Write", // 81
    "SG Tristate Reg Write", // 82
    "SP Debounce Reg Write", // 83
    "SG Debounce Reg Write", // 84
    "SG LPM VT Reg Write", // 85
    "SP LPM VT Reg Write", // 86
    "SG0-7 Wet Current Level Reg Write", // 87
    "SG8-15 Wet Current Level Reg Write", // 88
    "SG16-20 Wet Current Level Reg Write", // 89
    "SP0-7 Wet Current Level Reg Write", // 90
    "SP8-11 Wet Current Level Reg Write", // 91
    "SP Status Reg Read", // 92
    "SG Status Reg Read", // 93
    "Fault Status Reg Read", // 94
    "Interrupt Pulse Request", // 95
    "SPI Check", // 96
    "Software Reset", // 97
    "SGWU Reg Write", // 98
    "SPWU Reg Write", // 99
    "SGWUD Reg Write", // 100
    "Goto Flash Mode", // 101
    "Goto Init Mode", // 102
    "Goto Init with WD Refresh", // 103
    "Goto Reset Mode", // 104
    "Reset SG Inputs", // 105
    "INT Request", // 106
    "Interrupt Reg Write", // 107
    "Burn Fuse", // 108
    "Fuse 0 Reg Write", // 109
    "Fuse 1 Reg Write", // 110
    "Fuse 2 Reg Write", // 111
    "Fuse 3 Reg Write", // 112
    "Fuse 4 Reg Write", // 113
    "Fuse 5 Reg Write", // 114
    "Fuse 6 Reg Write", // 115
    "Fuse 7 Reg Write", // 116
    "Fuse 8 Reg Write", // 117
    "Wake On Spi Write", // 118
    "Assert Safeb Pin", // 119
    "Multiple Commands", // 120
    "Wait", // 121
    "Set Data 0 High", // 122
    "Set Data 0 Low", // 123
    "2mA", // 124
    "6ma", // 125
    "8ma", // 126
    "10ma", // 127
    "12ma", // 128
    "14ma", // 129
    "16ma", // 130
    "20ma", // 131
    "3ms", // 132
    "6ms", // 133
    "12ms", // 134
    "24ms", // 135
    "48ms", // 136
    "68ms", // 137
    "76ms", // 138
    "128ms", // 139
    "32ms", // 140
    "36ms", // 141
    "40ms", // 142
    "44ms", // 143
    "52ms", // 144
    "56ms", // 145
    "60ms", // 146
    "64ms (def)", // 147
    "Off (def)", // 148
    "6ms", // 149
    "12ms", // 150
    "24ms", // 151
    "48ms", // 152
    "96ms", // 153
    "192ms", // 154
    "384ms", // 155
    "4ms", // 156
    "8ms", // 157
    "16ms", // 158
    "32ms", // 159
    "64ms", // 160
    "128ms", // 161
    "256ms", // 162
    "512ms", // 163
};

// The second revision's table, built from the first one entry by entry.
QStringList SecondRevisionTable()
{
    QStringList table;
    // Positions from Position rise with id and leave no gaps, so each new entry lands at
    // table.size(); merged ids repeat a position that is already filled and are skipped.
    for (int id = 0; id < SwitchLabels::kFirstRevisionCount; ++id) {
        const int position = SwitchLabels::Position(SwitchLabels::Revision::Second, id);
        if (position < 0 || position < table.size())
            continue; // dropped, or merged into an entry already taken
        // The first id of each merged group gets a new text: id 88 stands for ids 88 and 89, and
        // id 91 for ids 91 to 93.
        if (id == SwitchLabels::Sg815WetWrite)
            table << QStringLiteral("SG8-13 Wet Current Level Reg Write");
        else if (id == SwitchLabels::Sp811WetWrite)
            table << QStringLiteral("Status Reg Read");
        else
            table << QString::fromLatin1(kFirstRevision[id]);
    }
    // The table ends with 150 entries, matching kSecondRevisionCount.
    return table;
}
} // namespace

int SwitchLabels::Count(Revision revision)
{
    // 164 for the first revision, 150 for the second.
    return revision == Revision::First ? kFirstRevisionCount : kSecondRevisionCount;
}

QString SwitchLabels::At(Revision revision, int position)
{
    // Out-of-range positions, including -1 from Position, give a null string, so Text returns null
    // for an entry the revision lacks.
    if (position < 0 || position >= Count(revision))
        return QString();
    if (revision == Revision::First)
        return QString::fromLatin1(kFirstRevision[position]);
    // Built once, on the first second-revision lookup; C++ runs the initialisation of a
    // function-local static only once, even with concurrent callers.
    static const QStringList second = SecondRevisionTable();
    return second.at(position);
}

int SwitchLabels::Position(Revision revision, int id)
{
    // An id outside the first table has no place in either revision.
    if (id < 0 || id >= kFirstRevisionCount)
        return -1;
    if (revision == Revision::First)
        return id;
    // The second revision's chips have inputs SG0..SG13 and SP0..SP7.
    if (id <= 14)
        return id;
    if (id <= 21)
        return -1; // SG14..SG20
    // SP0 to SP7 move up past the seven dropped SG inputs: id 25 (SP3) becomes 25 - 7 = 18.
    if (id <= 29)
        return id - 7;
    if (id <= 33)
        return -1; // SP8..SP11
    // From the temperature sensor up to the SG0-7 wet level, eleven places have gone: id 34
    // becomes 23 and id 87 becomes 76.
    if (id <= Sg07WetWrite)
        return id - 11;
    // Ids 88 and 89 both map to 77.
    if (id <= Sg1620WetWrite)
        return 77; // one register for SG8..SG13
    if (id == Sp07WetWrite)
        return 78;
    // Ids 91, 92 and 93 all map to 79.
    if (id <= SgStatusRead)
        return 79; // one status register
    // After the merges, fourteen places have gone in all: id 94 becomes 80, and the last id, 163,
    // becomes 149.
    return id - 14;
}

} // namespace templatea
