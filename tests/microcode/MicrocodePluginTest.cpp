// The three real modules, loaded from bin/Plugins the way the host loads them.

#include "FakeHost.h"

#include "CFormView.h"
#include "PluginModule.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Holds one PluginModule per file name for the whole test run, so each shared object is opened
// once and every later call, in this test or another, gets the same handle back.
PluginModule& module(const char* file)
{
    static std::map<std::string, std::unique_ptr<PluginModule>> modules;
    // operator[] inserts an empty pointer for a name not seen before, and the null check below
    // fills it on that first call only.
    auto& m = modules[file];
    if (!m)
        m = std::make_unique<PluginModule>(QLatin1String(file));
    return *m;
}

// Creates an empty file of this name in the environment's drive C folder. Only the file's
// existence matters, so nothing is written, and the file is closed when marker goes out of scope.
void touch(const char* name)
{
    QFile marker(TestEnvironment::driveC() + QLatin1Char('/') + QLatin1String(name));
    // ASSERT_TRUE in a void helper only returns from touch; the calling test keeps running after a
    // failure here.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

// Do-nothing callbacks whose signatures match what the setOutputs and dataWord exports accept; the
// test only checks that a non-null pointer is accepted with 0.
void setOutputs(std::uint32_t, std::uint32_t) {}
void dataWord(std::uint8_t, std::uint32_t) {}
} // namespace

TEST(MicrocodePlugins, ExportsNamesGroupsAndClassesPerBuild)
{
    // One row per build. nameWithVariantMarker is the name expected once Corvane.txt exists, and
    // only the Istrel row differs from name. sixth is the sixth group's label, spelled "Data RAM"
    // or "Data Ram" depending on the build, and otherSixth is the other spelling, which must not
    // resolve to a class.
    struct Build
    {
        const char* file;
        const char* name;
        const char* nameWithVariantMarker;
        bool dataWordExport;
        const char* prefix; // of the view classes
        const char* base;
        const char* sixth;
        const char* otherSixth; // the other builds' spelling: not this build's group
    } builds[] = {
        {"ZelkorPallix.so", "Pallix", "Pallix", true, "CPallix", "CBaseView", "Data RAM", "Data Ram"},
        {"ZelkorQuarrow.so", "Quarrow", "Quarrow", false, "CQuarrow", "CQuarrowBaseView", "Data Ram", "Data RAM"},
        {"ZelkorIstrel.so", "Istrel", "Corvane", false, "CIstrel", "CIstrelBaseView", "Data Ram", "Data RAM"},
    };
    // Class suffixes in the same order as the groups list below, so group g's class is prefix +
    // suffixes[g], for example "CPallix" + "ChanConfig".
    const char* suffixes[] = {"ChanConfig", "MainConfig", "IoConfig", "DiagConfig", "MicroCode", "DataRam"};
    for (const Build& b : builds) {
        SCOPED_TRACE(b.file);
        // Clears marker files left by the previous build's iteration, which would otherwise change
        // the expected name.
        TestEnvironment::reset();
        PluginModule& m = module(b.file);
        ASSERT_NE(m.handle, nullptr) << dlerror();
        ASSERT_TRUE(m.init && m.setOutputs && m.deviceName && m.registerNames && m.viewClass);
        // Only the Pallix row expects a dataWord export; the other two must leave it null.
        EXPECT_EQ(m.dataWord != nullptr, b.dataWordExport);

        FakeHostWindow host;
        // init returns 1 when either the window or the send callback is null and 0 only when both
        // are given. The valid call comes last, so the module is left initialised for what
        // follows.
        EXPECT_EQ(m.init(nullptr, &FakeHost::Send), 1);
        EXPECT_EQ(m.init(&host, nullptr), 1);
        EXPECT_EQ(m.init(&host, &FakeHost::Send), 0);
        EXPECT_EQ(m.setOutputs(nullptr), 1);
        EXPECT_EQ(m.setOutputs(&setOutputs), 0);
        if (m.dataWord) {
            EXPECT_EQ(m.dataWord(nullptr), 1);
            EXPECT_EQ(m.dataWord(&dataWord), 0);
        }

        EXPECT_EQ(m.Name(), QLatin1String(b.name));
        const QStringList groups = {"Channel Config", "Main Config", "IO Config", "Diagnosis Config", "Micro Code",
                                    QLatin1String(b.sixth)};
        // Pre-filled with "kept" to show that registerNames appends its six groups after the
        // existing entry rather than replacing the list.
        QStringList names = {QStringLiteral("kept")};
        EXPECT_EQ(m.registerNames(&names), 0);
        EXPECT_EQ(names, QStringList{QStringLiteral("kept")} + groups);

        for (int g = 0; g < groups.size(); ++g) {
            const QMetaObject* cls = m.ClassOf(groups[g]);
            ASSERT_NE(cls, nullptr) << groups[g].toStdString();
            EXPECT_EQ(QLatin1String(cls->className()), QLatin1String(b.prefix) + QLatin1String(suffixes[g]));
            EXPECT_STREQ(cls->superClass()->className(), b.base);
            // Every group's view can be created from its runtime class.
            std::unique_ptr<CFormView> view(CFormView::CreateFromClass(cls, nullptr));
            ASSERT_NE(view, nullptr);
            view->InitialUpdate();
            EXPECT_TRUE(view->IsKindOf(cls));
        }
        // Lookups are exact matches: the other build's spelling, an empty string, a lowercase name
        // and a name with a trailing space must all return null.
        const QStringList unknowns = {QLatin1String(b.otherSixth), QString(), QStringLiteral("main config"),
                                      QStringLiteral("Micro Code ")};
        for (const QString& unknown : unknowns)
            EXPECT_EQ(m.ClassOf(unknown), nullptr) << unknown.toStdString();

        // The variant marker changes the name at the next call; groups and classes stay.
        touch("Corvane.txt");
        // Name is evaluated at each call, so the marker written just above takes effect without
        // reloading; registerNames into the cleared list still yields exactly the six groups.
        EXPECT_EQ(m.Name(), QLatin1String(b.nameWithVariantMarker));
        names.clear();
        m.registerNames(&names);
        EXPECT_EQ(names, groups);
        // Reset removes the marker, and the next Name call returns the plain name again.
        TestEnvironment::reset();
        EXPECT_EQ(m.Name(), QLatin1String(b.name));
        // A test-mode marker adds no group.
        touch("PallixTM.txt");
        touch("IstrelTM.txt");
        names.clear();
        m.registerNames(&names);
        EXPECT_EQ(names, groups);
    }
    // Runs once more after the loop so the markers of the last iteration do not leak into other
    // tests.
    TestEnvironment::reset();
}
