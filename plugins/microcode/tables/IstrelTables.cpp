/*
 * Builds the Istrel register tables and forms by taking Quarrow's and changing only the rows that
 * differ. Edits find their rows by name through rowNamed. The I/O table keeps Quarrow's first ten
 * rows and its rows from 0x18E to 0x1AB, puts four threshold rows between them, and appends two
 * Quarrow measurement rows tagged with the variant marker. The forms reuse Quarrow's form builder
 * and ids with Istrel's row functions.
 */
#include "IstrelTables.h"

#include "QuarrowTables.h"

#include <algorithm>

using microcode::RegisterFormSpec;
using microcode::RegisterRow;
using microcode::RegisterRows;

namespace {
const QString kVariantMarker = QStringLiteral("C:\\Corvane.txt");

// The name must be present: the result of find_if is dereferenced without a check against end.
RegisterRow& rowNamed(RegisterRows& rows, const QString& name)
{
    return *std::find_if(rows.begin(), rows.end(), [&](const RegisterRow& r) { return r.name == name; });
}

const RegisterRow& rowNamed(const RegisterRows& rows, const QString& name)
{
    return *std::find_if(rows.begin(), rows.end(), [&](const RegisterRow& r) { return r.name == name; });
}
} // namespace

namespace istrel {

RegisterRows ChannelRows()
{
    RegisterRows rows = quarrow::ChannelRows();
    // Replaces Quarrow's last row; the channel range of 19 words from 0x100 ends at 0x112, this
    // row's address.
    rows.back() = {"control register split", 0x112, "0 CR shared uc0; 1 CR shared uc1; 2-15 x"};
    return rows;
}

RegisterRows MainRows()
{
    return quarrow::MainRows();
}

RegisterRows IoRows()
{
    const RegisterRows q = quarrow::IoRows();
    RegisterRows rows(q.begin(), q.begin() + 10); // 0x180-0x189
    rows.push_back({"vds_threshold_hs", 0x18A, "0-2 Vds thr Hs1; 3-5 Vds thr Hs2; 6-8 Vds thr Hs3; 9-11 Vds thr Hs4; 12-14 Vds thr Hs5; 15 x"});
    rows.push_back({"vsrc_threshold_hs", 0x18B, "0-2 Vsrc thr Hs1; 3-5 Vsrc thr Hs2; 6-8 Vsrc thr Hs3; 9-11 Vsrc thr Hs4; 12-14 Vsrc thr Hs5; 15 x"});
    rows.push_back({"vds_threshold_ls_1", 0x18C, "0-2 Vds thr Ls1; 3-5 Vds thr Ls2; 6-8 Vds thr Ls3; 9-11 Vds thr Ls4; 12-14 Vds thr Ls5; 15 x"});
    rows.push_back({"vds_threshold_ls_2", 0x18D, "0-2 Vds thr Ls6; 3-15 x"});
    for (const RegisterRow& r : q) {
        // The kept rows end at 0x1AB, so the plain table spans 0x180 to 0x1AB, the 44 words of
        // IstrelBuild's ioFile; the two marked rows below bring it to ioVariantFile's 46.
        if (r.address >= 0x18E && r.address <= 0x1AB)
            rows.push_back(r);
    }
    rowNamed(rows, QStringLiteral("oa_out1_config")).labels = QStringLiteral("0 oa1/en; 1-2 oa1/gain; 3-5 oa1/source; 6-15 x");
    rowNamed(rows, QStringLiteral("oa_out2_config")).labels = QStringLiteral("0 oa2/en; 1-2 oa2/gain; 3-5 oa2/source; 6-15 x");
    for (const char* name : {"meas_func1", "meas_func2"}) {
        // Copied out of Quarrow's table, which is const, so the marker is set on the copy alone.
        RegisterRow variantRow = rowNamed(q, QString::fromLatin1(name));
        variantRow.marker = kVariantMarker;
        rows.push_back(variantRow);
    }
    return rows;
}

RegisterRows DiagRows()
{
    RegisterRows rows = quarrow::DiagRows();
    rowNamed(rows, QStringLiteral("ls7_output_config")).labels = rowNamed(rows, QStringLiteral("ls1_output_config")).labels;
    rowNamed(rows, QStringLiteral("fw_external_request")) =
        {"fw_ext_req", 0x16A, "0 Ls5/fw/en; 1 Ls6/fw/en; 2 Ls7/fw/en; 3 Hs5/fw/en; 4 Ls4/fw/en; 5-15 x"};
    return rows;
}

RegisterFormSpec ChanConfigForm()
{
    RegisterFormSpec spec = quarrow::ChanConfigForm();
    // Only the row function changes; caption, ids and the other fields stay as Quarrow's form has
    // them.
    spec.rows = &ChannelRows;
    return spec;
}

RegisterFormSpec MainConfigForm()
{
    // Form id 502 is the id CIstrelMainConfig passes to its base view; 503 and 504 below match the
    // I/O and diagnosis views the same way.
    return quarrow::Form(502, "Main Configuration", 1023, &MainRows);
}

RegisterFormSpec IoConfigForm()
{
    return quarrow::Form(503, "IO Configuration", 1023, &IoRows);
}

RegisterFormSpec DiagConfigForm()
{
    return quarrow::Form(504, "Diagnosis Configuration", 1023, &DiagRows);
}

microcode::MicroCodeFormSpec MicroCodeForm()
{
    return quarrow::MicroCodeForm();
}

microcode::DataRamFormSpec DataRamForm()
{
    // The same form without the code RAM reads, its read button captioned differently.
    microcode::DataRamFormSpec f = quarrow::DataRamForm();
    f.readAllCaption = QStringLiteral("Read All");
    f.readCodeRam1Id = 0;
    f.readCodeRam2Id = 0;
    return f;
}

} // namespace istrel
