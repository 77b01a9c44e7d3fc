/*
 * Tests that PluginLoader loads test plug-in libraries from a folder and that ViewResolver picks
 * view classes and flags from a device, a group and a plug-in module. Each loader test builds a
 * temporary Plugins folder with makeFolder, calls LoadPlugins with the three recording callbacks
 * and a RecordingTree, and then inspects the loaded modules, the tree calls and the callback
 * globals. The plug-ins' own exported test functions are reached through dlsym, which shows what
 * the host handed them. LoadPlugins changes the current directory, so every test saves it first
 * and restores it afterwards.
 */
#include "BrenlowViewClasses.h"
#include "CBatchCmdView.h"
#include "CTamborView.h"
#include "HostServices.h"
#include "IDeviceTreeSink.h"
#include "PluginLoader.h"
#include "ViewResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {
// Keeps every AddPluginDevice call in arrival order, so a test can check how many nodes were
// added, in what order, and with which groups.
struct RecordingTree : IDeviceTreeSink
{
    void AddPluginDevice(const QString& device, const QStringList& groups) override
    {
        calls.push_back({device, groups});
    }
    std::vector<std::pair<QString, QStringList>> calls;
};

// The callbacks write their arguments here, and the tests read them after making a plug-in call
// back into the host.
int g_sends = 0;
std::uint32_t g_outValues = 0, g_outMask = 0;
std::uint8_t g_kind = 0;
// Reports success without sending anything; it only counts calls.
bool sendWord(const BitVector*, WordCode)
{
    ++g_sends;
    return true;
}
void setOutputs(std::uint32_t values, std::uint32_t mask)
{
    g_outValues = values;
    g_outMask = mask;
}
void dataWord(std::uint8_t kind, std::uint32_t)
{
    g_kind = kind;
}

// A Plugins folder holding copies of the named test plug-ins and two files that are not.
QString makeFolder(QTemporaryDir& dir, const QStringList& plugins)
{
    // The folder lives inside the temporary directory, so it goes away with it.
    const QString folder = dir.path() + QStringLiteral("/Plugins");
    QDir().mkpath(folder);
    for (const QString& name : plugins)
        EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_DIR "/") + name + QStringLiteral(".so"),
                                folder + QLatin1Char('/') + name + QStringLiteral(".so")))
            << name.toStdString();
    // This file has the .so suffix but is not a library; the expected tree calls show that it adds
    // no device.
    QFile junk(folder + QStringLiteral("/Zelkorjunk.so"));
    junk.open(QIODevice::WriteOnly);
    junk.write("this is not a library");
    junk.close();
    // A real plug-in saved under a non-.so name. The tree call counts (3 and 1) show that it is
    // never loaded as a second Pallix.
    QFile::copy(QStringLiteral(TEST_PLUGIN_DIR "/ZelkorPallix.so"), folder + QStringLiteral("/Notes.txt"));
    return folder;
}

// Casts the symbol found in the module's handle to F; the callers assume that every named test
// export exists.
template <typename F>
F probe(const PluginModule* m, const char* name)
{
    return reinterpret_cast<F>(::dlsym(m->handle, name));
}
} // namespace

TEST(PluginLoader, LoadsInNameOrderAndSkipsWhatIsNoPlugin)
{
    QTemporaryDir dir;
    const QString folder =
        makeFolder(dir, {"ZelkorTwinB", "ZelkorPallix", "ZelkorNoInit", "ZelkorNoName", "ZelkorEmptyName", "ZelkorTwinA"});
    QWidget host;
    RecordingTree tree;
    PluginLoader loader;
    const QString before = QDir::currentPath();
    // The callbacks are given in the order send, set outputs, data word.
    loader.LoadPlugins(folder, &host, {&sendWord, &setOutputs, &dataWord}, &tree);
    EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());
    QDir::setCurrent(before);

    // Only named plug-ins reach the map; of two with one name the later file wins.
    EXPECT_EQ(loader.modules().keys(), (QStringList{QStringLiteral("Pallix"), QStringLiteral("Twin")}));
    ASSERT_NE(loader.module("Twin"), nullptr);
    EXPECT_TRUE(loader.module("Twin")->path.endsWith(QStringLiteral("ZelkorTwinB.so")));
    // Tree nodes in file-name order, one per named plug-in, duplicates included.
    ASSERT_EQ(tree.calls.size(), 3u);
    EXPECT_EQ(tree.calls[0].first, QStringLiteral("Pallix"));
    EXPECT_EQ(tree.calls[1].first, QStringLiteral("Twin"));
    EXPECT_TRUE(tree.calls[1].second.contains(QStringLiteral("From A")));
    EXPECT_TRUE(tree.calls[2].second.contains(QStringLiteral("From B")));
    EXPECT_EQ(tree.calls[0].second.first(), QStringLiteral("Micro Code"));

    // Every callback reached the plug-in, with the host window.
    const PluginModule* pallix = loader.module("Pallix");
    EXPECT_EQ(probe<int (*)()>(pallix, "TestProbe")(), 7);
    EXPECT_EQ(probe<QWidget* (*)()>(pallix, "TestHostWindow")(), &host);
    // The values 0x1FF and 0x100 pass unchanged through the plug-in's stored setOutputs callback
    // into the globals.
    probe<void (*)(std::uint32_t, std::uint32_t)>(pallix, "TestCallSetOutputs")(0x1FF, 0x100);
    EXPECT_EQ(g_outValues, 0x1FFu);
    EXPECT_EQ(g_outMask, 0x100u);
    probe<void (*)(std::uint8_t, std::uint32_t)>(pallix, "TestCallDataWord")(3, 7);
    EXPECT_EQ(g_kind, 3);
    // Unloading leaves the map empty.
    loader.unloadMapped();
    EXPECT_TRUE(loader.modules().isEmpty());
}

// Libraries without a usable name still get callbacks and the host window, and they stay mapped
// after unloadMapped.
TEST(PluginLoader, UnnamedLibrariesGetTheirCallbacksAndStayLoaded)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, {"ZelkorNoName", "ZelkorEmptyName", "ZelkorPallix"});
    QWidget host;
    RecordingTree tree;
    PluginLoader loader;
    const QString before = QDir::currentPath();
    loader.LoadPlugins(folder, &host, {&sendWord, &setOutputs, &dataWord}, &tree);
    QDir::setCurrent(before);
    EXPECT_EQ(loader.modules().keys(), QStringList{QStringLiteral("Pallix")});
    ASSERT_EQ(tree.calls.size(), 1u);

    // Reached through the loader's own reference (RTLD_NOLOAD takes one more, given back below).
    auto loaded = [&](const char* file) {
        return ::dlopen(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(file)).constData(),
                        RTLD_NOW | RTLD_NOLOAD);
    };
    for (const char* file : {"ZelkorNoName.so", "ZelkorEmptyName.so"}) {
        SCOPED_TRACE(file);
        void* handle = loaded(file);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(reinterpret_cast<int (*)()>(::dlsym(handle, "TestProbe"))(), 7);
        EXPECT_EQ(reinterpret_cast<QWidget* (*)()>(::dlsym(handle, "TestHostWindow"))(), &host);
        // The mask is cleared so that the next check proves this call set it to 0x42.
        g_outMask = 0;
        reinterpret_cast<void (*)(std::uint32_t, std::uint32_t)>(::dlsym(handle, "TestCallSetOutputs"))(1, 0x42);
        EXPECT_EQ(g_outMask, 0x42u);
        ::dlclose(handle);
    }
    // At exit only the mapped library goes: the others keep the callbacks they were given.
    loader.unloadMapped();
    for (const char* file : {"ZelkorNoName.so", "ZelkorEmptyName.so"}) {
        void* handle = loaded(file);
        EXPECT_NE(handle, nullptr) << file;
        if (handle)
            ::dlclose(handle);
    }
    void* pallix = loaded("ZelkorPallix.so");
    EXPECT_EQ(pallix, nullptr);
    if (pallix)
        ::dlclose(pallix);
}

// With no host window, no tree node is added, yet the module is still loaded. A folder that does
// not exist yields an empty map even with empty callbacks.
TEST(PluginLoader, WithoutMainWindowNoTreeNodesAndMissingFolderIsEmpty)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, {"ZelkorPallix"});
    RecordingTree tree;
    PluginLoader loader;
    const QString before = QDir::currentPath();
    loader.LoadPlugins(folder, nullptr, {&sendWord, &setOutputs, &dataWord}, &tree);
    EXPECT_TRUE(tree.calls.empty());
    EXPECT_EQ(loader.modules().size(), 1);
    loader.unloadMapped();

    PluginLoader none;
    none.LoadPlugins(dir.path() + QStringLiteral("/Missing"), nullptr, {}, &tree);
    EXPECT_TRUE(none.modules().isEmpty());
    // The directory is restored once, after both loads.
    QDir::setCurrent(before);
}

// ---- View resolution ----------------------------------------------------------------------

TEST(ViewResolver, Table)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, {"ZelkorPallix", "ZelkorJorvane", "ZelkorTessary", "ZelkorDorrin"});
    const QString before = QDir::currentPath();
    PluginLoader loader;
    // A null tree sink is accepted when no nodes are wanted.
    loader.LoadPlugins(folder, nullptr, {&sendWord, &setOutputs, &dataWord}, nullptr);
    QDir::setCurrent(before);
    PluginModule noExports; // a module whose entry points are missing

    // The all-zero record and the two five-byte records differ only where the rows below need
    // them. v54 sets reconnectWide for the Daisy Chain groups unless done is true; v55 never sets
    // it.
    const std::array<std::uint8_t, 5> none{};
    const std::array<std::uint8_t, 5> v54{0x80, 0xFA, 5, 4, 7};
    const std::array<std::uint8_t, 5> v55{0x80, 0xFA, 5, 5, 0};
    struct Row
    {
        QString device, group;
        const PluginModule* module;
        std::array<std::uint8_t, 5> record;
        bool done;
        const char* className; // nullptr: no class
        bool otherChip, force16, dorrin, reconnect;
    };
    // Brenlow groups always force16 and get a class only for a known group; Caddox sets otherChip.
    // Generic maps two groups to built-in views. Plug-in groups resolve only through a module that
    // exports the class, and the class name is expected exactly as spelled, including the
    // lowercase j in the Wrong Case row.
    const std::vector<Row> rows = {
        {"Brenlow", "Watchdog", nullptr, none, false,
         BrenlowViewClasses::viewClass("Watchdog") ? BrenlowViewClasses::viewClass("Watchdog")->className() : nullptr,
         false, true, false, false},
        {"Brenlow", "No Such Group", nullptr, none, false, nullptr, false, true, false, false},
        {"Caddox", "No Such Group", nullptr, none, false, nullptr, true, true, false, false},
        {"Generic", "Single Command", nullptr, none, false, "CTamborView", false, false, false, false},
        {"Generic", "Batch Commands", nullptr, none, false, "CBatchCmdView", false, false, false, false},
        {"Generic", "Micro Code", nullptr, none, false, nullptr, false, false, false, false},
        {"Unknown", "Micro Code", nullptr, none, false, nullptr, false, false, false, false},
        {"Pallix", "Micro Code", &noExports, none, false, nullptr, false, false, false, false},
        {"Pallix", "Micro Code", loader.module("Pallix"), none, false, "CTestPluginView", false, false, false, false},
        {"Pallix", "Unmapped", loader.module("Pallix"), none, false, nullptr, false, false, false, false},
        {"Pallix", "Hidden", loader.module("Pallix"), none, false, nullptr, false, false, false, false},
        {"Dorrin", "Config", loader.module("Dorrin"), none, false, "CTestPluginView", false, false, true, false},
        {"Jorvane", "Daisy Chain", loader.module("Jorvane"), v54, false, "CJorvaneDaisyChainView", false, false, false, true},
        {"Jorvane", "Daisy Chain", loader.module("Jorvane"), v55, false, "CJorvaneDaisyChainView", false, false, false, false},
        {"Jorvane", "Daisy Chain", loader.module("Jorvane"), v54, true, "CJorvaneDaisyChainView", false, false, false, false},
        {"Jorvane", "Config", loader.module("Jorvane"), v54, false, "CTestPluginView", false, false, false, false},
        {"Jorvane", "Wrong Case", loader.module("Jorvane"), v54, false, "CjorvaneDaisyChainView", false, false, false, false},
        {"Tessary", "Daisy Chain", loader.module("Tessary"), v54, false, "CTessaryDaisyChainView", false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE((r.device + " / " + r.group).toStdString());
        const ViewResolver::Result res = ViewResolver::resolve(r.device, r.group, r.module, r.record, r.done);
        // A null className means the row expects no view class.
        if (r.className) {
            ASSERT_NE(res.viewClass, nullptr);
            EXPECT_STREQ(res.viewClass->className(), r.className);
        } else {
            EXPECT_EQ(res.viewClass, nullptr);
        }
        EXPECT_EQ(res.otherChip, r.otherChip);
        EXPECT_EQ(res.force16, r.force16);
        EXPECT_EQ(res.dorrinCaptions, r.dorrin);
        EXPECT_EQ(res.reconnectWide, r.reconnect);
    }
    loader.unloadMapped();
}

// Each index maps to a fixed caption, with "\r\n" splitting it onto two lines. Indices 17 to 19,
// 32 and 39 give an empty caption.
TEST(ViewResolver, DorrinCaptions)
{
    EXPECT_EQ(ViewResolver::dorrinCaption(0), QStringLiteral("Do\r\n0"));
    EXPECT_EQ(ViewResolver::dorrinCaption(16), QStringLiteral("Do\r\n16"));
    EXPECT_EQ(ViewResolver::dorrinCaption(22), QStringLiteral("L01\r\n-G"));
    EXPECT_EQ(ViewResolver::dorrinCaption(31), QStringLiteral("Intb"));
    for (int i : {17, 18, 19, 32, 39})
        EXPECT_TRUE(ViewResolver::dorrinCaption(i).isEmpty()) << i;
}
