// The tables are written in the run notation of the chip's documentation (LabelRuns), so each
// row can be checked line by line against it.

#include "QuarrowTables.h"

using microcode::DataRamFormSpec;
using microcode::MicroCodeFormSpec;
using microcode::RegisterFormSpec;
using microcode::RegisterRows;

namespace {
// Both two-channel devices read the same test-mode marker.
const QString kTestMarker = QStringLiteral("C:\\IstrelTM.txt");
} // namespace

namespace quarrow {

// Returns one row per channel register as name, address and run string. The runs of each row cover
// bits 0 to 15, with x runs filling what is left, e.g. code width is 0-9 and then 10-15 x. An "as
// entry N" string points at the row with that zero-based index in this list. Entry 1 is ctrl reg
// uc0, entry 5 is status reg uc0, entry 10 is uc0 entry point and entry 15 is uc0 irq status, each
// the uc0 twin of the row that cites it.
RegisterRows ChannelRows()
{
    // Addresses run without a gap from 0x100 to 0x112, nineteen rows. The as-entry references
    // count positions, so inserting or removing a row before index 15 makes them point at a
    // different row.
    return {
        {"flash enable", 0x100, "0 checksum failure; 1 checksum irq en; 2 dual uc failure; 3 en dual uc; 4 pre flash enable; 5 flash enable; 6 checksum disable; 7-15 x"},
        {"ctrl reg uc0", 0x101, "0-7 Control Reg/Bit {0..7}; 8-15 Control Reg Shared/Bit {0..7}"},
        {"ctrl reg uc1", 0x102, "as entry 1"},
        {"unlock word", 0x103, "0-15 unlock word/Bit {0..15}"},
        {"start config reg", 0x104, "0-5 start{1..6} sens/uc0; 6-11 start{1..6} sens/uc1; 12 smart start/uc0; 13 smart start/uc1; 14-15 x"},
        {"status reg uc0", 0x105, "0-15 status register Bit {0..15}"},
        {"status reg uc1", 0x106, "as entry 5"},
        {"code width", 0x107, "0-9 code width/bit {0..9}; 10-15 x"},
        {"checksum h", 0x108, "0-15 checksum high/bit {0..15}"},
        {"checksum l", 0x109, "0-15 checksum low/bit {0..15}"},
        {"uc0 entry point", 0x10A, "0-9 entry point address bit {0..9}; 10-15 x"},
        {"uc1 entry point", 0x10B, "as entry 10"},
        {"diag routine addr", 0x10C, "0-5 diag routine addr uc0 bit {0..5}; 6-11 diag routine addr uc1 bit {0..5}; 12-15 x"},
        {"driver disabled routine addr", 0x10D, "0-5 driver routine addr uc0 bit {0..5}; 6-11 driver routine addr uc1 bit {0..5}; 12-15 x"},
        {"sw interrupt routine addr", 0x10E, "0-5 sw int addr/uc0/bit {0..5}; 6-11 sw int addr/uc1/bit {0..5}; 12 sw-irq rising edge start uc0; 13 sw-irq falling edge start uc0; 14 sw-irq rising edge start uc1; 15 sw-irq falling edge start uc1"},
        {"uc0 irq status", 0x10F, "0-9 iret address bit {0..9}; 10-12 irq/source/bit {0..2}; 13 interrupt routine in progress; 14-15 x"},
        {"uc1 irq status", 0x110, "as entry 15"},
        {"counter34 prescaler", 0x111, "0-3 counter 3 period uc0/bit {0..3}; 4-7 counter 4 period uc0/bit {0..3}; 8-11 counter 3 period uc1/bit {0..3}; 12-15 counter 4 period uc1/bit {0..3}"},
        {"rxtx cr config", 0x112, "0 CR shared uc0; 1 CR shared uc1; 2-7 x; 8-10 rxtx link sel uc0/bit {0..2}; 11-13 rxtx link sel uc1/bit {0..2}; 14-15 x"},
    };
}

// Unlike the channel table, this one has gaps in its addresses: 0x1C9 and 0x1D7 to 0x1DB have no
// row. The selection register sits apart at 0x3FF, after the test pair at 0x1DD and 0x1DE. Only
// the two test rows pass the marker path as a fourth value; every other row leaves it out.
RegisterRows MainRows()
{
    // The BIST row's labels are dash and arrow strings kept as written; with bit 8 between them,
    // its five runs still cover bits 0 to 15.
    return {
        {"Clock Prescaler", 0x1C0, "0-5 ck_per; 6-15 x"},
        {"Flags Direction", 0x1C1, "0-12 flag dir/{0..12}; 13-15 x"},
        {"Flags Polarity", 0x1C2, "0-12 flag pol/{0..12}; 13-15 x"},
        {"Flags Source", 0x1C3, "0-2 x; 3-12 flag src/{3..12}; 13-15 x"},
        {"Offset Compensation Prescaler", 0x1C4, "0-7 ck_ofscmp_per; 8-15 x"},
        {"Driver Config", 0x1C5, "0 Irq uc en; 1 Irq uc0 ch1 en; 2 Irq uc1 ch1 en; 3 Irq uc0 ch2 en; 4 Irq uc1 ch2 en; 5 Iret en; 6 Vccp irq en; 7 Vcc5 irq en; 8 Vboost irq en; 9 Drv en irq en; 10 Over temp irq en; 11 Vboost disable en; 12 Vboost mon en; 13 Ls7 ovr; 14 vccp ext en; 15 Hs5_ls3 6_ovr"},
        // The documentation prints this address garbled ("0x9P9"); it is the one the
        // consecutive range 0x1C0-0x1C8 leaves.
        {"PLL Config", 0x1C6, "0 PLL factor; 1 PLL spread disable; 2-15 x"},
        {"Backup Clock Status", 0x1C7, "0 loss of clock; 1 switch to clock pin; 2 uc irq en; 3 uc0/ch1/irq en; 4 uc1/ch1/irq en; 5 uc0/ch2/irq en; 6 uc1/ch2/irq en; 7 cksys missing disable driver; 8 Timing violation; 9-15 x"},
        {"SPI Config", 0x1C8, "0-4 watchdog; 5 irq en; 6 protocol mode; 7 MISO slewrate; 8-15 x"},
        {"Trace Start", 0x1CA, "0-9 start address; 10-15 x"},
        {"Trace Stop", 0x1CB, "0-9 stop address; 10-15 x"},
        {"Trace Config", 0x1CC, "0-7 Post trigger length; 8-9 uc select; 10 Trace enable; 11-15 x"},
        {"Device Lock", 0x1CD, "0 Dev lock; 1 Dram1 private area lock; 2 Dram2 private area lock; 3-15 x"},
        {"Reset Behaviour", 0x1CE, "0 Driver enable/RB; 1 diag/uc0/ch1/RB; 2 diag/uc1/ch1/RB; 3 diag/uc0/ch2/RB; 4 diag/uc1/ch2/RB; 5 SR/uc0/ch1/RB; 6 SR/uc1/ch1/RB; 7 SR/uc0/ch2/RB; 8 SR/uc1/ch2/RB; 9-15 x"},
        {"Device Unlock", 0x1CF, "0-15 Unlock Password"},
        {"Global Reset Register 1", 0x1D0, "0-15 Global Reset Code 1"},
        {"Global Reset Register 2", 0x1D1, "0-15 Global Reset Code 2"},
        {"Driver Status", 0x1D2, "0 Uv/vccp; 1 Uv/vcc5; 2 Uv/boost; 3 Over/temp; 4 DrvEn/value; 5 DrvEn/latch; 6 cksys missing; 7-15 x"},
        {"SPI Error Code", 0x1D3, "0 word error; 1 frame error; 2 cksys missing; 3-15 x"},
        {"Interrupt Register", 0x1D4, "0 halt/uc0/ch1; 1 halt/uc1/ch1; 2 halt/uc0/ch2; 3 halt/uc1/ch2; 4 irq/uc0/ch1; 5 irq/uc1/ch1; 6 irq/uc0/ch2; 7 irq/uc1/ch2; 8 drv/irq; 9 SPI/irq; 10 cksys missing; 11 checksum ch1; 12 checksum ch2; 13-15 x"},
        {"Identifier Revision", 0x1D5, "0-3 Sw id; 4-7 Mask id; 8-15 Device id"},
        {"Reset Source", 0x1D6, "0 resetb; 1 Po/resetb; 2 Spi/reset; 3-15 x"},
        {"BIST Interface", 0x1DC, "0 /---------->; 1-7 /------------; 8 BIST activation password; 9-14 /------------; 15 /<----------"},
        {"Test Reg1", 0x1DD, "0-15 Test reg/1", kTestMarker},
        {"Test Reg2", 0x1DE, "0 JTAG/mode; 1 SCAN/mode; 2 Test/mode; 3-15 x", kTestMarker},
        {"Selection Register", 0x3FF, "0 CRAM/ch1/select; 1 CRAM/ch2/select; 2 common page select; 3-15 x"},
    };
}

// The four sensing rows and the four access rows differ only by uc and channel in their names. So
// the last three of each group reuse entry 0 and entry 4, the first row of each group by
// zero-based index. Addresses climb from 0x180 to 0x189, skip 0x18A to 0x18D, then continue
// without a gap to 0x1B4.
RegisterRows IoRows()
{
    // Each brace range names as many labels as its bit range has bits. For example, 10-15 Ls{1..6}
    // Vds sens pairs six bits with Ls1 to Ls6, and 0-4 with hs{1..5} pairs five with five.
    return {
        {"fbk_sens_uc0_ch1", 0x180, "0 Hs1 Vds sens; 1 Hs1 Vsrc sens; 2 Hs2 Vds sens; 3 Hs2 Vsrc sens; 4 Hs3 Vds sens; 5 Hs3 Vsrc sens; 6 Hs4 Vds sens; 7 Hs4 Vsrc sens; 8 Hs5 Vds sens; 9 Hs5 Vsrc sens; 10-15 Ls{1..6} Vds sens"},
        {"fbk_sens_uc1_ch1", 0x181, "as entry 0"},
        {"fbk_sens_uc0_ch2", 0x182, "as entry 0"},
        {"fbk_sens_uc1_ch2", 0x183, "as entry 0"},
        {"out_acc_uc0_ch1", 0x184, "0-4 Acc/uc0/ch1/hs{1..5}; 5-11 Acc/uc0/ch1/ls{1..7}; 12-15 x"},
        {"out_acc_uc1_ch1", 0x185, "as entry 4"},
        {"out_acc_uc0_ch2", 0x186, "as entry 4"},
        {"out_acc_uc1_ch2", 0x187, "as entry 4"},
        {"cur_access_register1", 0x188, "0-2 acc uc0 ch1/curr{1..3}; 3 acc uc0 ch1 curr4L; 4 acc uc0 ch1 curr4H 4Neg; 5-7 acc uc1 ch1/curr{1..3}; 8 acc uc1 ch1 curr4L; 9 acc uc1 ch1 curr4H 4Neg; 10-15 x"},
        {"cur_access_register2", 0x189, "0-2 acc uc0 ch2/curr{1..3}; 3 acc uc0 ch2 curr4L; 4 acc uc0 ch2 curr4H 4Neg; 5-7 acc uc1 ch2/curr{1..3}; 8 acc uc1 ch2 curr4L; 9 acc uc1 ch2 curr4H 4Neg; 10-15 x"},
        {"hs_slewrate", 0x18E, "0-1 slewrate hs1; 2-3 slewrate hs2; 4-5 slewrate hs3; 6-7 slewrate hs4; 8-9 slewrate hs5; 10-15 x"},
        {"ls_slewrate", 0x18F, "0-1 slewrate ls1; 2-3 slewrate ls2; 4-5 slewrate ls3; 6-7 slewrate ls4; 8-9 slewrate ls5; 10-11 slewrate ls6; 12-13 slewrate ls7 falling; 14-15 slewrate ls7 rising"},
        {"offset_compensation1", 0x190, "0-4 offset cur1; 5 sign offset cur1; 6-15 x"},
        {"offset_compensation2", 0x191, "0-4 offset cur2; 5 sign offset cur2; 6-15 x"},
        {"offset_compensation3", 0x192, "0-4 offset cur3; 5 sign offset cur3; 6-15 x"},
        {"offset_compensation4", 0x193, "0-4 offset cur4; 5 sign offset cur4; 6-15 x"},
        {"adc1_result", 0x194, "0-7 conversion 1 value; 8-15 x"},
        {"adc2_result", 0x195, "0-7 conversion 2 value; 8-15 x"},
        {"adc3_result", 0x196, "0-7 conversion 3 value; 8-15 x"},
        {"adc4_result", 0x197, "0-7 conversion 4 value; 8-15 x"},
        {"current_filter12", 0x198, "0-4 Filter length 1; 5 Filter type 1; 6-10 Filter length 2; 11 Filter type 2; 12-15 x"},
        {"current_filter34l", 0x199, "0-4 Filter length 3; 5 Filter type 3; 6-10 Filter length 4L; 11 Filter type 4L; 12-15 x"},
        {"current_filter4h4neg", 0x19A, "0-4 Filter length 4H; 5 Filter type 4H; 6-10 Filter length 4Neg; 11 Filter type 4Neg; 12-15 x"},
        {"boost_dac", 0x19B, "0-7 boost threshold; 8-15 x"},
        {"boost_dac_access", 0x19C, "0 uc0 ch1 acc; 1 uc1 ch1 acc; 2 uc0 ch2 acc; 3 uc1 ch2 acc; 4-15 x"},
        {"boost_filter", 0x19D, "0-11 Boost fbk filter; 12 filter type; 13-15 x"},
        {"dac1_value", 0x19E, "0-7 DAC 1 value; 8-15 x"},
        {"dac2_value", 0x19F, "0-7 DAC 2 value; 8-15 x"},
        {"dac3_value", 0x1A0, "0-7 DAC 3 value; 8-15 x"},
        {"dac4l_value", 0x1A1, "0-7 DAC 4L value; 8-15 x"},
        {"dac4h_value", 0x1A2, "0-7 DAC 4H value; 8-15 x"},
        {"dac4neg_value", 0x1A3, "0-3 DAC 4neg value; 4-15 x"},
        {"bias_config", 0x1A4, "0-4 hs{1..5}/en/pu; 5-10 ls{1..6}/en/pd; 11 hs2/en/s_pu; 12 hs4/en/s_pu; 13-15 x"},
        {"bootstrap_charged", 0x1A5, "0-4 hs{1..5} bs charged; 5-9 hs{1..5} src/1V; 10-15 bootstrap init timer"},
        {"hs12_ls_act", 0x1A6, "0-6 hs1/ls{1..7}/act; 7 hs1/ls act/dis; 8-14 hs2/ls{1..7}/act; 15 hs2/ls act/dis"},
        {"hs34_ls_act", 0x1A7, "0-6 hs3/ls{1..7}/act; 7 hs3/ls act/dis; 8-14 hs4/ls{1..7}/act; 15 hs4/ls act/dis"},
        {"hs5_ls_act", 0x1A8, "0-6 hs5/ls{1..7}/act; 7 hs5/ls act/dis; 8-15 x"},
        {"dac_settling_time", 0x1A9, "0-5 dac settling time; 6-15 x"},
        {"oa_out1_config", 0x1AA, "0 oa1/en; 1-2 oa1/gain; 3-5 oa1/source; 6 oa1/g1; 7-15 x"},
        {"oa_out2_config", 0x1AB, "0 oa2/en; 1-2 oa2/gain; 3-5 oa2/source; 6 oa2/g1; 7-15 x"},
        {"meas_func1", 0x1AC, "0-1 oa_cur; 2-4 s_hs_sel; 5-7 d_ls_sel; 8 cur_volt; 9-12 dac/fb_sel; 13-15 x"},
        {"meas_func2", 0x1AD, "0-2 volt_att; 3-6 fc/hp1/sel; 7-9 gain/hp1/sel; 10-13 fc/hp2/sel; 14 offset/hp1/sel; 15 offset/hp2/sel"},
        {"vds_thresholds_hs1", 0x1AE, "0-3 Vds/thr/Hs1; 4-7 Vds/thr/Hs2; 8-11 Vds/thr/Hs3; 12-15 Vds/thr/Hs4"},
        {"vds_thresholds_hs2", 0x1AF, "0-3 Vds/thr/Hs5; 4-15 x"},
        {"vsrc_thresholds_hs1", 0x1B0, "0-3 Vsrc/thr/Hs1; 4-7 Vsrc/thr/Hs2; 8-11 Vsrc/thr/Hs3; 12-15 Vsrc/thr/Hs4"},
        {"vsrc_thresholds_hs2", 0x1B1, "0-3 Vsrc/thr/Hs5; 4-15 x"},
        {"vds_thresholds_ls1", 0x1B2, "0-3 Vds/thr/Ls1; 4-7 Vds/thr/Ls2; 8-11 Vds/thr/Ls3; 12-15 Vds/thr/Ls4"},
        {"vds_thresholds_ls2", 0x1B3, "0-3 Vds/thr/Ls5; 4-7 Vds/thr/Ls6; 8-15 x"},
        {"batt_result", 0x1B4, "0-5 batt result; 6-15 x"},
    };
}

// Builds the table by loops instead of listing it. The ten layout strings are made once and shared
// by every row that uses them, and each loop derives names and addresses from its counters. The
// result is 44 rows at consecutive addresses 0x140 to 0x16B, in address order.
RegisterRows DiagRows()
{
    // The low-side blocks use set1, set2 and set3. The high-side blocks reuse set1 but take set5
    // and set6 for their second and third registers. set4 is set3 plus a bit 5 and serves ls7
    // alone.
    const QString set1 = QStringLiteral("0-6 Disable window; 7-12 Filter length; 13 Filter/type; 14-15 x");
    const QString set2 = QStringLiteral("0-3 Error table; 4-15 x");
    const QString set3 = QStringLiteral("0 inv; 1-4 output routing; 5-15 x");
    const QString set4 = QStringLiteral("0 inv; 1-4 output routing; 5 fast/dcdc enable; 6-15 x");
    const QString set5 = QStringLiteral("0-3 Error table/vds; 4-7 Error table/src; 8-15 x");
    const QString set6 = QStringLiteral("0 inv; 1-4 output routing; 5-9 dead/time; 10-15 x");
    const QString set7 = QStringLiteral("0 Vds/Hs1; 1 Vsrc/Hs1; 2 cmd/Hs1; 3 Vds/Hs2; 4 Vsrc/Hs2; 5 cmd/Hs2; 6 Vds/Hs3; 7 Vsrc/Hs3; 8 cmd/Hs3; 9 Vds/Hs4; 10 Vsrc/Hs4; 11 cmd/Hs4; 12 Vds/Hs5; 13 Vsrc/Hs5; 14 cmd/Hs5; 15 Vds/Ls1");
    const QString set8 = QStringLiteral("0 cmd/Ls1; 1 Vds/Ls2; 2 cmd/Ls2; 3 Vds/Ls3; 4 cmd/Ls3; 5 Vds/Ls4; 6 cmd/Ls4; 7 Vds/Ls5; 8 cmd/Ls5; 9 Vds/Ls6; 10 cmd/Ls6; 11 cmd/Ls7; 12 cksys missing; 13-15 x");
    const QString set9 = QStringLiteral("0-4 Hs{1..5}/fw/en; 5-15 x");
    const QString set10 = QStringLiteral("0 Diag option; 1-15 x");

    // Rows are pushed in address order, and each block below starts at the address right after the
    // previous block's last row.
    RegisterRows rows;
    for (int n = 1; n <= 6; ++n) {
        // Each low side n takes three consecutive addresses: n = 1 gives 0x140 to 0x142 and n = 6
        // gives 0x14F to 0x151, so ls7's single row falls next at 0x152.
        const int at = 0x140 + 3 * (n - 1);
        rows.push_back({QStringLiteral("ls%1_diag_config1").arg(n), at, set1});
        rows.push_back({QStringLiteral("ls%1_diag_config2").arg(n), at + 1, set2});
        rows.push_back({QStringLiteral("ls%1_output_config").arg(n), at + 2, set3});
    }
    rows.push_back({QStringLiteral("ls7_output_config"), 0x152, set4});
    for (int n = 1; n <= 5; ++n) {
        // Each high side n starts three addresses after n - 1: n = 1 at 0x153, n = 5 at 0x15F to
        // 0x161, which leaves 0x162 for the error registers.
        const int at = 0x153 + 3 * (n - 1);
        rows.push_back({QStringLiteral("hs%1_diag_config1").arg(n), at, set1});
        rows.push_back({QStringLiteral("hs%1_diag_config2").arg(n), at + 1, set5});
        rows.push_back({QStringLiteral("hs%1_output_config").arg(n), at + 2, set6});
    }
    // Unlike the blocks above, the error registers advance a running address, two per uc and
    // channel pair, ending at 0x169.
    int at = 0x162;
    // Channel k is the outer loop, so both uc of channel 1 come before channel 2. err_uc0ch1 takes
    // 0x162 and 0x163, err_uc1ch1 0x164 and 0x165, err_uc0ch2 0x166 and 0x167, and err_uc1ch2
    // 0x168 and 0x169.
    for (int k = 1; k <= 2; ++k) {
        for (int u = 0; u <= 1; ++u) {
            // The first arg fills %1 and the second fills %2, so u becomes the uc number and k the
            // ch number; u = 1, k = 2 gives err_uc1ch2_1.
            rows.push_back({QStringLiteral("err_uc%1ch%2_1").arg(u).arg(k), at++, set7});
            rows.push_back({QStringLiteral("err_uc%1ch%2_2").arg(u).arg(k), at++, set8});
        }
    }
    // These two fixed rows close the range at 0x16A and 0x16B, directly after the last error
    // register.
    rows.push_back({QStringLiteral("fw_external_request"), 0x16A, set9});
    rows.push_back({QStringLiteral("diagnosis_option"), 0x16B, set10});
    return rows;
}

// Fills the combo, address and clear control ids that every form made here shares. It stores the
// row function itself rather than its rows, so making a spec does not build the table. Callers
// differ only in form id, caption, first cell id and row function.
RegisterFormSpec Form(int formId, const char* caption, int firstCellId, RegisterRows (*rows)())
{
    RegisterFormSpec spec;
    spec.formId = formId;
    spec.caption = QString::fromLatin1(caption);
    spec.firstCellId = firstCellId;
    spec.comboId = 1018;
    spec.addressId = 1040;
    spec.clearId = 1082;
    spec.rows = rows;
    return spec;
}

RegisterFormSpec ChanConfigForm()
{
    // Only the channel form starts its cells at 1001, shows the register label and adds two
    // channel radio ids. The other three forms return Form's result unchanged, with first cell id
    // 1023.
    RegisterFormSpec spec = Form(501, "Channel Configuration", 1001, &ChannelRows);
    spec.registerLabel = true;
    spec.channelRadioIds = {1019, 1020};
    return spec;
}

RegisterFormSpec MainConfigForm()
{
    return Form(502, "Main Configuration", 1023, &MainRows);
}

RegisterFormSpec IoConfigForm()
{
    return Form(503, "IO Configuration", 1023, &IoRows);
}

RegisterFormSpec DiagConfigForm()
{
    return Form(504, "Diagnosis Configuration", 1023, &DiagRows);
}

// Lists each memory or register group as a caption with two control ids. Data Ram 2 alone passes a
// fourth value, false; every other field leaves it out. The assignments after the list are fixed
// ids and captions for the download, save, load, flash, start pulse and reset controls.
MicroCodeFormSpec MicroCodeForm()
{
    MicroCodeFormSpec f;
    f.fields = {
        {QStringLiteral("Code Ram 1"), 1041, 1058},
        {QStringLiteral("Code Ram 2"), 1043, 1059},
        {QStringLiteral("Data Ram 1"), 1048, 1063},
        {QStringLiteral("Data Ram 2"), 1049, 1064, false},
        {QStringLiteral("Main Configuration Registers"), 1045, 1060},
        {QStringLiteral("Channel Configuration Registers 1"), 1046, 1061},
        {QStringLiteral("Channel Configuration Registers 2"), 1047, 1062},
        {QStringLiteral("IO Configuration Registers"), 1050, 1065},
        {QStringLiteral("Diagnosis Configuration Registers"), 1052, 1069},
    };
    f.downloadAllId = 1044;
    f.saveId = 1054;
    f.loadId = 1055;
    f.statusListId = 1056;
    f.enableFlashId = 1066;
    f.enableFlashCaption = QStringLiteral("Enable Flash on CH1 and CH2");
    f.startPulseId = 1072;
    // There are eleven items, Off followed by 1 to 10, so an item's index equals the number it
    // shows and Off sits at index 0.
    f.startPulseItems = {"Off", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    f.startPulseByText = false;
    f.resetbHighId = 1076;
    f.resetbLowId = 1077;
    f.drvenHighId = 1078;
    f.drvenLowId = 1079;
    f.resetDownloadEnableId = 1081;
    return f;
}

// Sets the fixed control ids of the data RAM group. These are the read-all button and its caption,
// two column ids and two radio ids, the write, value and address controls, and one read button for
// each code RAM.
DataRamFormSpec DataRamForm()
{
    DataRamFormSpec f;
    f.readAllId = 1073;
    f.readAllCaption = QStringLiteral("Read DRAM");
    f.columnIds = {1074, 1078};
    f.radioIds = {1079, 1080};
    f.writeId = 1075;
    f.valueId = 1077;
    f.addressId = 1076;
    f.readCodeRam1Id = 1083;
    f.readCodeRam2Id = 1084;
    return f;
}

} // namespace quarrow
